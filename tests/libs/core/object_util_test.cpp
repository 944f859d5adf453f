// ObjectUtil: get-or-add, remove (never the transform), and cloning templates
// by reference or path under each placement rule.
#include "libs/core/object_util.h"
#include "support/engine_fixture.h"

#include "platform/scene/resources.h"
#include "platform/scene/scene_runtime.h"

using Brenn::Core::ComponentExtensions;
using Brenn::Core::ObjectUtil;
using Brenn::Core::SceneObjectExtensions;
using platform::LogLevel;
using platform::SceneObject;
using platform::Vector3;
using StayOption = ObjectUtil::StayOption;

namespace {

// The tag tells two instances on one object apart and shows whether template data reached a clone:
// a new Marker has 0, the template's has 7.
class Marker : public platform::Behaviour {
  LIPSTICK_OBJECT(Marker, platform::Behaviour)

 public:
  int tag = 0;
  void Transfer(platform::FieldTransfer& t) override {
    Super::Transfer(t);
    // The key must match the "tag" entry in the template's JSON, or clones would keep the default
    // 0.
    t.Field("tag", tag);
  }
};
LIPSTICK_REGISTER(Marker, "Tests.Core.Marker");

// Carries no data. The template has no such component, so it serves for the cases where a typed
// clone finds nothing or has to add one.
class Other : public platform::Behaviour {
  LIPSTICK_OBJECT(Other, platform::Behaviour)
};
LIPSTICK_REGISTER(Other, "Tests.Core.Other");

class ObjectUtilTest : public testing_support::EngineTest {
 protected:
  // The type module and the template file are prepared before the call to Engine(), and scene
  // objects are created after it.
  ObjectUtilTest() {
    AddTestModule([](platform::Engine& e) { e.Types().Add<Marker, Other>(); });
    WriteResource("props/post.template.json", R"({"objects": [{"name": "Post", "position": [1, 2, 3],
      "components": [{"type": "Tests.Core.Marker", "tag": 7}], "children": [{"name": "Cap"}]}]})");
    Engine();
    parent = SceneObject::Create("parent")->GetTransform();
    // An offset parent makes world and local placement differ: the template's (1, 2, 3) lands at
    // world (11, 2, 3) if its local values are kept, and gets local (-9, 2, 3) if its world
    // position is kept.
    parent->SetPosition({10, 0, 0});
  }
  // Gives the template itself, not a clone, for the overloads that take an object instead of a
  // path.
  const SceneObject* Post() { return platform::Resources::Current().Load<SceneObject>("props/post"); }

  platform::Transform* parent = nullptr;
};

TEST_F(ObjectUtilTest, GetOrAddReturnsTheFirstComponentOrAddsOne) {
  SceneObject* go = SceneObject::Create("go");
  Marker* first = go->AddComponent<Marker>();
  go->AddComponent<Marker>();
  EXPECT_EQ(ObjectUtil::GetOrAddComponent<Marker>(go), first);
  // The lookup can also start from a component and take the type at run time; it then searches
  // that component's scene object.
  EXPECT_EQ(ObjectUtil::GetOrAddComponent(first, Marker::StaticType()), first);
  EXPECT_EQ(go->GetComponents<Marker>().size(), 2u) << "nothing added";

  // No Other exists yet, so this call adds one to the Marker's object; the SceneObject form below
  // must then find that one and not add a second.
  Other* added = ComponentExtensions::GetOrAddComponent<Other>(*first);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetSceneObject(), go);
  EXPECT_EQ(SceneObjectExtensions::GetOrAddComponent<Other>(*go), added);
}

TEST_F(ObjectUtilTest, AComponentThatCannotBeAddedIsLoggedAndMissing) {
  SceneObject* go = SceneObject::Create("go");
  // Silences the console only around calls that are expected to fail. The log_ record still
  // receives the messages, which the checks below depend on.
  platform::Log::SetConsoleEnabled(false);
  EXPECT_EQ(ObjectUtil::GetOrAddComponent(go, SceneObject::StaticType()), nullptr);  // not a component
  EXPECT_EQ(ObjectUtil::GetOrAddComponent<Marker>(static_cast<SceneObject*>(nullptr)), nullptr);
  platform::Log::SetConsoleEnabled(true);
  // The two failures are told apart: a type that cannot be added is named in the message, while a
  // null object is reported as a missing [go].
  EXPECT_TRUE(
      log_.Contains(LogLevel::Error, "SceneObjectUtil->GetOrAddComponent: component [SceneObject] can NOT be added."));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "ObjectUtil->GetOrAddComponent: [go] is missing"));
}

// A component class that does not declare its type information.
class Unregistered : public platform::Behaviour {};

TEST_F(ObjectUtilTest, AClassWithoutItsOwnTypeIsNotStoodInForByItsBase) {
  SceneObject* go = SceneObject::Create("go");
  platform::Log::SetConsoleEnabled(false);
  // Without LIPSTICK_OBJECT the class inherits StaticType() from Behaviour, so adding by that type
  // yields a plain Behaviour. The call must notice the mismatch, return null and leave no such
  // Behaviour on the object, while the message still names the class asked for.
  EXPECT_EQ(ObjectUtil::GetOrAddComponent<Unregistered>(go), nullptr);
  platform::Log::SetConsoleEnabled(true);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "component [Unregistered] can NOT be added."));
  EXPECT_EQ(go->GetComponent<platform::Behaviour>(), nullptr) << "the base made in its place is gone";
}

TEST_F(ObjectUtilTest, RemoveDestroysOnlyTheFirstComponentAtTheEndOfTheFrame) {
  SceneObject* go = SceneObject::Create("go");
  // The tags record the order of adding, so the tag 2 that is left at the end proves that the
  // first Marker went.
  go->AddComponent<Marker>()->tag = 1;
  go->AddComponent<Marker>()->tag = 2;
  go->AddComponent<Other>();
  SceneObject* bare = SceneObject::Create("bare");
  Engine().AddFrameHook(platform::FramePhase::Tweens, [&] {
    // The hook acts only while both Markers exist. If it ran again with one left, it would
    // otherwise remove that one too.
    if (go->GetComponents<Marker>().size() != 2) return;
    SceneObjectExtensions::RemoveComponent<Marker>(*go);
    // This object has no Marker, which covers a removal that finds nothing.
    ObjectUtil::RemoveComponent<Marker>(bare);
    // Inside a frame the destruction waits for the frame's end, so the count is still 2 here and
    // drops to 1 once Frames(1) has returned.
    EXPECT_EQ(go->GetComponents<Marker>().size(), 2u) << "deferred";
  });
  Frames(1);
  ASSERT_EQ(go->GetComponents<Marker>().size(), 1u);
  EXPECT_EQ(go->GetComponent<Marker>()->tag, 2);
}

TEST_F(ObjectUtilTest, TheTransformIsNeverRemoved) {
  SceneObject* go = SceneObject::Create("go");
  Other* other = go->AddComponent<Other>();
  platform::Log::SetConsoleEnabled(false);
  ObjectUtil::RemoveComponent<platform::Transform>(go);
  // The base type Component matches the transform before it reaches Other. The request is refused
  // outright and does not move on to the next match, so Other survives as well.
  ComponentExtensions::RemoveComponent(*other, platform::Component::StaticType());  // matches the transform first
  platform::Log::SetConsoleEnabled(true);
  EXPECT_EQ(log_.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "ObjectUtil->RemoveComponent: can NOT remove [Transform] of [go]"));
  EXPECT_FALSE(go->GetTransform()->IsDestroyed());
  EXPECT_FALSE(other->IsDestroyed());
  Frames(1);
}

// Expected world and local position of a clone placed under the parent at (10, 0, 0).
struct PlacementCase {
  StayOption option;
  Vector3 world;
  Vector3 local;
};

TEST_F(ObjectUtilTest, EachPlacementRulePutsTheCloneWhereItSays) {
  // Local keeps (1, 2, 3), so world x is 10 + 1 = 11. World keeps the world position, so local x
  // is 1 - 10 = -9. Reset zeroes the local position and the clone sits on the parent. Values
  // outside the enum, such as 7 and -1, behave like Reset.
  const PlacementCase cases[] = {
      {StayOption::Local, {11, 2, 3}, {1, 2, 3}},           {StayOption::World, {1, 2, 3}, {-9, 2, 3}},
      {StayOption::Reset, {10, 0, 0}, {0, 0, 0}},           {static_cast<StayOption>(7), {10, 0, 0}, {0, 0, 0}},
      {static_cast<StayOption>(-1), {10, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SceneObject* clone = ObjectUtil::Instantiate("props/post", parent, c.option);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetTransform()->Parent(), parent);
    EXPECT_EQ(clone->GetTransform()->Position(), c.world) << static_cast<int>(c.option);
    EXPECT_EQ(clone->GetTransform()->LocalPosition(), c.local) << static_cast<int>(c.option);
    EXPECT_EQ(clone->GetTransform()->ChildCount(), 1) << "children are cloned too";
  }
}

TEST_F(ObjectUtilTest, TypedClonesReturnTheCounterpartOrNothing) {
  // With no parent, world and local position are the same, so the clone stands at the template's
  // own (1, 2, 3).
  Marker* clone = ObjectUtil::Instantiate<Marker>("props/post", nullptr, StayOption::World);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->tag, 7);
  EXPECT_EQ(clone->GetTransform()->Position(), (Vector3{1, 2, 3}));
  // The source here is a component in the scene, not a template. With no option given its local
  // values are kept, which puts the copy at x = 10 + 1 = 11.
  EXPECT_EQ(ObjectUtil::Instantiate<Marker>(clone, parent)->GetTransform()->Position(), (Vector3{11, 2, 3}));

  // Counted before the failing call, so that a clone made first and then abandoned at the top
  // level would show up.
  const size_t roots = platform::Scene::Current().Roots().size();
  EXPECT_EQ(ObjectUtil::Instantiate<Other>(Post()), nullptr);
  EXPECT_EQ(platform::Scene::Current().Roots().size(), roots) << "a template without the component clones nothing";
  EXPECT_EQ(ObjectUtil::Instantiate("props/none"), nullptr);
  EXPECT_EQ(ObjectUtil::Instantiate(static_cast<const SceneObject*>(nullptr)), nullptr);
  EXPECT_TRUE(log_.Entries().empty()) << "a missing template is not an error";
}

TEST_F(ObjectUtilTest, InstantiateOrCreateAlwaysGivesAnObject) {
  // The same template gave null from Instantiate<Other>. Here the clone is kept and gets an Other;
  // the Marker beside it shows that the object came from the template.
  Other* added = ObjectUtil::InstantiateOrCreate<Other>(Post(), parent);
  ASSERT_NE(added, nullptr);
  EXPECT_NE(added->GetComponent<Marker>(), nullptr) << "added to the clone";

  // With no template a new object is made at the world origin. World placement keeps it there,
  // although the parent stands at x = 10.
  SceneObject* made = ObjectUtil::InstantiateOrCreate("props/none", parent, StayOption::World);
  EXPECT_EQ(made->Name(), "New Object");
  EXPECT_EQ(made->GetTransform()->Parent(), parent);
  EXPECT_EQ(made->GetTransform()->Position(), Vector3::Zero()) << "kept its world placement under the parent";

  // A null source also leads to a new object. Without an option its zero local position is kept,
  // so it lands on the parent at (10, 0, 0).
  Marker* fresh = ObjectUtil::InstantiateOrCreate<Marker>(static_cast<const Marker*>(nullptr), parent);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->GetTransform()->Parent(), parent);
  EXPECT_EQ(fresh->GetTransform()->Position(), (Vector3{10, 0, 0}));
  EXPECT_NE(ObjectUtil::InstantiateOrCreate<Marker>("props/post"), nullptr);
}

}  // namespace
