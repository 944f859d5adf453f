// The older singletons: the component singleton's object "T", its
// re-entrant creation (an Awake that reads Instance), its replacement after
// destruction, and the plain singleton's single Init.
#include "libs/services/legacy/mono_singleton.h"
#include "libs/services/legacy/singleton_tool.h"

#include "support/engine_fixture.h"

#include <gtest/gtest.h>

using namespace platform;

// Reads Instance() from its own Awake, as a component that wires itself up would.
class SelfReading : public MonoSingleton<SelfReading> {
  LIPSTICK_OBJECT(SelfReading, MonoSingleton<SelfReading>)

 public:
  // Runs while the outer Instance() call is still creating the object, so the inner call must find
  // the unfinished instance. Creating another one here would raise awakes above 1 or recurse
  // without end.
  void Awake() override {
    ++awakes;
    seenInAwake = Instance();
  }
  // Static, so that the Awake of a second instance made by mistake would be counted as well.
  static inline int awakes = 0;
  SelfReading* seenInAwake = nullptr;
  int state = 0;
};
LIPSTICK_REGISTER(SelfReading, "Tests.SelfReading");

// Counts Init calls per object, so a repeated Init on the same instance shows as 2.
class Counter : public SingletonTool<Counter> {
 public:
  void Init() override { ++inits; }
  int inits = 0;
};

namespace {

class LegacySingletonTest : public testing_support::EngineTest {
 protected:
  LegacySingletonTest() {
    Engine();
    // The static count outlives a test, so each one starts it again from zero.
    SelfReading::awakes = 0;
  }
  // Searches the registry of live objects rather than the stage, and the cast leaves out whatever
  // is not a scene object.
  static size_t ObjectsNamedT() {
    size_t count = 0;
    for (Object* object : ObjectRegistry::Instance().LiveObjects())
      if (dynamic_cast<SceneObject*>(object) && object->Name() == "T") ++count;
    return count;
  }
};

TEST_F(LegacySingletonTest, AnAwakeThatReadsInstanceGetsItselfAndNoSecondObject) {
  SelfReading* instance = SelfReading::Instance();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->seenInAwake, instance);
  EXPECT_EQ(SelfReading::awakes, 1);
  EXPECT_EQ(ObjectsNamedT(), 1u);
  EXPECT_EQ(instance->GetSceneObject()->Name(), "T");
  EXPECT_TRUE(instance->GetSceneObject()->ActiveSelf());
  EXPECT_TRUE(instance->GetSceneObject()->SurvivesStageLoads());
}

TEST_F(LegacySingletonTest, ADestroyedInstanceIsReplacedByAFreshOne) {
  SelfReading* first = SelfReading::Instance();
  // A mark that a newly made component cannot carry: its state starts at 0.
  first->state = 7;
  Object::DestroyImmediate(first->GetSceneObject());
  SelfReading* second = SelfReading::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->state, 0);
  EXPECT_EQ(ObjectsNamedT(), 1u);
}

TEST_F(LegacySingletonTest, AComponentPlacedInTheStageIsNotAdopted) {
  auto* placed = SceneObject::Create("placed")->AddComponent<SelfReading>();
  // Instance() creates its own object "T" although a component of the same type already exists, so
  // two are alive from here on.
  SelfReading* instance = SelfReading::Instance();
  EXPECT_NE(instance, placed);
  EXPECT_EQ(instance->GetSceneObject()->Name(), "T");
}

TEST_F(LegacySingletonTest, QuittingEndsCreationWithAWarningOnlyInDevelopmentBuilds) {
  SelfReading::Instance();
  // The instance exists before the quit, so the null results below come from quitting and not from
  // a singleton that was never made.
  Engine().Quit();
  SystemInfo::SetDevelopmentBuild(false);
  EXPECT_EQ(SelfReading::Instance(), nullptr);
  // Has to be checked before the development build is switched on, since the next call logs the
  // warning.
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
  SystemInfo::SetDevelopmentBuild(true);
  EXPECT_EQ(SelfReading::Instance(), nullptr);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning,
                            "[Singleton] Tests.SelfReading already destroyed on application quit. "
                            "Won't create again - returning null."));
}

TEST(SingletonToolTest, GetInstanceMakesOneInstanceAndInitialisesItOnce) {
  Counter& first = Counter::GetInstance();
  Counter& second = Counter::GetInstance();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(first.inits, 1);
}

}  // namespace
