// Cloning scene objects and templates, and the type registry's names and
// operations by name.
#include "support/engine_fixture.h"

#include "platform/scene/clone.h"
#include "platform/scene/data_asset.h"
#include "platform/scene/json_fields.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {

// Counts Awake calls over all Linker objects. It outlives a single test, so the fixture zeroes it,
// and a test that wakes something during its setup zeroes it once more before the step it
// measures.
int wakes = 0;

class Linker : public Behaviour {
  LIPSTICK_OBJECT(Linker, Behaviour)

 public:
  Ref<Transform> inside;
  Ref<SceneObject> outside;
  int count = 0;
  // This and value are left out of Transfer. They are written through the registered operations
  // alone.
  std::string last;
  float value = 0;

  // The names given here are also the JSON keys: a template with "count": 9 ends up in count
  // through this method.
  void Transfer(FieldTransfer& t) override {
    Super::Transfer(t);
    t.Field("inside", inside);
    t.Field("outside", outside);
    t.Field("count", count);
  }
  void Awake() override { ++wakes; }
  void Bump() { ++count; }
  void SetCount(int n) { count = n; }
  void SetValue(float v) { value = v; }
  void SetLast(const std::string& s) { last = s; }
};
// The strings are what InvokeOperation looks up, so renaming a method here leaves callers by name
// working as long as its string stays.
LIPSTICK_REGISTER(Linker, "Tests.Deep.Linker", [](auto& t) {
  t.Op("Bump", &Linker::Bump);
  t.Op("SetCount", &Linker::SetCount);
  t.Op("SetValue", &Linker::SetValue);
  t.Op("SetLast", &Linker::SetLast);
});

class Settings : public DataAsset {
  LIPSTICK_OBJECT(Settings, DataAsset)

 public:
  int volume = 7;
  std::string title = "default";
  void Transfer(FieldTransfer& t) override {
    t.Field("volume", volume);
    t.Field("title", title);
  }
};
LIPSTICK_REGISTER(Settings, "Tests.Settings");

class CloneTest : public testing_support::EngineTest {
 protected:
  CloneTest() {
    wakes = 0;
    // Registers both types by name with the engine, so that JSON files and Types().Find can reach
    // them. The module is added before the Engine() call below.
    AddTestModule([](platform::Engine& e) { e.Types().Add<Linker, Settings>(); });
    Engine();
  }
};

TEST_F(CloneTest, ACloneCopiesComponentsAndChildrenAndRemapsInnerReferences) {
  SceneObject* elsewhere = SceneObject::Create("elsewhere");
  SceneObject* root = SceneObject::Create("root");
  SceneObject* child = SceneObject::Create("child");
  child->GetTransform()->SetParent(root->GetTransform());
  child->GetTransform()->SetLocalPosition({1, 2, 3});
  auto* linker = root->AddComponent<Linker>();
  linker->inside = child->GetTransform();
  linker->outside = elsewhere;
  linker->count = 4;
  // AddComponent above has already woken the original, which left the counter at 1. Without this
  // reset the check below would see 2.
  wakes = 0;

  SceneObject* copy = Instantiate(root);
  EXPECT_EQ(wakes, 1) << "the clone wakes inside Instantiate";
  auto* copied = copy->GetComponent<Linker>();
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copy->GetTransform()->ChildCount(), 1);
  Transform* copiedChild = copy->GetTransform()->GetChild(0);
  // The original pointed at its own child, so the copy has to point at the copied child. A plain
  // copy of the pointer would still lead into the original hierarchy.
  EXPECT_EQ(copied->inside.Get(), copiedChild) << "points into the clone";
  EXPECT_EQ(copied->outside.Get(), elsewhere) << "outside references are kept";
  EXPECT_EQ(copied->count, 4);
  EXPECT_EQ(copiedChild->LocalPosition(), (Vector3{1, 2, 3}));
  EXPECT_NE(copiedChild, child->GetTransform());
}

TEST_F(CloneTest, CloningUnderAParentKeepsLocalOrWorldPlacement) {
  SceneObject* original = SceneObject::Create("original");
  original->GetTransform()->SetPosition({5, 0, 0});
  SceneObject* parent = SceneObject::Create("parent");
  parent->GetTransform()->SetPosition({0, 10, 0});

  // With false the local position (5, 0, 0) is kept and the parent's (0, 10, 0) is added to it,
  // giving (5, 10, 0) in the world. With true the world position stays (5, 0, 0), whatever the
  // parent's offset.
  SceneObject* local = Instantiate(original, parent->GetTransform(), false);
  EXPECT_EQ(local->GetTransform()->Position(), (Vector3{5, 10, 0}));
  SceneObject* world = Instantiate(original, parent->GetTransform(), true);
  EXPECT_EQ(world->GetTransform()->Position(), (Vector3{5, 0, 0}));
  EXPECT_EQ(world->GetTransform()->Parent(), parent->GetTransform());
}

TEST_F(CloneTest, ObjectTemplatesLoadFromTheResourceFolderAndCloneIntoTheStage) {
  // Load is given the path without ".template.json". The component is named by its simple name,
  // where the full "Tests.Deep.Linker" would serve as well.
  WriteResource("props/lamp.template.json",
                R"({"objects": [{"name": "Lamp", "components": [{"type": "Linker", "count": 9}]}]})");
  auto* lamp = Resources::Current().Load<SceneObject>("props/lamp");
  ASSERT_NE(lamp, nullptr);
  // A loaded template is a real object with its components, yet it stays out of the stage: it does
  // not wake and Find does not see it. Only the clone placed by Instantiate does both.
  EXPECT_FALSE(lamp->InStage());
  EXPECT_EQ(wakes, 0) << "templates do not wake";
  EXPECT_EQ(SceneObject::Find("Lamp"), nullptr);
  EXPECT_EQ(Resources::Current().Load<SceneObject>("props/lamp"), lamp) << "cached";

  SceneObject* placed = Instantiate(lamp);
  EXPECT_TRUE(placed->InStage());
  EXPECT_EQ(wakes, 1);
  EXPECT_EQ(placed->GetComponent<Linker>()->count, 9);
  // A path with no file behind it yields null instead of throwing, so callers have to check the
  // result.
  EXPECT_EQ(Resources::Current().Load<SceneObject>("props/missing"), nullptr);
}

TEST_F(CloneTest, ATemplateClonedWithItsWorldPlacementKeepsItUnderAParent) {
  WriteResource("props/post.template.json",
                R"({"objects": [{"name": "Post", "position": [1, 2, 3], "rotation": [0, 90, 0]}]})");
  auto* post = Resources::Current().Load<SceneObject>("props/post");
  ASSERT_NE(post, nullptr);
  SceneObject* parent = SceneObject::Create("parent");
  parent->GetTransform()->SetPosition({10, 0, 0});

  Transform* world = Instantiate(post, parent->GetTransform(), true)->GetTransform();
  EXPECT_EQ(world->Parent(), parent->GetTransform());
  EXPECT_EQ(world->Position(), (Vector3{1, 2, 3}));
  // The parent sits at (10, 0, 0), so keeping the world position (1, 2, 3) needs a local x of 1 -
  // 10 = -9.
  EXPECT_EQ(world->LocalPosition(), (Vector3{-9, 2, 3}));
  // Compares the angle between the rotations, with a small tolerance, because converting through
  // the parent may round the components.
  EXPECT_LT(Quaternion::Angle(world->Rotation(), Quaternion::Euler(0, 90, 0)), 1e-3f);
  // Here the template's position counts as local, so the parent's 10 is added to x: 1 + 10 = 11.
  Transform* local = Instantiate(post, parent->GetTransform(), false)->GetTransform();
  EXPECT_EQ(local->Position(), (Vector3{11, 2, 3}));
}

TEST_F(CloneTest, DataAssetsLoadFromJsonOrStartWithDefaultsAndCloneIndependently) {
  // The title is missing on purpose: a field absent from the file keeps the value its member
  // initializer gave it.
  WriteResource("config/game.asset.json", R"({"type": "Tests.Settings", "volume": 3})");
  auto* loaded = Resources::Current().Load<Settings>("config/game");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->volume, 3);
  EXPECT_EQ(loaded->title, "default");
  EXPECT_TRUE(loaded->SurvivesStageLoads());

  auto* fresh = DataAsset::CreateInstance<Settings>();
  EXPECT_EQ(fresh->volume, 7);
  // Writing 11 into the copy and then reading 3 from the loaded asset shows that the two share no
  // state.
  auto* copy = static_cast<Settings*>(InstantiateAsset(loaded));
  copy->volume = 11;
  EXPECT_EQ(loaded->volume, 3);
  EXPECT_EQ(copy->volume, 11);
}

TEST_F(CloneTest, TypesAreKnownBySimpleAndFullNames) {
  const TypeInfo* bySimple = Engine().Types().Find("Linker");
  const TypeInfo* byFull = Engine().Types().Find("Tests.Deep.Linker");
  ASSERT_NE(bySimple, nullptr);
  // Compares the pointers: both names must lead to the same TypeInfo, not to two equal ones.
  EXPECT_EQ(bySimple, byFull);
  EXPECT_EQ(bySimple->simpleName, "Linker");
  EXPECT_EQ(bySimple->fullName, "Tests.Deep.Linker");
  EXPECT_TRUE(bySimple->IsA(Behaviour::StaticType()));
  EXPECT_NE(bySimple->FindOperation("Bump"), nullptr);
}

// Has no LIPSTICK_OBJECT and so no type information of its own, which is why the base link of a
// derived class has to skip it.
template <typename A, typename B>
class GenericMiddle : public Behaviour {};
class OnGenericBase : public GenericMiddle<int, float> {
  // The comma in the template arguments splits the base into two macro arguments, so
  // LIPSTICK_OBJECT must accept a variable number of them.
  LIPSTICK_OBJECT(OnGenericBase, GenericMiddle<int, float>)
};
LIPSTICK_REGISTER(OnGenericBase, "Tests.OnGenericBase");

TEST_F(CloneTest, AClassOnAGenericBaseIsRegisteredUnderItsNearestRegisteredAncestor) {
  EXPECT_EQ(OnGenericBase::StaticType().base, &Behaviour::StaticType());
  EXPECT_NE(SceneObject::Create("holder")->AddComponent<OnGenericBase>(), nullptr);
}

TEST(JsonFields, AReaderTellsWhetherAFieldIsThere) {
  const auto file = nlohmann::json::parse(R"({"name": "", "list": [1]})");
  JsonFieldReader reader(file, "",
                         [](const nlohmann::json&, const TypeInfo&, const std::string&) -> Object* { return nullptr; });
  // The value is an empty string, so this checks presence and not content.
  EXPECT_TRUE(reader.Has("name"));
  EXPECT_FALSE(reader.Has("title"));
  size_t count = 0;
  ASSERT_TRUE(reader.BeginList("list", count));
  // Inside a list the empty name stands for the current element. Reading it moves on to the next,
  // so after the single element of [1] Has turns false.
  EXPECT_TRUE(reader.Has(""));
  int element = 0;
  reader.Value("", element);
  EXPECT_FALSE(reader.Has("")) << "past the last element";
  reader.EndList();
  // A writer has nothing to look up, and answers yes even for a name it was never given.
  EXPECT_TRUE(JsonFieldWriter().Has("anything"));
}

TEST_F(CloneTest, OperationsAreCalledByNameWithTheirArgument) {
  auto* linker = SceneObject::Create("l")->AddComponent<Linker>();
  EXPECT_TRUE(InvokeOperation(*linker, "Bump"));
  EXPECT_EQ(linker->count, 1);
  EXPECT_TRUE(InvokeOperation(*linker, "SetCount", 42));
  EXPECT_EQ(linker->count, 42);
  EXPECT_TRUE(InvokeOperation(*linker, "SetValue", 2));  // an int where a float goes
  EXPECT_FLOAT_EQ(linker->value, 2.0f);
  EXPECT_TRUE(InvokeOperation(*linker, "SetLast", std::string("hi")));
  EXPECT_EQ(linker->last, "hi");
  // The next two calls fail by design, one for an argument of the wrong type and one for an
  // unknown name. Only the console is silenced: log_ still receives both errors, hence the count
  // of 2.
  Log::SetConsoleEnabled(false);
  EXPECT_FALSE(InvokeOperation(*linker, "SetCount", std::string("x")));
  EXPECT_FALSE(InvokeOperation(*linker, "Nothing"));
  Log::SetConsoleEnabled(true);
  EXPECT_EQ(log_.Count(LogLevel::Error), 2u);
}

}  // namespace
