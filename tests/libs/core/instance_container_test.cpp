// The instance container: binding, forced rebinding, unbinding, the lookup
// by exact type, the invariant between its two maps, and engine objects
// that are destroyed while bound.
#include "libs/core/instance_container.h"
#include "support/engine_fixture.h"

#include "platform/scene/data_asset.h"
#include "platform/scene/stages.h"

#include <memory>
#include <set>
#include <typeindex>

using Brenn::Core::InstanceContainer;
using Brenn::Core::InstanceRef;
using platform::LogLevel;

namespace {

// Binds small service objects and one engine asset, then looks at the container from both sides.
// Get goes from a type to its holder, while TypesOf and HasEntry go from an instance to the types
// it holds, so checking both shows that the two maps agree. The container is static and shared by
// all tests; the fixture starts an engine in its constructor so that each test begins with empty
// maps. Most checks also read the log, because refusals are reported there and not returned.
struct IService {
  virtual ~IService() = default;
};
struct IOther {
  virtual ~IOther() = default;
};
struct Service : IService {};
// Has two bases, so its IOther part may lie at another address than the object itself. That is why
// the tests compare with a static_cast pointer and not with the plain one.
struct OtherService : IService, IOther {};
// Without virtual functions typeid gives the static type, so this type covers binding where no
// runtime type can be asked for.
struct Plain {
  int value = 0;
};

// An engine object is bound by raw pointer, so it can be destroyed while the container still
// refers to it.
class Config : public platform::DataAsset {
  LIPSTICK_OBJECT(Config, platform::DataAsset)
};
LIPSTICK_REGISTER(Config, "Tests.Core.Config");

using Types = std::set<std::type_index>;

class InstanceContainerTest : public testing_support::EngineTest {
 protected:
  InstanceContainerTest() { Engine(); }  // every engine starts with empty maps
  std::shared_ptr<Service> a = std::make_shared<Service>();
  std::shared_ptr<OtherService> b = std::make_shared<OtherService>();
};

TEST_F(InstanceContainerTest, AnInstanceIsFoundUnderItsRuntimeTypeOnly) {
  // The cast to the base pointer makes static and runtime type differ, which is what the next two
  // checks tell apart.
  InstanceContainer::Bind(std::shared_ptr<IService>(a));
  EXPECT_EQ(InstanceContainer::Get<Service>(), a.get()) << "bound under the runtime type, not the static one";
  EXPECT_EQ(InstanceContainer::Get<IService>(), nullptr) << "a lookup never walks the inheritance tree";
  EXPECT_EQ(InstanceContainer::Get(typeid(Service)), InstanceRef(a));
  EXPECT_FALSE(InstanceContainer::Get(typeid(Plain)).IsSet());

  auto plain = std::make_shared<Plain>();
  InstanceContainer::Bind(plain);
  EXPECT_EQ(InstanceContainer::Get<Plain>(), plain.get()) << "a type without virtual functions binds as itself";
}

TEST_F(InstanceContainerTest, BindingAgainIsHarmlessAndATakenTypeStaysWithItsHolder) {
  InstanceContainer::Bind(a);
  InstanceContainer::Bind(a);
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);

  // The types are handled one by one: IService goes to a, then IOther is refused with an error.
  InstanceContainer::Bind<IService, IOther>(a);  // a is no IOther: refused
  // IService is already held by a, which gives the warning, but IOther is free and still goes to
  // b.
  InstanceContainer::Bind<IService, IOther>(b);
  EXPECT_EQ(log_.Messages(LogLevel::Warning),
            (std::vector<std::string>{"InstanceContainer->Bind: can NOT bind type [IService] to instance "
                                      "[OtherService], because type ALREADY bind to other instance [Service]"}));
  EXPECT_TRUE(log_.Contains(LogLevel::Error,
                            "can NOT bind type [IOther] to instance [Service], because instance is "
                            "NOT a [IOther]"));
  EXPECT_EQ(InstanceContainer::Get<IService>(), static_cast<IService*>(a.get()));
  EXPECT_EQ(InstanceContainer::Get<IOther>(), static_cast<IOther*>(b.get())) << "the rest of the call goes on";
  EXPECT_EQ(InstanceContainer::TypesOf(a), (Types{typeid(Service), typeid(IService)}));

  auto c = std::make_shared<Service>();
  // The runtime type of c is Service, which a holds, so c ends up with an entry and no types.
  InstanceContainer::Bind(c);
  EXPECT_TRUE(InstanceContainer::HasEntry(c)) << "a refused newcomer still gets its empty entry";
  EXPECT_TRUE(InstanceContainer::TypesOf(c).empty());
}

TEST_F(InstanceContainerTest, RebindingMovesOnlyTheTypeAndDropsAnEntryLeftEmpty) {
  InstanceContainer::Bind<Service, IService>(a);
  // Takes IService away from a without the warning that Bind would give.
  InstanceContainer::Rebind<IService>(b);
  EXPECT_EQ(InstanceContainer::Get<IService>(), static_cast<IService*>(b.get()));
  EXPECT_EQ(InstanceContainer::TypesOf(a), (Types{typeid(Service)})) << "a keeps its other type";

  auto c = std::make_shared<OtherService>();
  // IService was all that b held, so moving it on removes b from the instance map as well.
  InstanceContainer::Rebind<IService>(c);
  EXPECT_FALSE(InstanceContainer::HasEntry(b)) << "b lost its last type";
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
}

TEST_F(InstanceContainerTest, UnbindingTouchesOnlyWhatTheInstanceHolds) {
  InstanceContainer::Bind<IService>(b);
  // Here a has no entry at all; below, the same call is made when a has one that lacks IService.
  // Neither may disturb the binding of b.
  InstanceContainer::Unbind<IService>(a);
  EXPECT_EQ(InstanceContainer::Get<IService>(), static_cast<IService*>(b.get())) << "held by another instance";
  InstanceContainer::Bind(a);  // now with an entry of its own
  InstanceContainer::Unbind<IService>(a);
  EXPECT_EQ(InstanceContainer::Get<IService>(), static_cast<IService*>(b.get())) << "still b's";
  EXPECT_EQ(InstanceContainer::TypesOf(a), Types{typeid(Service)});

  InstanceContainer::Bind<IOther>(b);
  InstanceContainer::UnbindAll(b);
  EXPECT_EQ(InstanceContainer::Get<IService>(), nullptr);
  EXPECT_EQ(InstanceContainer::Get<IOther>(), nullptr);
  EXPECT_FALSE(InstanceContainer::HasEntry(b));

  InstanceContainer::Bind(a);
  // Without a type argument the runtime type is unbound. Service was the last one a held, so its
  // entry goes too.
  InstanceContainer::Unbind(a);
  EXPECT_EQ(InstanceContainer::Get<Service>(), nullptr);
  EXPECT_FALSE(InstanceContainer::HasEntry(a));
  InstanceContainer::Unbind(nullptr);
  InstanceContainer::Bind(nullptr);
  EXPECT_TRUE(log_.Entries().empty()) << "unbinding what is not bound reports nothing";
}

TEST_F(InstanceContainerTest, ABoundPlainObjectLivesUntilItIsUnbound) {
  // Watches the object without owning it, so it can tell when the last owner lets go.
  std::weak_ptr<Service> watch = a;
  // Moving from the fixture's pointer leaves the container as the sole owner.
  InstanceContainer::Bind(std::move(a));
  EXPECT_FALSE(watch.expired());
  // lock() makes a temporary owner for the length of the call; it is gone at the end of the
  // statement, and the object with it.
  InstanceContainer::UnbindAll(watch.lock());
  EXPECT_TRUE(watch.expired());
}

TEST_F(InstanceContainerTest, ADestroyedEngineObjectCountsAsAbsentAndIsUnbound) {
  auto* config = platform::DataAsset::CreateInstance<Config>();
  InstanceContainer::Bind(config);
  ASSERT_EQ(InstanceContainer::Get<Config>(), config);
  platform::Object::DestroyImmediate(config);
  // This lookup does the clean-up, so the HasEntry check has to come after it. The old pointer
  // then serves as a key to search for.
  EXPECT_EQ(InstanceContainer::Get<Config>(), nullptr);
  EXPECT_FALSE(InstanceContainer::Get(typeid(Config)).IsSet());
  EXPECT_FALSE(InstanceContainer::HasEntry(config)) << "unbound everywhere by the lookup";

  auto* fresh = platform::DataAsset::CreateInstance<Config>();
  InstanceContainer::Bind(fresh);
  EXPECT_EQ(InstanceContainer::Get<Config>(), fresh);
  platform::Object::DestroyImmediate(fresh);
  InstanceContainer::Bind(fresh);
  EXPECT_FALSE(InstanceContainer::HasEntry(fresh)) << "a destroyed object is not bound again";
}

TEST_F(InstanceContainerTest, ARunTimeAssetBoundInAStageIsGoneAfterTheStageLoad) {
  WriteStage("Empty", R"({"objects": []})");
  // Made at run time and not loaded from a resource, so the stage change destroys it while it is
  // still bound.
  auto* config = platform::DataAsset::CreateInstance<Config>();
  InstanceContainer::Bind(config);
  platform::Stages::Current().Load("Empty");
  EXPECT_EQ(InstanceContainer::Get<Config>(), nullptr);
}

TEST_F(InstanceContainerTest, ANewEngineStartsWithEmptyMaps) {
  InstanceContainer::Bind(a);
  RestartEngine();
  // The fixture still owns a, so the null result comes from the cleared maps and not from the
  // object having died.
  EXPECT_EQ(InstanceContainer::Get<Service>(), nullptr);
}

}  // namespace
