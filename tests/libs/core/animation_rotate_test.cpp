// AnimationUtil's states and poses, and TransformRotate's spin.
#include "libs/core/animation_util.h"
#include "libs/core/transform_rotate.h"
#include "support/engine_fixture.h"

#include "platform/scene/resources.h"
#include "platform/scene/time.h"

using Brenn::Core::AnimationExtensions;
using Brenn::Core::AnimationUtil;
using Brenn::Core::TransformRotate;
using platform::Quaternion;
using platform::SceneObject;
using platform::Vector3;

namespace {

// Rises 1 unit a second for 2 seconds: normalised time and seconds differ.
const char* kRise =
    R"({"length": 2, "curves": [{"property": "localPosition.y", "keys": [[0, 0, 1, 1], [2, 2, 1, 1]]}]})";
// The file has no transitions, so nothing leads from idle to lift by itself; a test reaches lift
// only by sampling it.
const char* kLift = R"({"parameters": [], "layers": [{"states": [
  {"name": "idle", "length": 1, "loop": true},
  {"name": "lift", "clip": {"resource": "anim/rise"}}]}]})";

// The clip and the controller are written before the engine is made. Each test then adds the
// component it needs, Animation or Animator, to the same bare object.
class AnimationUtilTest : public testing_support::EngineTest {
 protected:
  AnimationUtilTest() {
    WriteResource("anim/rise.anim.json", kRise);
    WriteResource("anim/lift.controller.json", kLift);
    Engine();
    object = SceneObject::Create("animated");
  }
  platform::AnimationClip* Rise() { return platform::Resources::Current().Load<platform::AnimationClip>("anim/rise"); }
  SceneObject* object = nullptr;
};

TEST_F(AnimationUtilTest, TheStateOfTheDefaultOrANamedClip) {
  auto* anim = object->AddComponent<platform::Animation>();
  // Without this the clip could start by itself and move the object, and the poses would no longer
  // come from sampling alone.
  anim->SetPlayAutomatically(false);
  anim->SetClip(Rise());
  // With no name given, the lookup falls back on the component's own clip. An unknown name gives
  // null, so callers have to check the result.
  EXPECT_EQ(AnimationUtil::GetAnimState(anim), anim->GetState("rise"));
  EXPECT_EQ(AnimationExtensions::GetAnimState(*anim, "rise"), anim->GetState("rise"));
  EXPECT_EQ(AnimationUtil::GetAnimState(anim, "missing"), nullptr);
}

TEST_F(AnimationUtilTest, SamplingALegacyClipPosesAtOnceAndLeavesTheStateStill) {
  auto* anim = object->AddComponent<platform::Animation>();
  anim->SetPlayAutomatically(false);
  anim->SetClip(Rise());
  // The last argument makes the time normalised: 0.25 of 2 s is 0.5 s, and at 1 unit a second y is
  // 0.5.
  AnimationUtil::Sample(anim, 0.25f, "", true);
  EXPECT_NEAR(object->GetTransform()->LocalPosition().y, 0.5f, 1e-4f) << "a quarter of the clip";
  // Without the flag the time is in seconds, so 1.5 gives y = 1.5. Read as normalised it would lie
  // past the end of the clip.
  AnimationExtensions::Sample(*anim, 1.5f, "rise");
  EXPECT_NEAR(object->GetTransform()->LocalPosition().y, 1.5f, 1e-4f) << "seconds";
  EXPECT_FALSE(anim->GetState("rise")->Enabled());
  Frames(3);
  EXPECT_NEAR(object->GetTransform()->LocalPosition().y, 1.5f, 1e-4f) << "disabled again: it does not advance";
  AnimationUtil::Sample(anim, 0.5f, "none");  // no such clip: nothing happens
  EXPECT_NEAR(object->GetTransform()->LocalPosition().y, 1.5f, 1e-4f);
}

TEST_F(AnimationUtilTest, SamplingAnAnimatorPosesTheMiddleOfAStateAtOnce) {
  auto* animator = object->AddComponent<platform::Animator>();
  animator->SetRuntimeAnimatorController(
      platform::Resources::Current().Load<platform::AnimatorController>("anim/lift"));
  // Half of the 2 s clip is 1 s, so y is 1. No frame is run in this test, so the state change and
  // the pose both have to happen inside the call.
  AnimationUtil::Sample(animator, 0.5f, "lift", true);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("lift"));
  EXPECT_NEAR(object->GetTransform()->LocalPosition().y, 1.0f, 1e-4f)
      << "the middle, without waiting for the next frame";
  // Seconds and normalised time give different poses here, 0.25 and 0.5, so the check tells the
  // two apart.
  AnimationExtensions::Sample(*animator, 0.25f, "lift");
  EXPECT_NEAR(object->GetTransform()->LocalPosition().y, 0.25f, 1e-4f) << "seconds";
}

class TransformRotateTest : public testing_support::EngineTest {
 protected:
  TransformRotateTest() { Engine(); }
  // Reduces the difference between two rotations to one angle in degrees, so the tolerances below
  // are angles too.
  static float AngleTo(const platform::Transform* t, Quaternion expected) {
    return Quaternion::Angle(t->Rotation(), expected);
  }
};

TEST_F(TransformRotateTest, ByDefaultItSpinsAboutTheWorldYAxisAtTenDegreesASecond) {
  // No field is set, so the axis, the space and the speed are the component's defaults.
  auto* rotate = SceneObject::Create("spinner")->AddComponent<TransformRotate>();
  Frames(60);  // a second: it starts and ticks in its first frame
  EXPECT_LT(AngleTo(rotate->GetTransform(), Quaternion::Euler(0, 10, 0)), 1e-2f);
  platform::Time::SetTimeScale(0);
  // Half a second of frames would add 5 degrees if the component used unscaled time.
  Frames(30);
  EXPECT_LT(AngleTo(rotate->GetTransform(), Quaternion::Euler(0, 10, 0)), 1e-2f) << "scaled time stands still";
}

TEST_F(TransformRotateTest, TheAxisIsTheWorldsOrTheObjectsOwnAndNonNeverTurns) {
  auto make = [](TransformRotate::AroundAxis axis, platform::Space space) {
    auto* rotate = SceneObject::Create("tilted")->AddComponent<TransformRotate>();
    // The tilt of 90 degrees about Z turns the object's own X axis onto the world's Y axis.
    // Without it, spinning about X would look the same in world and in own space.
    rotate->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 90));
    rotate->axis = axis;
    rotate->relativeTo = space;
    rotate->speed = 60;
    return rotate;
  };
  auto* world = make(TransformRotate::AroundAxis::X, platform::Space::World);
  auto* self = make(TransformRotate::AroundAxis::X, platform::Space::Self);
  auto* still = make(TransformRotate::AroundAxis::Non, platform::Space::World);
  // A value outside the named axes has to behave like Non and leave the rotation alone.
  auto* odd = make(static_cast<TransformRotate::AroundAxis>(9), platform::Space::World);
  Frames(30);  // half a second: 30 degrees
  const Quaternion tilt = Quaternion::Euler(0, 0, 90);
  // The order of the product tells the spaces apart: a turn about the world's axis is multiplied
  // on the left of the tilt, one about the object's own axis on the right.
  EXPECT_LT(AngleTo(world->GetTransform(), Quaternion::AngleAxis(30, Vector3::Right()) * tilt), 1e-2f);
  EXPECT_LT(AngleTo(self->GetTransform(), tilt * Quaternion::AngleAxis(30, Vector3::Right())), 1e-2f);
  EXPECT_LT(AngleTo(still->GetTransform(), tilt), 1e-4f);
  EXPECT_LT(AngleTo(odd->GetTransform(), tilt), 1e-4f);
}

}  // namespace
