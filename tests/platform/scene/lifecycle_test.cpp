// The lifecycle order of components, pinned with a component that records
// every callback it receives.
#include "support/engine_fixture.h"

#include "platform/scene/scene.h"
#include "platform/scene/scene_runtime.h"

#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Shared by all the recording components, so entries of different objects interleave in the order
// they really happened. The fixture clears it for each test.
std::vector<std::string> calls;

class Recorder : public Behaviour {
  LIPSTICK_OBJECT(Recorder, Behaviour)

 public:
  // Lets a test act from inside the callback, where destroying, creating or throwing behaves
  // differently from the same call made between frames.
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onStart;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    // Noted before the hook runs, so whatever the hook triggers is listed after it: "a:Start"
    // comes before "b:Awake".
    Note("Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

 private:
  // Builds entries such as "a:Awake", where the prefix is the name the scene object was created
  // with.
  void Note(const char* callback) { calls.push_back(Name() + ":" + callback); }
};
LIPSTICK_REGISTER(Recorder, "Tests.Recorder");

// Frame callbacks defined in all the ways a class can.
class OnlyLate : public Behaviour {
  LIPSTICK_OBJECT(OnlyLate, Behaviour)

 public:
  void LateUpdate() override { calls.push_back("OnlyLate:LateUpdate"); }
};
LIPSTICK_REGISTER(OnlyLate, "Tests.OnlyLate");

// Overrides nothing itself; its callbacks come from Recorder and must still be found.
class InheritsTicks : public Recorder {
  LIPSTICK_OBJECT(InheritsTicks, Recorder)
};
LIPSTICK_REGISTER(InheritsTicks, "Tests.InheritsTicks");

class PrivateTick : public Behaviour {
  LIPSTICK_OBJECT(PrivateTick, Behaviour)

 private:
  // Private on purpose: code outside the class cannot name this override, though a virtual call
  // through Behaviour still reaches it.
  void Update() override { calls.push_back("PrivateTick:Update"); }
};
LIPSTICK_REGISTER(PrivateTick, "Tests.PrivateTick");

class LifecycleTest : public testing_support::EngineTest {
 protected:
  LifecycleTest() { calls.clear(); }

  Recorder* Make(const std::string& name) {
    // Called for its effect: the engine has to be there before an object is created in its scene.
    Engine();
    return SceneObject::Create(name)->AddComponent<Recorder>();
  }
  // Returns the entries and leaves the list empty, so each expectation covers only what happened
  // since the previous Take.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, AddingToAnActiveObjectWakesAndEnablesAtOnceAndStartsBeforeTheFirstTick) {
  Make("a");
  // Read before any frame has run, which shows that Awake and OnEnable happen inside AddComponent
  // while Start waits.
  EXPECT_EQ(Take(), (Calls{"a:Awake", "a:OnEnable"}));
  Frames(1);
  EXPECT_EQ(Take(), (Calls{"a:Start", "a:Update", "a:LateUpdate"}));
  Frames(1);
  EXPECT_EQ(Take(), (Calls{"a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndDisablesFirst) {
  Recorder* a = Make("a");
  Frames(1);
  Take();
  a->onUpdate = [](Recorder& self) {
    Object::Destroy(self.GetSceneObject());
    EXPECT_TRUE(IsAlive(&self)) << "deferred: alive until the end of the frame";
  };
  Ref<Recorder> ref(a);
  Frames(1);
  // LateUpdate still runs after the Destroy call in Update. OnDisable and OnDestroy follow once
  // the frame is over.
  EXPECT_EQ(Take(), (Calls{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
  EXPECT_FALSE(ref.Alive());
  EXPECT_TRUE(ref.IsSet());
}

TEST_F(LifecycleTest, DestroyImmediateInsideACallbackEndsTheObjectAtOnce) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  Frames(1);
  Take();
  Ref<Recorder> refB(b);
  a->onUpdate = [&](Recorder&) {
    // Good for a single frame only: once b is destroyed, another use of refB-> would throw.
    Object::DestroyImmediate(refB->GetSceneObject());
    EXPECT_FALSE(refB.Alive());
  };
  Frames(1);
  // b is gone before its own tick in the same frame.
  EXPECT_EQ(Take(), (Calls{"a:Update", "b:OnDisable", "b:OnDestroy", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectsCreatedDuringTheFrameTickStartInTheNextFrame) {
  Recorder* a = Make("a");
  Frames(1);
  Take();
  a->onUpdate = [](Recorder& self) {
    // Clears the hook first, so that the second frame does not create another b.
    self.onUpdate = nullptr;
    SceneObject::Create("b")->AddComponent<Recorder>();
  };
  Frames(1);
  EXPECT_EQ(Take(), (Calls{"a:Update", "b:Awake", "b:OnEnable", "a:LateUpdate"}));
  Frames(1);
  // b missed the updates of the frame it was created in. Now its Start comes before a's Update,
  // because pending starts run ahead of all updates.
  EXPECT_EQ(Take(), (Calls{"b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectsCreatedInStartStartInTheSameFrame) {
  Recorder* a = Make("a");
  // Differs from creation in Update: the starts are still being worked through, so b joins them
  // and gets its Start and both updates in this same frame.
  a->onStart = [](Recorder&) { SceneObject::Create("b")->AddComponent<Recorder>(); };
  Take();
  Frames(1);
  EXPECT_EQ(Take(), (Calls{"a:Start", "b:Awake", "b:OnEnable", "b:Start", "a:Update", "b:Update", "a:LateUpdate",
                           "b:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeAtTheirFirstActivation) {
  Engine();
  SceneObject* object = SceneObject::Create("a");
  // Deactivated before the component is added, so AddComponent wakes nothing and the frame below
  // records nothing. Awake is put off until SetActive(true).
  object->SetActive(false);
  object->AddComponent<Recorder>();
  Frames(1);
  EXPECT_TRUE(Take().empty());
  object->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"a:Awake", "a:OnEnable"}));
  Frames(1);
  EXPECT_EQ(Take(), (Calls{"a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheWholeHierarchyAndReactivatingEnablesIt) {
  Recorder* parent = Make("parent");
  Recorder* child = Make("child");
  child->GetTransform()->SetParent(parent->GetTransform());
  Frames(1);
  Take();
  parent->GetSceneObject()->SetActive(false);
  EXPECT_EQ(Take(), (Calls{"parent:OnDisable", "child:OnDisable"}));
  // The child's own flag is untouched by the parent. Only its state in the hierarchy changes,
  // which is why reactivating the parent is enough to enable the child again.
  EXPECT_TRUE(child->GetSceneObject()->ActiveSelf());
  EXPECT_FALSE(child->GetSceneObject()->ActiveInHierarchy());
  Frames(1);
  EXPECT_TRUE(Take().empty()) << "no ticks while inactive";
  parent->GetSceneObject()->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"parent:OnEnable", "child:OnEnable"}));
}

TEST_F(LifecycleTest, DisablingAComponentStopsItsTicksButNotOthers) {
  Recorder* a = Make("a");
  Make("b");
  Frames(1);
  Take();
  a->SetEnabled(false);
  EXPECT_EQ(Take(), (Calls{"a:OnDisable"}));
  Frames(1);
  EXPECT_EQ(Take(), (Calls{"b:Update", "b:LateUpdate"}));
  a->SetEnabled(true);
  EXPECT_EQ(Take(), (Calls{"a:OnEnable"}));
}

TEST_F(LifecycleTest, AComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
  Recorder* a = Make("a");
  // Make has already woken and enabled the component, so only Start is outstanding. The two frames
  // pass without it, and it stays pending until the component is enabled.
  a->SetEnabled(false);
  Frames(2);
  Take();
  a->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Take(), (Calls{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, QuitTellsEveryComponentThenDestroysEverything) {
  Make("a");
  Frames(1);
  Take();
  Engine().Quit();
  // No frame runs after Quit, so all three callbacks have happened by the time it returns.
  EXPECT_EQ(Take(), (Calls{"a:OnApplicationQuit", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(LifecycleTest, AnExceptionInACallbackIsLoggedWithTheComponentAndTheFrameGoesOn) {
  Log::SetConsoleEnabled(false);
  Recorder* a = Make("a");
  Make("b");
  // The engine catches this around the single callback and logs the type, the object's name and
  // the callback. b's Update in the same frame must not be lost.
  a->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
  Frames(1);
  Log::SetConsoleEnabled(true);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Recorder on 'a', Update: boom"));
  const auto got = Take();
  EXPECT_NE(std::find(got.begin(), got.end(), "b:Update"), got.end());
}

TEST_F(LifecycleTest, UsingAReferenceToADestroyedObjectIsAMissingReferenceError) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  Ref<Recorder> refB(b);
  Object::Destroy(b->GetSceneObject());  // outside a frame: at once
  // Called directly from the test, the error arrives as an exception. The same misuse inside
  // Update below is caught by the engine and turns up as a log entry instead.
  EXPECT_THROW(refB->Enabled(), MissingReferenceError);
  Log::SetConsoleEnabled(false);
  a->onUpdate = [&](Recorder&) { refB->SetEnabled(false); };
  Frames(1);
  Log::SetConsoleEnabled(true);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "has been destroyed"));
}

// Removes its own scene object as it wakes, as a duplicate singleton does.
class SelfRemover : public Behaviour {
  LIPSTICK_OBJECT(SelfRemover, Behaviour)

 public:
  // Outside a frame Destroy acts at once, so the object is already gone while AddComponent is
  // still at work on it.
  void Awake() override { Object::Destroy(GetSceneObject()); }
};
LIPSTICK_REGISTER(SelfRemover, "Tests.SelfRemover");

TEST_F(LifecycleTest, AComponentThatDestroysItsObjectAsItWakesOutsideAFrameLeavesNothingDangling) {
  Engine();
  SceneObject* object = SceneObject::Create("doomed");
  Ref<SceneObject> ref(object);
  auto* remover = object->AddComponent<SelfRemover>();
  EXPECT_FALSE(ref.Alive());
  EXPECT_TRUE(remover->IsDestroyed()) << "the memory is still there to be asked";
  EXPECT_EQ(Scene::Current().Roots().size(), 0u);
  // Runs a frame over what is left, so that a leftover entry for the destroyed component would be
  // hit here.
  Frames(1);
}

TEST_F(LifecycleTest, ATransformIsDestroyedOnlyWithItsSceneObject) {
  Recorder* a = Make("a");
  Transform* transform = a->GetTransform();
  Log::SetConsoleEnabled(false);
  // Both ways of destroying are refused, each with one logged error, which makes the count 2. The
  // transform stays usable afterwards.
  Object::Destroy(transform);
  Object::DestroyImmediate(transform);
  Log::SetConsoleEnabled(true);
  EXPECT_EQ(log_.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "cannot be destroyed: a transform goes only with its scene object"));
  EXPECT_FALSE(transform->IsDestroyed());
  transform->SetPosition({1, 2, 3});
  Frames(1);
  EXPECT_EQ(a->GetSceneObject()->GetTransform(), transform);
  Object::Destroy(a->GetSceneObject());
  EXPECT_TRUE(transform->IsDestroyed()) << "it goes with its scene object";
  // Still 2: going down together with its scene object is the permitted way and logs nothing.
  EXPECT_EQ(log_.Count(LogLevel::Error), 2u);
}

// Uses no fixture, since it has to create two engines itself, one after the other.
TEST(EngineStart, EveryNewEngineRunsTheRegisteredResetsBeforeItsModulesAttach) {
  // Static because the hooks stay registered after this test and use it without a capture.
  static std::vector<std::string> order;
  order.clear();
  static bool registered = false;
  if (!registered) {
    registered = true;
    Engine::AddStartHook([] {
      // Reading the current scene shows that it can already be used when hooks run. It must also
      // be empty, otherwise "?" is recorded and the comparison fails.
      order.push_back(Scene::Current().Roots().empty() ? "reset" : "?");  // the engine's parts are there
      // This hook runs again for the second engine; without the flag it would register one more
      // chained hook each time.
      static bool chained = false;
      if (!chained) {
        chained = true;
        Engine::AddStartHook([] { order.push_back("chained"); });
      }
    });
  }
  const auto folder = testing_support::MakeTempFolder("lipstick-start");
  EngineOptions options;
  options.assetsFolder = folder;
  options.userFolder = folder / "user";
  options.clock = std::make_shared<ManualClock>();
  options.headless = true;
  options.modules = testing_support::SuiteModules();
  { platform::Engine first(options); }
  EXPECT_EQ(order, (std::vector<std::string>{"reset"})) << "a reset registered by a reset waits for the next engine";
  { platform::Engine second(options); }
  // The list accumulates over both engines: "reset" from the first, then "reset" and "chained"
  // from the second.
  EXPECT_EQ(order, (std::vector<std::string>{"reset", "reset", "chained"}));
  // Each engine lives in its own block, so both are destroyed before their folder is removed.
  std::filesystem::remove_all(folder);
}

TEST_F(LifecycleTest, ABehaviourDestroyedBeforeItsFirstFrameNeverStartsAndTheOthersKeepTheirOrder) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  Make("c");
  // Takes b out of the middle of the components still waiting for Start. The remaining a and c
  // must be neither skipped nor swapped.
  Object::DestroyImmediate(b->GetSceneObject());
  Take();
  Frames(1);
  EXPECT_EQ(Take(), (Calls{"a:Start", "c:Start", "a:Update", "c:Update", "a:LateUpdate", "c:LateUpdate"}));
  // Destroys only the component and not its scene object, so c is the one left ticking.
  Object::Destroy(a);  // outside a frame: at once
  Frames(1);
  EXPECT_EQ(Take(), (Calls{"a:OnDisable", "a:OnDestroy", "c:Update", "c:LateUpdate"}));
}

TEST_F(LifecycleTest, TopLevelObjectsKeepTheirOrderAsOthersLeaveAndJoin) {
  Engine();
  std::vector<SceneObject*> made;
  for (const char* name : {"a", "b", "c", "d", "e"}) made.push_back(SceneObject::Create(name));
  Object::DestroyImmediate(made[1]);
  // Trace of the top level: without b it is a, c, d, e. Moving d under a leaves a, c, e, and f is
  // added at the end. When d returns it goes last, not to its old place, giving a, c, e, f, d with
  // e at index 2.
  made[3]->GetTransform()->SetParent(made[0]->GetTransform());
  SceneObject::Create("f");
  made[3]->GetTransform()->SetParent(nullptr);
  std::vector<std::string> names;
  for (SceneObject* root : Scene::Current().Roots()) names.push_back(root->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "e", "f", "d"}));
  EXPECT_EQ(made[4]->GetTransform()->GetSiblingIndex(), 2);
  EXPECT_EQ(SceneObject::Find("d"), made[3]);
}

TEST_F(LifecycleTest, OnlyTheFrameCallbacksAClassDefinesAreCalled) {
  // Masks the traits down to the three frame callbacks, so other flags in them do not affect the
  // comparisons.
  constexpr unsigned kAll = kDefinesUpdate | kDefinesLateUpdate | kDefinesFixedUpdate;
  // Behaviour itself counts as defining none of them, so a class that overrides nothing gets no
  // frame calls.
  EXPECT_EQ(Behaviour::StaticType().traits & kAll, 0u);
  EXPECT_EQ(OnlyLate::StaticType().traits & kAll, kDefinesLateUpdate);
  EXPECT_EQ(InheritsTicks::StaticType().traits & kAll, kDefinesUpdate | kDefinesLateUpdate) << "from its base";
  EXPECT_EQ(PrivateTick::StaticType().traits & kAll, kDefinesUpdate) << "out of reach, so taken as defined";

  Engine();
  SceneObject* object = SceneObject::Create("o");
  object->AddComponent<OnlyLate>();
  object->AddComponent<PrivateTick>();
  Frames(1);
  // PrivateTick was added second but comes first, since the updates of all components precede the
  // late updates.
  EXPECT_EQ(Take(), (Calls{"PrivateTick:Update", "OnlyLate:LateUpdate"}));
}

TEST(Absence, PresenceAndLivenessAreDifferentTests) {
  Ref<SceneObject> empty;
  EXPECT_FALSE(empty.IsSet());
  EXPECT_FALSE(empty.Alive());
  auto* object = New<SceneObject>();
  Ref<SceneObject> set(object);
  EXPECT_TRUE(set.IsSet());
  EXPECT_TRUE(set.Alive());
  Object::DestroyImmediate(object);
  // Destroying the object does not clear the reference. IsSet therefore tells "never assigned"
  // from "assigned, then destroyed", while Alive and Get treat both as absent.
  EXPECT_TRUE(set.IsSet()) << "plain presence: the reference was set";
  EXPECT_FALSE(set.Alive()) << "liveness: the object was destroyed";
  EXPECT_EQ(set.Get(), nullptr);
}

}  // namespace
