// The older component, parent and clone helpers: the placement rule's reset,
// get-or-add on the object and in its children, clones of templates by
// reference or path, and the asset copy.
#include "libs/services/legacy/load_tool.h"
#include "libs/services/legacy/tool_unit.h"
#include "libs/services/legacy/transform_extensions.h"

#include "support/engine_fixture.h"

#include "platform/render/material.h"
#include "platform/scene/data_asset.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace platform;

namespace {

// Has no behaviour of its own; the tests only look for it, add it or remove it.
class Marker : public Behaviour {
  LIPSTICK_OBJECT(Marker, Behaviour)
};
LIPSTICK_REGISTER(Marker, "Tests.Services.Marker");

// Runs a callback in its frame tick, where destruction is deferred.
class DuringFrame : public Behaviour {
  LIPSTICK_OBJECT(DuringFrame, Behaviour)

 public:
  std::function<void()> tick;
  void Update() override {
    // The callback is taken out of the field before it is called, so it runs once however many
    // frames follow.
    if (tick) std::exchange(tick, nullptr)();
  }
};
LIPSTICK_REGISTER(DuringFrame, "Tests.Services.DuringFrame");

// The pure virtual method makes it impossible to create, so a request to add it has to fail.
class AbstractPart : public Behaviour {
  LIPSTICK_OBJECT(AbstractPart, Behaviour)

 public:
  virtual void Shape() = 0;
};
LIPSTICK_REGISTER(AbstractPart, "Tests.Services.AbstractPart");

using Stay = LoadTool::TransStayOption;

// Gives each test a moved and scaled parent and two templates, one with components and one
// without.
class LoadToolTest : public testing_support::EngineTest {
 protected:
  LoadToolTest() {
    // The module is added before the first Engine() call, so the types are in place by the time a
    // template names them.
    AddTestModule([](platform::Engine& e) { e.Types().Add<Marker, DuringFrame, AbstractPart>(); });
    // Box carries a Marker on its root and another on its inactive child Lid, so a test can tell
    // which one a search returned. Its placement differs from the default in position, rotation
    // and scale, which makes a reset visible.
    WriteResource("props/box.template.json", R"({"objects": [{"name": "Box", "position": [1, 2, 3],
        "rotation": [0, 90, 0], "scale": [2, 2, 2], "components": [{"type": "Tests.Services.Marker"}],
        "children": [{"name": "Lid", "active": false, "components": [{"type": "Tests.Services.Marker"}]}]}]})");
    // Has no components, for the calls where a clone lacks the wanted one.
    WriteResource("props/plain.template.json", R"({"objects": [{"name": "Plain"}]})");
    Engine();
    parent = SceneObject::Create("parent")->GetTransform();
    // With an offset of 10 and a scale of 2, local and world values differ: local x 1 lies at
    // world x 10 + 2 * 1 = 12.
    parent->SetPosition({10, 0, 0});
    parent->SetLocalScale({2, 2, 2});
  }

  // Position, rotation and scale can each show a reset; the rotation and scale are never at their
  // defaults.
  static SceneObject* Placed(Vector3 position) {
    SceneObject* object = SceneObject::Create("placed");
    object->GetTransform()->SetPosition(position);
    object->GetTransform()->SetLocalEulerAngles({0, 45, 0});
    object->GetTransform()->SetLocalScale({3, 3, 3});
    return object;
  }

  Transform* parent = nullptr;
};

// Compares each axis with a small tolerance, because values that pass through a parent's scale and
// offset may be rounded.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(LoadToolTest, SetParentKeepsLocalOrWorldValuesOrResetsThemByDefault) {
  SceneObject* reset = Placed({1, 0, 0});
  // Without an option the object ends up exactly on its parent, with all three local values at
  // their defaults.
  LoadTool::SetParent(reset, parent);
  EXPECT_EQ(reset->GetTransform()->Parent(), parent);
  ExpectNear(reset->GetTransform()->LocalPosition(), Vector3::Zero());
  ExpectNear(reset->GetTransform()->LocalScale(), Vector3::One());
  EXPECT_EQ(reset->GetTransform()->LocalRotation(), Quaternion::Identity());

  SceneObject* local = Placed({1, 0, 0});
  LoadTool::SetParent(local, parent, Stay::Local);
  ExpectNear(local->GetTransform()->LocalPosition(), {1, 0, 0});
  // The local x of 1 is kept, so the object moves in the world to 10 + 2 * 1 = 12.
  ExpectNear(local->GetTransform()->Position(), {12, 0, 0});

  SceneObject* world = Placed({1, 0, 0});
  LoadTool::SetParent(world->GetTransform(), parent, Stay::World);
  // To stay at world x 1 the local x must become (1 - 10) / 2 = -4.5, and to keep the scale of 3
  // the local scale must become 1.5.
  ExpectNear(world->GetTransform()->Position(), {1, 0, 0});
  ExpectNear(world->GetTransform()->LossyScale(), {3, 3, 3});

  SceneObject* odd = Placed({1, 0, 0});
  LoadTool::SetParent(odd, nullptr, static_cast<Stay>(7));  // any other value resets too
  ExpectNear(odd->GetTransform()->LocalPosition(), Vector3::Zero());
  // There is nothing to compare afterwards; the call passes by returning. The cast picks the
  // overload for scene objects.
  LoadTool::SetParent(static_cast<SceneObject*>(nullptr), parent);  // nothing for a missing object
}

TEST_F(LoadToolTest, GetOrAddFindsTheFirstOrAddsToTheObjectItself) {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* child = SceneObject::Create("child");
  child->GetTransform()->SetParent(root->GetTransform());
  auto* inChild = child->AddComponent<Marker>();
  // Switched off only after it has its Marker, so the search below has something to pass over.
  child->SetActive(false);

  // The inactive child is not searched: the component is added to the root.
  auto* added = LoadTool::GetOrAddComponentInChildren<Marker>(root);
  EXPECT_NE(added, inChild);
  EXPECT_EQ(added->GetSceneObject(), root);
  EXPECT_EQ(LoadTool::GetOrAddComponent<Marker>(root), added);
  // The overload for components works on the object they belong to, so the transform leads to the
  // same Marker. The cast selects that overload.
  EXPECT_EQ(LoadTool::GetOrAddComponent<Marker>(static_cast<Component*>(added->GetTransform())), added);

  SceneObject* other = SceneObject::Create("other");
  SceneObject* below = SceneObject::Create("below");
  below->GetTransform()->SetParent(other->GetTransform());
  auto* deep = below->AddComponent<Marker>();
  below->SetActive(false);
  // The last argument includes inactive objects, so the Marker below is found and none is added.
  EXPECT_EQ(LoadTool::GetOrAddComponentInChildren(Marker::StaticType(), other, true), deep);
  EXPECT_EQ(LoadTool::GetOrAddComponent(Marker::StaticType(), below), deep);
  // Without that argument the inactive child is passed over and a second Marker is added, this
  // time to the object itself. From here on both objects have one, which the next check relies on.
  Component* own = LoadTool::GetOrAddComponentInChildren(Marker::StaticType(), other);
  EXPECT_EQ(own->GetSceneObject(), other) << "the inactive child is searched only when asked";
  EXPECT_EQ(LoadTool::GetOrAddComponentInChildren(Marker::StaticType(), other, true), own) << "the object itself first";

  // The errors are expected, so they are kept off the console; the log the test reads still
  // receives them.
  Log::SetConsoleEnabled(false);
  EXPECT_EQ(LoadTool::GetOrAddComponent(AbstractPart::StaticType(), other), nullptr);
  EXPECT_EQ(LoadTool::GetOrAddComponentInChildren(AbstractPart::StaticType(), other), nullptr);
  Log::SetConsoleEnabled(true);
  EXPECT_TRUE(
      log_.Contains(LogLevel::Error, "FerraLoad->GetOrAddComponent: component [AbstractPart] can NOT be added."));

  LoadTool::RemoveComponent<Marker>(root);
  // The removal is checked after a full frame, so the test does not depend on it taking effect at
  // once.
  Frames(1);
  EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
}

TEST_F(LoadToolTest, InstantiateClonesTemplatesByReferenceOrPath) {
  // The error count at the end must cover this test alone, without entries from starting the
  // engine.
  log_.Clear();
  // An empty path, a missing template and a null template each give null without an error in the
  // log.
  EXPECT_EQ(LoadTool::Instantiate(std::string()), nullptr);
  EXPECT_EQ(LoadTool::Instantiate("props/missing"), nullptr);
  EXPECT_EQ(LoadTool::Instantiate(static_cast<const SceneObject*>(nullptr)), nullptr);

  SceneObject* local = LoadTool::Instantiate("props/box", parent, Stay::Local);
  ASSERT_NE(local, nullptr);
  EXPECT_TRUE(local->InStage());
  EXPECT_EQ(local->GetTransform()->Parent(), parent);
  ExpectNear(local->GetTransform()->LocalPosition(), {1, 2, 3});  // the template's own placement
  ExpectNear(local->GetTransform()->LocalScale(), {2, 2, 2});

  // Returns the component on the clone instead of the object. No option is passed, so the
  // template's own position of (1, 2, 3) is reset to zero.
  Marker* marker = LoadTool::Instantiate<Marker>("props/box", parent);
  ASSERT_NE(marker, nullptr);
  ExpectNear(marker->GetTransform()->LocalPosition(), Vector3::Zero());
  // The template exists but has no Marker: this call gives null rather than adding one, unlike
  // InstantiateOrCreate.
  EXPECT_EQ(LoadTool::Instantiate<Marker>("props/plain"), nullptr);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

TEST_F(LoadToolTest, AnEmptyPathClonesNothingEvenWhereTheResourceFolderHasANamelessTemplate) {
  // "" + ".template.json" names a file of the resource folder itself.
  WriteResource(".template.json", R"({"objects": [{"name": "Nameless",
      "components": [{"type": "Tests.Services.Marker"}]}]})");
  // The nameless template does carry a Marker, so a null from the typed call cannot be put down to
  // a missing component. The child count and the search by name also rule out a clone that was
  // made and then left behind.
  EXPECT_EQ(LoadTool::Instantiate(std::string(), parent), nullptr);
  EXPECT_EQ(LoadTool::Instantiate<Marker>(std::string(), parent), nullptr);
  EXPECT_EQ(parent->ChildCount(), 0);
  EXPECT_EQ(SceneObject::Find("Nameless"), nullptr);
}

TEST_F(LoadToolTest, InstantiateOrCreateMakesAnEmptyObjectForAMissingTemplate) {
  // With no template to clone, a new object is made, placed under the parent and given the
  // component.
  Marker* made = LoadTool::InstantiateOrCreate<Marker>("props/missing", parent);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetTransform()->Parent(), parent);
  EXPECT_TRUE(made->GetSceneObject()->ActiveSelf());
  EXPECT_EQ(made->GetSceneObject()->Name(), "New Object");

  // The clone's inactive lid is searched only when asked.
  Component* lid = LoadTool::InstantiateOrCreateInChildren(Marker::StaticType(), std::string("props/plain"), nullptr,
                                                           Stay::Non, true);
  // This template has no children and no Marker, so even a search that includes inactive objects
  // finds nothing, and the component is added to the clone itself.
  EXPECT_EQ(lid->GetSceneObject()->Name(), "Plain");
  Marker* onPlain = LoadTool::InstantiateOrCreate<Marker>(std::string("props/plain"));
  EXPECT_EQ(onPlain->GetSceneObject()->Name(), "Plain");

  auto* box = Resources::Current().Load<SceneObject>("props/box");
  // The clone's root already has a Marker, so that one is returned and not the one on the lid.
  EXPECT_EQ(LoadTool::InstantiateOrCreateInChildren<Marker>(box, nullptr, Stay::Non, false)->GetSceneObject()->Name(),
            "Box");
  EXPECT_NE(LoadTool::InstantiateOrCreate(box), nullptr);
}

TEST_F(LoadToolTest, InstantiateOrCreateAssetsCopiesTheAssetOrReportsItsType) {
  WriteResource("materials/red.material.json", R"({"shader": "Unlit", "color": [1, 0, 0, 1]})");
  Material* loaded = Resources::Current().Load<Material>("materials/red");
  Material* copy = LoadTool::InstantiateOrCreateAssets<Material>("materials/red");
  ASSERT_NE(copy, nullptr);
  // The copy must be a separate object, so that changing its colour cannot alter the material that
  // Resources hands out.
  EXPECT_NE(copy, loaded);
  EXPECT_EQ(copy->GetColor(), (Color{1, 0, 0, 1}));

  Log::SetConsoleEnabled(false);
  EXPECT_EQ(LoadTool::InstantiateOrCreateAssets<Material>("materials/none"), nullptr);
  Log::SetConsoleEnabled(true);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "path is error or can not find \"Material\" target"));
}

TEST_F(LoadToolTest, ChildrenGoAtOnceOrAtTheEndOfTheFrame) {
  auto withChildren = [] {
    SceneObject* root = SceneObject::Create("root");
    for (int i = 0; i < 3; ++i) SceneObject::Create("child")->GetTransform()->SetParent(root->GetTransform());
    return root->GetTransform();
  };
  Transform* deferred = withChildren();
  Transform* immediate = withChildren();
  // A Ref can still be asked whether its object lives after the destruction; a plain pointer could
  // not be used there.
  Ref<Transform> first = immediate->GetChild(0);
  // Local x 5 under a parent that then moves to x 1 gives world x 6, the place the child must keep
  // once it is detached.
  first->SetLocalPosition({5, 0, 0});
  immediate->SetPosition({1, 0, 0});
  // No child count is negative, so these values would show that the tick never ran.
  int deferredDuringFrame = -1, immediateDuringFrame = -1;
  Vector3 detachedAt;
  // The callback captures locals by reference, which holds because Frames(1) below runs it before
  // this test returns.
  SceneObject::Create("runner")->AddComponent<DuringFrame>()->tick = [&] {
    TransformExtensions::RemoveAllChildren(deferred);
    ToolUnit::RemoveAllChildrenImmediate(immediate);
    deferredDuringFrame = deferred->ChildCount();
    immediateDuringFrame = immediate->ChildCount();
    // Detached, but its transform can still be read within the frame; the object is gone only once
    // the frame has ended.
    EXPECT_EQ(first->Parent(), nullptr);
    detachedAt = first->Position();
  };
  Frames(1);
  // Both calls ran in the same tick: the deferred one still shows its three children, the
  // immediate one none.
  EXPECT_EQ(deferredDuringFrame, 3);
  EXPECT_EQ(immediateDuringFrame, 0);
  ExpectNear(detachedAt, {6, 0, 0});  // detached keeping its world placement
  EXPECT_FALSE(first.Alive());
  EXPECT_EQ(deferred->ChildCount(), 0);
  TransformExtensions::RemoveAllChildren(nullptr);
}

TEST_F(LoadToolTest, TransformExtensionsChangeOneCoordinate) {
  Transform* t = SceneObject::Create("t")->GetTransform();
  // Keeps the local values, all zero, so the object starts at the parent's place, world x 10.
  t->SetParent(parent, false);
  TransformExtensions::Set_X(t, 4);
  // World x 4 means local x (4 - 10) / 2 = -3, which the next check sees. Mixing world and local
  // calls under this parent exposes a helper that works in the wrong space.
  ExpectNear(t->Position(), {4, 0, 0});
  TransformExtensions::SetLocal_Y(t, 1);
  ExpectNear(t->LocalPosition(), {-3, 1, 0});
  TransformExtensions::Add_Z(t, 2);
  ExpectNear(t->Position(), {4, 2, 2});
  TransformExtensions::AddLocal(t, {1, 1, 1});
  ExpectNear(t->LocalPosition(), {-2, 2, 2});
  TransformExtensions::Add(t, {0, -4, 0});
  // The local position (-2, 2, 2) lies at world (10 - 4, 4, 4) = (6, 4, 4), and taking 4 from y
  // leaves (6, 0, 4).
  ExpectNear(t->Position(), {6, 0, 4});
  TransformExtensions::Set_Y(t, 9);
  TransformExtensions::Set_Z(t, 8);
  ExpectNear(t->Position(), {6, 9, 8});
  TransformExtensions::SetLocal_X(t, 0);
  TransformExtensions::SetLocal_Z(t, 0);
  TransformExtensions::AddLocal_X(t, 1);
  TransformExtensions::AddLocal_Y(t, 0.5f);
  TransformExtensions::AddLocal_Z(t, 1);
  TransformExtensions::Add_X(t, 1);
  TransformExtensions::Add_Y(t, 1);
  // World y 9 was local y 4.5, the local step of 0.5 makes it 5, and the world step of 1 adds 1 /
  // 2, giving 5.5. In the same way x goes from 0 to 1 to 1.5, while z has just its local step of
  // 1.
  ExpectNear(t->LocalPosition(), {1.5f, 5.5f, 1});
}

}  // namespace
