// TransformUtil and its extension forms: coordinates, resets, parents,
// children and layers.
#include "libs/core/transform_util.h"
#include "support/engine_fixture.h"

using Brenn::Core::TransformExtensions;
using Brenn::Core::TransformUtil;
using platform::SceneObject;
using platform::Transform;
using platform::Vector3;

namespace {

class TransformUtilTest : public testing_support::EngineTest {
 protected:
  TransformUtilTest() { Engine(); }
  static Transform* Make(const char* name, Transform* parent = nullptr) {
    Transform* t = SceneObject::Create(name)->GetTransform();
    if (parent != nullptr) t->SetParent(parent, false);
    return t;
  }
};

TEST_F(TransformUtilTest, OneCoordinateChangesAndTheOthersStay) {
  Transform* parent = Make("parent");
  parent->SetPosition({0, 10, 0});
  Transform* t = Make("t", parent);
  t->SetPosition({1, 1, 1});
  TransformUtil::AddPosY(t, 2);
  EXPECT_EQ(t->Position(), (Vector3{1, 3, 1}));
  TransformExtensions::AddPosZ(*t, 1);
  EXPECT_EQ(t->Position(), (Vector3{1, 3, 2}));
  TransformExtensions::AddLocalPosZ(*t, 1);
  EXPECT_EQ(t->LocalPosition(), (Vector3{1, -7, 3}));
  TransformUtil::SetPosX(t, 5);
  TransformUtil::SetLocalPosY(t, 0);
  EXPECT_EQ(t->Position(), (Vector3{5, 10, 3}));
}

TEST_F(TransformUtilTest, ResetAndReparentFollowThePlacementRule) {
  Transform* parent = Make("parent");
  parent->SetPosition({10, 0, 0});
  Transform* t = Make("t");
  t->SetPosition({1, 2, 3});
  t->SetLocalScale({2, 2, 2});
  TransformUtil::SetParent(t, parent, TransformUtil::StayOption::World);
  EXPECT_EQ(t->Position(), (Vector3{1, 2, 3}));
  TransformUtil::SetParent(t, nullptr);
  EXPECT_EQ(t->Position(), (Vector3{-9, 2, 3})) << "Local keeps the local values";
  TransformUtil::SetParent(t, parent, static_cast<TransformUtil::StayOption>(5));
  EXPECT_EQ(t->Position(), (Vector3{10, 0, 0}));
  EXPECT_EQ(t->LocalScale(), Vector3::One());
}

TEST_F(TransformUtilTest, ChildrenAreRemovedAtTheEndOfTheFrame) {
  Transform* root = Make("root");
  Make("a", root);
  Make("b", Make("c", root));
  Engine().AddFrameHook(platform::FramePhase::Tweens, [&] {
    if (root->ChildCount() == 0) return;
    TransformUtil::RemoveAllChildren(root);
    EXPECT_EQ(root->ChildCount(), 2) << "still there until the end of the frame";
  });
  Frames(1);
  EXPECT_EQ(root->ChildCount(), 0);
}

TEST_F(TransformUtilTest, LayersReachEveryDescendantAndTheRootOnlyWhenAsked) {
  Transform* root = Make("root");
  Transform* child = Make("child", root);
  Transform* grandchild = Make("grandchild", child);
  TransformUtil::SetChildLayer(root, 5);
  EXPECT_EQ(root->GetSceneObject()->Layer(), 0);
  EXPECT_EQ(child->GetSceneObject()->Layer(), 5);
  EXPECT_EQ(grandchild->GetSceneObject()->Layer(), 5);
  TransformExtensions::SetSelfAndChildLayer(*root, 3);
  EXPECT_EQ(root->GetSceneObject()->Layer(), 3);
  EXPECT_EQ(grandchild->GetSceneObject()->Layer(), 3);
}

TEST_F(TransformUtilTest, AMissingTransformIsLoggedAndNothingHappens) {
  platform::Log::SetConsoleEnabled(false);
  TransformUtil::AddPosX(nullptr, 1);
  TransformUtil::Reset(nullptr);
  platform::Log::SetConsoleEnabled(true);
  EXPECT_EQ(log_.Messages(platform::LogLevel::Error),
            (std::vector<std::string>{"TransformUtil->AddPosX: [trans] is missing",
                                      "TransformUtil->Reset: [trans] is missing"}));
}

}  // namespace
