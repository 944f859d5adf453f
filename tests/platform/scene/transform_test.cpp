// Transform change stamps: every way a world placement can change counts as
// a move of the transform and of everything under it; reordering siblings
// does not.
#include "support/engine_fixture.h"

#include "platform/scene/scene.h"

#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

// One test takes a stamp, applies one change to a small hierarchy and asks parent and child
// whether they moved since that stamp. The fixture builds the hierarchy, with child under parent
// and other beside them. All cases run on the same three transforms, so each change lands on what
// the earlier ones left behind. The resulting positions are not checked, just whether a move was
// counted.
class TransformTest : public testing_support::EngineTest {
 public:
  TransformTest() {
    Engine();
    parent = SceneObject::Create("Parent")->GetTransform();
    child = SceneObject::Create("Child")->GetTransform();
    child->SetParent(parent);
    other = SceneObject::Create("Other")->GetTransform();
  }
  // Public because the cases reach these through a TransformTest reference, which protected
  // members would not allow from the test's derived class.
  Transform* parent = nullptr;
  Transform* child = nullptr;
  Transform* other = nullptr;
};

TEST_F(TransformTest, EveryChangeOfAPlacementMovesTheTransformAndItsChildren) {
  struct Case {
    std::string change;
    std::function<void(TransformTest&)> apply;
    // The child needs no such field: it moves in all cases but the sibling order.
    bool parentMoves;
  };
  const std::vector<Case> cases = {
      {"local position",
       [](TransformTest& t) {
         t.parent->SetLocalPosition({1, 2, 3});
       },
       true},
      {"local rotation",
       [](TransformTest& t) {
         t.parent->SetLocalRotation(Quaternion::Euler({0, 30, 0}));
       },
       true},
      {"local Euler angles",
       [](TransformTest& t) {
         t.parent->SetLocalEulerAngles({10, 0, 0});
       },
       true},
      {"local scale",
       [](TransformTest& t) {
         t.parent->SetLocalScale({2, 2, 2});
       },
       true},
      {"world position",
       [](TransformTest& t) {
         t.parent->SetPosition({4, 0, 0});
       },
       true},
      {"world rotation",
       [](TransformTest& t) {
         t.parent->Rotate({0, 15, 0}, Space::World);
       },
       true},
      {"translation",
       [](TransformTest& t) {
         t.parent->Translate({0, 1, 0});
       },
       true},
      {"a new parent of the parent", [](TransformTest& t) { t.parent->SetParent(t.other); }, true},
      {"the child's own new parent", [](TransformTest& t) { t.child->SetParent(t.other, false); }, false},
      {"the sibling order", [](TransformTest& t) { t.other->SetSiblingIndex(0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Taken anew for each case, so a move made by an earlier case cannot count for this one.
    const auto stamp = Transform::ChangeStamp();
    c.apply(*this);
    EXPECT_EQ(parent->MovedSince(stamp), c.parentMoves);
    EXPECT_EQ(child->MovedSince(stamp), c.change != "the sibling order");
    // The parent may have moved a moment ago, but a move made before a stamp was taken is not a
    // move since that stamp.
    EXPECT_FALSE(parent->MovedSince(Transform::ChangeStamp())) << "nothing since the newest stamp";
  }
}

}  // namespace
