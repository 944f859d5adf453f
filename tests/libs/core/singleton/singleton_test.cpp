// The singleton framework through real stages and component lifecycles: the
// three families, their providers, the handler order of each, duplicates,
// stage loads, destruction and quit.
#include "libs/core/instance_container.h"
#include "libs/core/singleton/default_singletons.h"
#include "support/engine_fixture.h"

#include "platform/scene/stages.h"

#include <string>
#include <vector>

using namespace Brenn::Core::Singleton;
using Brenn::Core::InstanceContainer;
using platform::LogLevel;
using platform::SceneObject;

namespace {

// Shared by all recording singletons, so the order of handlers across objects is kept. The fixture
// clears it, since it outlives a single test.
std::vector<std::string> calls;

// Records the handlers it receives as "<handler>:<scene object>"; a creation
// or destruction that finds the singleton unbound in the container says so.
template <typename Self>
class Recorded : public ISingletonCreateHandler,
                 public IMonoSingletonAwakeHandler,
                 public IMonoSingletonDestroyHandler {
 public:
  void OnSingletonCreated() override { Note(Bound() ? "Created" : "Created before its binding"); }
  void OnSingletonAwake() override { Note("Awake"); }
  // The engine counts the component as destroyed by then; it is still registered.
  void OnSingletonDestroy() override { Note(Bound() ? "Destroy" : "Destroy after its unbinding"); }

 private:
  // The instance counts as bound only if both lookups return this very object. The cast needs Self
  // to derive from Recorded<Self>.
  bool Bound() {
    auto* self = static_cast<Self*>(this);
    return InstanceContainer::Get<Self>() == self && SingletonUtil::Get<Self>() == self;
  }
  void Note(const char* handler) {
    // Reads the name when the handler runs, so the scene object must still be reachable even
    // during the destroy handler.
    calls.push_back(std::string(handler) + ":" + static_cast<Self*>(this)->GetSceneObject()->Name());
  }
};

// Leaves IsGlobal at its inherited setting, under which the instance outlives stage loads.
class GlobalMono : public MonoDefaultSingleton<GlobalMono>, public Recorded<GlobalMono> {
  LIPSTICK_OBJECT(GlobalMono, MonoDefaultSingleton<GlobalMono>)
};
LIPSTICK_REGISTER(GlobalMono, "Tests.Core.GlobalMono");

class LocalMono : public MonoDefaultSingleton<LocalMono>, public Recorded<LocalMono> {
  LIPSTICK_OBJECT(LocalMono, MonoDefaultSingleton<LocalMono>)

 protected:
  // Ties the instance to its stage: loading another stage destroys it.
  bool IsGlobal() const override { return false; }
};
LIPSTICK_REGISTER(LocalMono, "Tests.Core.LocalMono");

class LoneMono : public MonoDefaultSingleton<LoneMono> {
  LIPSTICK_OBJECT(LoneMono, MonoDefaultSingleton<LoneMono>)

 protected:
  // A duplicate removes just its own component, so the scene object and its other components stay.
  bool DestroySceneObjectIfDuplicate() const override { return false; }
};
LIPSTICK_REGISTER(LoneMono, "Tests.Core.LoneMono");

class TemplateMono : public MonoResourceDefaultSingleton<TemplateMono>, public Recorded<TemplateMono> {
  LIPSTICK_OBJECT(TemplateMono, MonoResourceDefaultSingleton<TemplateMono>)

 public:
  // Starts at 0, so a value of 4 can only have come from the template.
  int level = 0;
  void Transfer(platform::FieldTransfer& t) override {
    Super::Transfer(t);
    t.Field("level", level);
  }
};
LIPSTICK_REGISTER(TemplateMono, "Tests.Core.TemplateMono");

// A provider comes after its singleton class, which it needs complete.
class NothingProvider;
// Its provider makes nothing, so an instance can come only from a component placed on a scene
// object.
class NothingMono : public MonoSingleton<NothingMono, NothingProvider>, public Recorded<NothingMono> {
  LIPSTICK_OBJECT(NothingMono, MonoSingleton<NothingMono, NothingProvider>)
};
LIPSTICK_REGISTER(NothingMono, "Tests.Core.NothingMono");
class NothingProvider : public ISingletonProvider<NothingMono> {
 public:
  SingletonPtr<NothingMono> ProvideSingleton() override { return nullptr; }
};

// A plain component beside a singleton on the same scene object.
class Bystander : public platform::Behaviour {
  LIPSTICK_OBJECT(Bystander, platform::Behaviour)
};
LIPSTICK_REGISTER(Bystander, "Tests.Core.Bystander");

// A data asset has no scene object whose name could be recorded, so it notes its creation itself
// and does not use Recorded.
class Settings : public ScriptableDefaultSingleton<Settings>, public ISingletonCreateHandler {
  LIPSTICK_OBJECT(Settings, ScriptableDefaultSingleton<Settings>)

 public:
  int volume = 5;
  // Bound first, stored after.
  void OnSingletonCreated() override {
    calls.push_back(InstanceContainer::Get<Settings>() == this ? "Created:Settings" : "Created before its binding");
  }
  void Transfer(platform::FieldTransfer& t) override { t.Field("volume", volume); }
};
LIPSTICK_REGISTER(Settings, "Tests.Core.Settings");

class Tuning : public ScriptableResourceDefaultSingleton<Tuning> {
  LIPSTICK_OBJECT(Tuning, ScriptableResourceDefaultSingleton<Tuning>)

 public:
  // The default 1 against the 3.5 of the asset file shows which way the instance was made.
  float speed = 1;
  void Transfer(platform::FieldTransfer& t) override { t.Field("speed", speed); }
};
LIPSTICK_REGISTER(Tuning, "Tests.Core.Tuning");

// An ordinary class outside the engine's type system. It counts the handler's runs and remembers
// whether the container already knew it at that moment.
class Manager : public GeneralDefaultSingleton<Manager>, public ISingletonCreateHandler {
 public:
  int created = 0;
  bool boundWhenCreated = false;
  void OnSingletonCreated() override {
    ++created;
    boundWhenCreated = InstanceContainer::Get<Manager>() == this;
  }
};

// Read by the provider on each call, so a test can turn a failing provider into a working one
// between two reads.
bool flakyWorks = false;
class FlakyProvider;
class Flaky : public GeneralSingleton<Flaky, FlakyProvider> {};
class FlakyProvider : public ISingletonProvider<Flaky> {
 public:
  SingletonPtr<Flaky> ProvideSingleton() override { return flakyWorks ? std::make_shared<Flaky>() : nullptr; }
};

using Calls = std::vector<std::string>;

class SingletonTest : public testing_support::EngineTest {
 protected:
  // Types are added and stages written before the engine is first used. The objects share their
  // stage's name, so a recorded call such as "Awake:A" also tells which stage it came from.
  SingletonTest() {
    AddTestModule([](platform::Engine& e) {
      e.Types().Add<GlobalMono, LocalMono, LoneMono, TemplateMono, NothingMono, Bystander, Settings, Tuning>();
    });
    // Both globals outlive a test, so each test starts by resetting them.
    calls.clear();
    flakyWorks = false;
    WriteStage("A", Placed("A", "Tests.Core.GlobalMono"));
    WriteStage("B", Placed("B", "Tests.Core.GlobalMono"));
    WriteStage("LocalA", Placed("LocalA", "Tests.Core.LocalMono"));
    WriteStage("LocalB", Placed("LocalB", "Tests.Core.LocalMono"));
    WriteStage("Empty", R"({"objects": []})");
    Engine().AddFrameHook(platform::FramePhase::EndOfFrame, [this] {
      // The exchange empties the pending name before the load starts, so a request is served once
      // and later frames load nothing.
      if (!pendingStage_.empty()) platform::Stages::Current().Load(std::exchange(pendingStage_, ""));
    });
  }

  static std::string Placed(const std::string& object, const std::string& type) {
    // For ("A", "Tests.Core.GlobalMono") this gives one object named A with one component of that
    // type. The names are inserted without escaping.
    return R"({"objects": [{"name": ")" + object + R"(", "components": [{"type": ")" + type + R"("}]}]})";
  }
  // Loads the stage at the end of a frame, as the game does.
  void LoadInFrame(const std::string& stage) {
    // Only leaves the request; the fixture's EndOfFrame hook performs the load during the single
    // frame that follows, so the new stage can be examined on return.
    pendingStage_ = stage;
    Frames(1);
  }
  // Hands over the recorded calls and empties the list, so each expectation covers only what
  // happened since the previous Take().
  Calls Take() { return std::exchange(calls, {}); }

 private:
  std::string pendingStage_;
};

TEST_F(SingletonTest, AProviderMadeComponentWakesBeforeItIsCreatedAndSurvivesStageLoads) {
  GlobalMono* made = GlobalMono::Instance();
  ASSERT_NE(made, nullptr);
  // Adding the component wakes it while the provider is still at work; binding and
  // OnSingletonCreated follow once the provider has returned. "Created" without the suffix
  // confirms that the binding came before the handler.
  EXPECT_EQ(Take(), (Calls{"Awake:_Singleton_GlobalMono", "Created:_Singleton_GlobalMono"}));
  EXPECT_TRUE(GlobalMono::IsCreatedByProvider());
  EXPECT_EQ(SceneObject::Find("_Singleton_GlobalMono"), made->GetSceneObject()) << "a new object at the top level";
  EXPECT_EQ(GlobalMono::Instance(), made);
  EXPECT_EQ(InstanceContainer::Get<GlobalMono>(), made);

  LoadInFrame("Empty");
  EXPECT_EQ(GlobalMono::Instance(), made);
  EXPECT_TRUE(Take().empty()) << "nothing made twice";
}

TEST_F(SingletonTest, AComponentPlacedInTwoStagesKeepsTheFirstAndRemovesTheSecondWithItsObject) {
  LoadInFrame("A");
  // The reverse of the provider's order: a placed component registers itself on waking, so it is
  // created first and its awake handler comes second.
  EXPECT_EQ(Take(), (Calls{"Created:A", "Awake:A"})) << "placed: created first";
  EXPECT_FALSE(GlobalMono::IsCreatedByProvider());
  GlobalMono* first = GlobalMono::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetSceneObject()->Name(), "A");

  // The instance from stage A survives this load, so the component in B wakes as the second one
  // and is removed together with its object.
  LoadInFrame("B");
  EXPECT_EQ(log_.Messages(LogLevel::Warning),
            (std::vector<std::string>{
                "GlobalMono->DestroyDuplicate: destroy self [B] because instance [A] ALREADY exists."}));
  EXPECT_TRUE(Take().empty()) << "no handler runs for the duplicate, not even on its destruction";
  EXPECT_EQ(SceneObject::Find("B"), nullptr);
  EXPECT_EQ(GlobalMono::Instance(), first);
  EXPECT_EQ(SceneObject::Find("A"), first->GetSceneObject());
}

TEST_F(SingletonTest, ADuplicateCanGoAloneAndLeaveItsSceneObject) {
  // The Bystander on the second object shows how far the removal goes: it would vanish too if the
  // whole object were destroyed.
  WriteStage("Two", R"({"objects": [
    {"name": "First", "components": [{"type": "Tests.Core.LoneMono"}]},
    {"name": "Second", "components": [{"type": "Tests.Core.LoneMono"}, {"type": "Tests.Core.Bystander"}]}]})");
  LoadInFrame("Two");
  SceneObject* second = SceneObject::Find("Second");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetComponent<LoneMono>(), nullptr);
  EXPECT_NE(second->GetComponent<Bystander>(), nullptr);
  EXPECT_EQ(LoneMono::Instance()->GetSceneObject()->Name(), "First");
}

TEST_F(SingletonTest, ALocalInstanceGoesWithItsStageAndTheNextPlacedOneTakesOver) {
  LoadInFrame("LocalA");
  LocalMono* first = LocalMono::Instance();
  ASSERT_NE(first, nullptr);
  // Drops the creation and awake entries, so that the next check sees only the destruction.
  Take();

  LoadInFrame("Empty");
  EXPECT_EQ(Take(), (Calls{"Destroy:LocalA"}));
  // The flag stays set after the destruction, and while it is set Instance() returns null without
  // asking the provider.
  EXPECT_TRUE(LocalMono::IsOnDestroying());
  EXPECT_EQ(LocalMono::Instance(), nullptr);
  EXPECT_EQ(SceneObject::Find("_Singleton_LocalMono"), nullptr) << "nothing is created after the destruction";
  EXPECT_EQ(InstanceContainer::Get<LocalMono>(), nullptr) << "unbound";
  EXPECT_EQ(log_.Count(LogLevel::Error) + log_.Count(LogLevel::Warning), 0u);

  // A placed component needs no provider: it registers on waking and clears the destroying flag,
  // after which Instance() works again.
  LoadInFrame("LocalB");
  EXPECT_EQ(Take(), (Calls{"Created:LocalB", "Awake:LocalB"}));
  EXPECT_FALSE(LocalMono::IsOnDestroying());
  ASSERT_NE(LocalMono::Instance(), nullptr);
  EXPECT_EQ(LocalMono::Instance()->GetSceneObject()->Name(), "LocalB");
}

TEST_F(SingletonTest, TheContainerForgetsAnInstanceWhoseObjectWasDestroyed) {
  GlobalMono* made = GlobalMono::Instance();
  Take();
  // Outside a frame the destruction takes effect at once, so the handler has already been recorded
  // on the next line without running a frame.
  platform::Object::Destroy(made->GetSceneObject());
  EXPECT_EQ(Take(), (Calls{"Destroy:_Singleton_GlobalMono"}));
  EXPECT_EQ(InstanceContainer::Get<GlobalMono>(), nullptr);
  EXPECT_EQ(SingletonUtil::Get<GlobalMono>(), nullptr);
  // Destruction also resets this flag, yet the next read still gives null: even a global singleton
  // is not rebuilt once its object has been destroyed.
  EXPECT_FALSE(GlobalMono::IsCreatedByProvider());
  EXPECT_EQ(GlobalMono::Instance(), nullptr);
}

TEST_F(SingletonTest, NothingIsCreatedDuringTheQuit) {
  LoadInFrame("A");
  Take();
  // Quitting destroys the instance and leaves the family marked as destroying, so a read late in
  // shutdown cannot bring a new object to life.
  Engine().Quit();
  EXPECT_EQ(Take(), (Calls{"Destroy:A"}));
  EXPECT_TRUE(GlobalMono::IsOnDestroying());
  EXPECT_EQ(GlobalMono::Instance(), nullptr);
  // The state is kept per class and would otherwise carry over; a restart resets it, and the
  // provider may make a new instance.
  RestartEngine();
  EXPECT_FALSE(GlobalMono::IsOnDestroying()) << "a new engine starts afresh";
  EXPECT_NE(GlobalMono::Instance(), nullptr);
}

TEST_F(SingletonTest, AProviderThatMakesNothingLeavesTheFamilyReadyForAPlacedComponent) {
  platform::Log::SetConsoleEnabled(false);
  // Read twice on purpose: the failure is not remembered, so each read asks the provider again and
  // logs its own error, which gives the two equal messages below.
  EXPECT_EQ(NothingMono::Instance(), nullptr);
  EXPECT_EQ(NothingMono::Instance(), nullptr);
  platform::Log::SetConsoleEnabled(true);
  EXPECT_EQ(log_.Messages(LogLevel::Error),
            (std::vector<std::string>(
                2, "SingletonUtil->Create: can NOT create singleton [NothingMono] by provider [NothingProvider]")));
  EXPECT_FALSE(NothingMono::IsCreatedByProvider());

  // The earlier failures must not block this. The component registers itself in the placed order,
  // created before awake.
  SceneObject::Create("placed")->AddComponent<NothingMono>();
  EXPECT_EQ(Take(), (Calls{"Created:placed", "Awake:placed"}));
  EXPECT_EQ(InstanceContainer::Get<NothingMono>(), NothingMono::Instance());
}

TEST_F(SingletonTest, AComponentSingletonClonesItsTemplateWithTheTemplatesPlacement) {
  // The file name follows from the class name: the default path is singleton/TemplateMono, plus
  // the template extension. It has to exist before the first read of Instance().
  WriteResource("singleton/TemplateMono.template.json", R"({"objects": [{"name": "Audio", "position": [1, 2, 3],
    "components": [{"type": "Tests.Core.TemplateMono", "level": 4}]}]})");
  TemplateMono* made = TemplateMono::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->level, 4);
  EXPECT_EQ(made->GetTransform()->Position(), (platform::Vector3{1, 2, 3}));
  EXPECT_EQ(made->GetTransform()->Parent(), nullptr);
  // The name is the template's own, not _Singleton_TemplateMono, while the order is that of a
  // provider: the clone wakes first and is created after.
  EXPECT_EQ(Take(), (Calls{"Awake:Audio", "Created:Audio"}));
  EXPECT_TRUE(made->GetSceneObject()->SurvivesStageLoads());
}

TEST_F(SingletonTest, AComponentSingletonWithoutItsTemplateIsNotMade) {
  platform::Log::SetConsoleEnabled(false);
  // A component singleton has no fallback: without its template the result is null, unlike the
  // resource data asset, which is replaced by a default.
  EXPECT_EQ(TemplateMono::Instance(), nullptr);
  platform::Log::SetConsoleEnabled(true);
  EXPECT_TRUE(log_.Contains(LogLevel::Error,
                            "SingletonUtil->Create: can NOT create singleton [TemplateMono] by "
                            "provider [ComponentResourceSingletonProvider<TemplateMono>]"));
}

TEST_F(SingletonTest, ADefaultDataAssetIsMadeOnceAndSurvivesStageLoads) {
  Settings* settings = Settings::Instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->volume, 5);
  EXPECT_EQ(Take(), (Calls{"Created:Settings"}));
  // Two loads in a row, so the asset has to survive more than the first change of stage.
  LoadInFrame("Empty");
  LoadInFrame("Empty");
  EXPECT_EQ(Settings::Instance(), settings);
  EXPECT_EQ(InstanceContainer::Get<Settings>(), settings);
  EXPECT_TRUE(Take().empty());
}

// A data-asset singleton that does not declare its type information.
class Unregistered : public ScriptableDefaultSingleton<Unregistered> {};

TEST_F(SingletonTest, ADataAssetSingletonWithoutItsOwnTypeIsNotMade) {
  platform::Log::SetConsoleEnabled(false);
  // Without LIPSTICK_OBJECT the type information is inherited from a base. The provider must not
  // pass off an object of that base as the singleton, so the read gives null and an error.
  EXPECT_EQ(Unregistered::Instance(), nullptr);
  platform::Log::SetConsoleEnabled(true);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "can NOT create singleton [Unregistered]"));
}

TEST_F(SingletonTest, AResourceDataAssetLoadsOrIsReplacedByADefaultAfterOneWarning) {
  platform::Log::SetConsoleEnabled(false);
  Tuning* fallback = Tuning::Instance();
  platform::Log::SetConsoleEnabled(true);
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->speed, 1);
  // The fallback is kept like any other instance, so a second read neither replaces it nor repeats
  // the warning; the log holds just one.
  EXPECT_EQ(Tuning::Instance(), fallback);
  EXPECT_EQ(log_.Messages(LogLevel::Warning),
            (std::vector<std::string>{"ScriptableResourceSingletonProvider<Tuning>->ProvideSingleton: can NOT load "
                                      "from resource path singleton/Tuning, provide default."}));

  // The fallback is already kept for this class, so writing the file alone would change nothing.
  // The restart drops it and lets the provider look for the asset again.
  WriteResource("singleton/Tuning.asset.json", R"({"type": "Tests.Core.Tuning", "speed": 3.5})");
  RestartEngine();
  Tuning* loaded = Tuning::Instance();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->speed, 3.5f);
  // The singleton is the same object that Resources hands out, not a copy, so a change made
  // through either is seen by both.
  EXPECT_EQ(loaded, platform::Resources::Current().Load<Tuning>("singleton/Tuning")) << "the asset itself";
}

TEST_F(SingletonTest, APlainSingletonIsMadeOnFirstReadAndKept) {
  Manager* manager = Manager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->created, 1);
  EXPECT_TRUE(manager->boundWhenCreated) << "provider, then the binding, then OnSingletonCreated";
  EXPECT_EQ(Manager::Instance(), manager);
  EXPECT_EQ(InstanceContainer::Get<Manager>(), manager);
  // Takes away only the binding. The next read must still return the same object and must not run
  // the creation handler again, so the count stays at 1.
  SingletonUtil::Unbind(std::shared_ptr<Manager>(SingletonUtil::Get<Manager>()));
  EXPECT_EQ(Manager::Instance(), manager) << "the base keeps its own instance alive";
  EXPECT_EQ(manager->created, 1);
}

TEST_F(SingletonTest, CreateHandsOutABoundInstanceWithoutItsProviderOrHandler) {
  auto premade = std::make_shared<Manager>();
  // Bound before the first read, so Instance() picks this object up. The count of 0 shows that
  // OnSingletonCreated is not run for an instance bound from outside.
  SingletonUtil::Bind(premade);
  EXPECT_EQ(Manager::Instance(), premade.get());
  EXPECT_EQ(premade->created, 0);
  // The extra parentheses keep the macro from splitting the template arguments at their comma.
  EXPECT_EQ((SingletonUtil::Create<Manager, GeneralSingletonProvider<Manager>>()), premade);
}

TEST_F(SingletonTest, APlainSingletonWhoseProviderFailsLogsOnEveryReadUntilOneSucceeds) {
  platform::Log::SetConsoleEnabled(false);
  EXPECT_EQ(Flaky::Instance(), nullptr);
  EXPECT_EQ(Flaky::Instance(), nullptr);
  platform::Log::SetConsoleEnabled(true);
  EXPECT_EQ(log_.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "can NOT create singleton [Flaky] by provider [FlakyProvider]"));
  // From here the provider succeeds: the third read makes the instance and the fourth returns the
  // kept one, so the error count remains 2.
  flakyWorks = true;
  Flaky* made = Flaky::Instance();
  EXPECT_NE(made, nullptr);
  EXPECT_EQ(Flaky::Instance(), made);
  EXPECT_EQ(log_.Count(LogLevel::Error), 2u);
}

TEST_F(SingletonTest, HandlersAreCalledOnlyWhenImplemented) {
  int plain = 0;
  // An int implements no handler, and the next call passes a null pointer; both must pass quietly.
  SingletonUtil::CallOnCreateIfPossible(&plain);
  SingletonUtil::CallOnAwakeIfPossible(static_cast<GlobalMono*>(nullptr));
  auto manager = std::make_shared<Manager>();
  SingletonUtil::CallOnCreateIfPossible(manager.get());
  // Manager implements only the creation handler, so the destroy call does nothing and the count
  // stays at 1.
  SingletonUtil::CallOnDestroyIfPossible(manager.get());
  EXPECT_EQ(manager->created, 1);
  EXPECT_EQ(SingletonUtil::DefaultResourcePath<TemplateMono>(), "singleton/TemplateMono");
}

}  // namespace
