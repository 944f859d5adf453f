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
    // The parent is set only when one is given; otherwise the object stays at the top level.
    if (parent != nullptr) t->SetParent(parent, false);
    return t;
  }
};

TEST_F(TransformUtilTest, OneCoordinateChangesAndTheOthersStay) {
  Transform* parent = Make("parent");
  // With the parent raised by 10, a world y of 3 is a local y of -7, so mixing up the two spaces
  // shows in the numbers.
  parent->SetPosition({0, 10, 0});
  Transform* t = Make("t", parent);
  t->SetPosition({1, 1, 1});
  TransformUtil::AddPosY(t, 2);
  EXPECT_EQ(t->Position(), (Vector3{1, 3, 1}));
  TransformExtensions::AddPosZ(*t, 1);
  EXPECT_EQ(t->Position(), (Vector3{1, 3, 2}));
  TransformExtensions::AddLocalPosZ(*t, 1);
  // Local z goes from 2 to 3. Local y is 3 - 10 = -7 because the earlier steps worked in world
  // space.
  EXPECT_EQ(t->LocalPosition(), (Vector3{1, -7, 3}));
  TransformUtil::SetPosX(t, 5);
  TransformUtil::SetLocalPosY(t, 0);
  // Setting local y to 0 puts the child at the parent's height of 10; x comes from SetPosX and z
  // from the earlier additions.
  EXPECT_EQ(t->Position(), (Vector3{5, 10, 3}));
}

TEST_F(TransformUtilTest, EachCoordinateSetterWritesItsOwnAxisInItsOwnSpace) {
  // Under a parent at (100, 200, 300) scaled by 2, the child at local (1, 2, 3)
  // stands at world (102, 204, 306): a world change of 7 is a local one of 3.5.
  using Util = TransformUtil;
  using Ext = TransformExtensions;
  // Pairs the pointer form and the reference form of one operation, which must give the same local
  // result.
  struct Case {
    const char* name;
    void (*util)(Transform*, float);
    void (*extension)(Transform&, float);
    Vector3 local;  // after the operation with 7
  };
  // Setting world x to 7 gives local (7 - 100) / 2 = -46.5, and adding 7 in world space gives 1 +
  // 7 / 2 = 4.5. The local forms ignore the parent, so 1 + 7 = 8. Three different starting
  // coordinates reveal a write to the wrong axis.
  const Case cases[] = {
      {"SetPosX", Util::SetPosX, Ext::SetPosX, {-46.5f, 2, 3}},
      {"SetPosY", Util::SetPosY, Ext::SetPosY, {1, -96.5f, 3}},
      {"SetPosZ", Util::SetPosZ, Ext::SetPosZ, {1, 2, -146.5f}},
      {"SetLocalPosX", Util::SetLocalPosX, Ext::SetLocalPosX, {7, 2, 3}},
      {"SetLocalPosY", Util::SetLocalPosY, Ext::SetLocalPosY, {1, 7, 3}},
      {"SetLocalPosZ", Util::SetLocalPosZ, Ext::SetLocalPosZ, {1, 2, 7}},
      {"AddPosX", Util::AddPosX, Ext::AddPosX, {4.5f, 2, 3}},
      {"AddPosY", Util::AddPosY, Ext::AddPosY, {1, 5.5f, 3}},
      {"AddPosZ", Util::AddPosZ, Ext::AddPosZ, {1, 2, 6.5f}},
      {"AddLocalPosX", Util::AddLocalPosX, Ext::AddLocalPosX, {8, 2, 3}},
      {"AddLocalPosY", Util::AddLocalPosY, Ext::AddLocalPosY, {1, 9, 3}},
      {"AddLocalPosZ", Util::AddLocalPosZ, Ext::AddLocalPosZ, {1, 2, 10}},
  };
  Transform* parent = Make("parent");
  parent->SetPosition({100, 200, 300});
  parent->SetLocalScale({2, 2, 2});
  Transform* t = Make("t", parent);
  for (const Case& c : cases) {
    for (const bool extension : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (extension ? " (extension form)" : ""));
      // Restores the start before each call; otherwise the additions would build on the previous
      // case.
      t->SetLocalPosition({1, 2, 3});
      if (extension) {
        c.extension(*t, 7);
      } else {
        c.util(t, 7);
      }
      // These halves are exact in a float, so the comparison needs no tolerance.
      EXPECT_EQ(t->LocalPosition(), c.local);
    }
  }
}

TEST_F(TransformUtilTest, ResetAndReparentFollowThePlacementRule) {
  Transform* parent = Make("parent");
  parent->SetPosition({10, 0, 0});
  Transform* t = Make("t");
  t->SetPosition({1, 2, 3});
  t->SetLocalScale({2, 2, 2});
  // The world position stays, so the local one becomes (1 - 10, 2, 3) = (-9, 2, 3).
  TransformUtil::SetParent(t, parent, TransformUtil::StayOption::World);
  EXPECT_EQ(t->Position(), (Vector3{1, 2, 3}));
  // With no option given the local values are kept, and without a parent (-9, 2, 3) becomes the
  // world position.
  TransformUtil::SetParent(t, nullptr);
  EXPECT_EQ(t->Position(), (Vector3{-9, 2, 3})) << "Local keeps the local values";
  // A value outside the enum acts like a reset: the child moves onto the parent, and its scale of
  // 2 goes back to 1.
  TransformUtil::SetParent(t, parent, static_cast<TransformUtil::StayOption>(5));
  EXPECT_EQ(t->Position(), (Vector3{10, 0, 0}));
  EXPECT_EQ(t->LocalScale(), Vector3::One());
}

TEST_F(TransformUtilTest, ResetClearsTheLocalPositionRotationAndScaleInBothForms) {
  Transform* parent = Make("parent");
  parent->SetPosition({5, 5, 5});
  // With a turned parent, the local and the world rotation differ. Clearing the world rotation
  // instead would leave a local turn and fail the check for identity.
  parent->SetLocalEulerAngles({0, 90, 0});
  Transform* t = Make("t", parent);
  for (const bool extension : {false, true}) {
    SCOPED_TRACE(extension ? "extension form" : "TransformUtil");
    // Set again for each form, so the second pass does not start from values the first has already
    // cleared.
    t->SetLocalPosition({1, 2, 3});
    t->SetLocalEulerAngles({10, 20, 30});
    t->SetLocalScale({3, 3, 3});
    if (extension) {
      TransformExtensions::Reset(*t);
    } else {
      TransformUtil::Reset(t);
    }
    EXPECT_EQ(t->LocalPosition(), Vector3::Zero());
    EXPECT_EQ(t->LocalRotation(), platform::Quaternion::Identity());
    EXPECT_EQ(t->LocalScale(), Vector3::One());
    EXPECT_EQ(t->Position(), (Vector3{5, 5, 5})) << "local values: the parent's placement stays";
  }
}

TEST_F(TransformUtilTest, ChildrenAreRemovedAtTheEndOfTheFrame) {
  Transform* root = Make("root");
  Make("a", root);
  // The inner call makes "c" under the root and "b" goes under "c", so the root has two direct
  // children, not three.
  Make("b", Make("c", root));
  Engine().AddFrameHook(platform::FramePhase::Tweens, [&] {
    // The hook may run again in a later frame, when there is nothing left to remove and the count
    // of 2 would no longer hold.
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
  // The grandchild shows that the change goes down more than one level, while the root keeps its
  // layer 0.
  TransformUtil::SetChildLayer(root, 5);
  EXPECT_EQ(root->GetSceneObject()->Layer(), 0);
  EXPECT_EQ(child->GetSceneObject()->Layer(), 5);
  EXPECT_EQ(grandchild->GetSceneObject()->Layer(), 5);
  // The other variant includes the root. All three objects had different or older layers before,
  // so a skipped one would show.
  TransformExtensions::SetSelfAndChildLayer(*root, 3);
  EXPECT_EQ(root->GetSceneObject()->Layer(), 3);
  EXPECT_EQ(grandchild->GetSceneObject()->Layer(), 3);
}

TEST_F(TransformUtilTest, AMissingTransformIsLoggedAndNothingHappens) {
  platform::Log::SetConsoleEnabled(false);
  // A null transform is reported and the call returns without effect. Each message names the
  // method that was called, and the log keeps them in call order.
  TransformUtil::AddPosX(nullptr, 1);
  TransformUtil::Reset(nullptr);
  platform::Log::SetConsoleEnabled(true);
  EXPECT_EQ(log_.Messages(platform::LogLevel::Error),
            (std::vector<std::string>{"TransformUtil->AddPosX: [trans] is missing",
                                      "TransformUtil->Reset: [trans] is missing"}));
}

}  // namespace
