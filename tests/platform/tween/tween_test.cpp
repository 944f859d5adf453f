// Tweens: the easings, stepping by scaled and unscaled time, delays and
// delayed calls, completion, cancelling and the end of a tween with its target.
#include "support/engine_fixture.h"

#include "platform/animation/animation_curve.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace platform;

namespace {

// Checks easing values directly, then runs tweens inside an engine and reads the target back after
// a chosen number of frames. A frame lasts a sixtieth of a second, so durations turn into frame
// counts: 0.5 s is 30 frames. Starting a tween does not move its target; the change comes when
// frames run. Scaled time stops when the time scale is 0, and the tests use that to separate
// tweens that follow it from tweens that ignore it. Values on the way are compared with a
// tolerance, but end values mostly for exact equality.
struct EasePoint {
  Ease ease;
  float half;  // eased value at t = 0.5
};

class EasingTest : public testing::TestWithParam<EasePoint> {};

TEST_P(EasingTest, StartsAtZeroEndsAtOneAndPassesItsMidpoint) {
  const EasePoint point = GetParam();
  EXPECT_NEAR(Evaluate(point.ease, 0.0f), 0.0f, 1e-6f);
  // A wider tolerance than at the ends, since some of the tabled midpoints are rounded.
  EXPECT_NEAR(Evaluate(point.ease, 0.5f), point.half, 1e-4f);
  EXPECT_NEAR(Evaluate(point.ease, 1.0f), 1.0f, 1e-6f);
}

// Midpoints follow from the formulas at t = 0.5. InQuad is 0.5² = 0.25 and OutQuad its mirror, 1 −
// 0.25. InSine is 1 − cos 45° = 0.292893. InBack is 0.25 · (2.70158 · 0.5 − 1.70158) = −0.0876975,
// and OutBack mirrors it above 1. OutElastic is 1 + 2⁻⁵ · sin 150° = 1.015625. The in-out forms
// meet at one half.
INSTANTIATE_TEST_SUITE_P(Penner, EasingTest,
                         testing::Values(EasePoint{Ease::Default, 0.5f}, EasePoint{Ease::Linear, 0.5f},
                                         EasePoint{Ease::InQuad, 0.25f}, EasePoint{Ease::OutQuad, 0.75f},
                                         EasePoint{Ease::InOutQuad, 0.5f}, EasePoint{Ease::InCubic, 0.125f},
                                         EasePoint{Ease::OutCubic, 0.875f}, EasePoint{Ease::InOutCubic, 0.5f},
                                         EasePoint{Ease::InSine, 0.292893f}, EasePoint{Ease::OutSine, 0.707107f},
                                         EasePoint{Ease::InOutSine, 0.5f},
                                         // back: t²((s + 1)t − s) with s = 1.70158
                                         EasePoint{Ease::InBack, -0.0876975f}, EasePoint{Ease::OutBack, 1.0876975f},
                                         EasePoint{Ease::InOutBack, 0.5f}, EasePoint{Ease::OutElastic, 1.015625f},
                                         EasePoint{Ease::OutBounce, 0.765625f}));

TEST(Easing, BackOvershootsPastTheEndAndUndershootsTheStart) {
  // Each search starts on the far side of its expected result, so the samples themselves have to
  // move it.
  float highest = 0, lowest = 1;
  for (int i = 0; i <= 100; ++i) {
    highest = std::max(highest, Evaluate(Ease::OutBack, static_cast<float>(i) / 100.0f));
    lowest = std::min(lowest, Evaluate(Ease::InBack, static_cast<float>(i) / 100.0f));
  }
  // The usual overshoot 1.70158 peaks at 10 % past the end.
  EXPECT_NEAR(highest, 1.1f, 2e-3f);
  // InBack is OutBack turned round, so its dip below 0 is as deep as the other's peak above 1.
  EXPECT_NEAR(lowest, -0.1f, 2e-3f);
}

TEST(Easing, EveryEasingIsFoundByItsName) {
  const std::pair<const char*, Ease> named[] = {
      {"linear", Ease::Linear},           {"easeInQuad", Ease::InQuad},
      {"easeOutQuad", Ease::OutQuad},     {"easeInOutCubic", Ease::InOutCubic},
      {"easeInBack", Ease::InBack},       {"easeOutBack", Ease::OutBack},
      {"easeOutBounce", Ease::OutBounce}, {"default", Ease::Default}};
  for (const auto& [name, ease] : named) {
    EXPECT_EQ(EaseFromName(name), ease) << name;
    EXPECT_EQ(EaseName(ease), name);
  }
  // Walks the enum by number, which relies on the values being contiguous from Default to
  // InOutBounce. An easing added outside that range would not be covered, and one added inside it
  // without a name of its own fails here.
  for (int value = static_cast<int>(Ease::Default); value <= static_cast<int>(Ease::InOutBounce); ++value) {
    const auto ease = static_cast<Ease>(value);
    EXPECT_EQ(EaseFromName(EaseName(ease)), ease) << "value " << value;
  }
  EXPECT_EQ(EaseFromName("EaseOutBack"), std::nullopt) << "names match exactly";
  EXPECT_EQ(EaseFromName(""), std::nullopt);
}

class TweenTest : public testing_support::EngineTest {
 protected:
  TweenTest() {
    // The engine has to be running before the first object is created.
    Engine();
    target = SceneObject::Create("target");
  }
  Vector3 Position() const { return target->GetTransform()->Position(); }

  // A plain pointer that the fixture does not delete. Tests that destroy the target must not call
  // Position() afterwards.
  SceneObject* target = nullptr;
};

TEST_F(TweenTest, LinearMoveStepsEvenlyAndEndsExactlyAfterOneSecond) {
  // The start is away from zero and z has the same start and end, so the tween has to blend from
  // the current position. At frame 30 this gives x = 1 + 6 · 0.5 = 4 and y = 2 − 3 = −1.
  target->GetTransform()->SetPosition({1, 2, 3});
  Tween::Move(target, {7, -4, 3}, 1.0f).SetEase(Ease::Linear);
  for (int frame = 1; frame < 60; ++frame) {
    Frames(1);
    const float t = static_cast<float>(frame) / 60.0f;
    ASSERT_NEAR(Position().x, 1 + 6 * t, 1e-4f) << "frame " << frame;
    ASSERT_NEAR(Position().y, 2 - 6 * t, 1e-4f) << "frame " << frame;
  }
  Frames(1);
  // Compared exactly: the last step has to write the end value itself, not a blend that rounding
  // may leave slightly off.
  EXPECT_EQ(Position().x, 7.0f);
  EXPECT_EQ(Position().y, -4.0f);
  EXPECT_FALSE(Tween::IsTweening(target));
}

TEST_F(TweenTest, DefaultEaseIsLinear) {
  Tween::MoveLocal(target, {6, 0, 0}, 1.0f);
  Frames(30);
  // Half of 6 at half time is linear; an InQuad default would give 1.5.
  EXPECT_NEAR(target->GetTransform()->LocalPosition().x, 3.0f, 1e-4f);
}

TEST_F(TweenTest, ZeroTimeScaleHoldsScaledTweensButNotThoseIgnoringIt) {
  SceneObject* other = SceneObject::Create("other");
  Tween::Move(target, {1, 0, 0}, 0.5f);
  // OutBack goes past 2 on the way, so the exact 2 expected below also shows that the overshoot is
  // gone at the end.
  Tween::ScaleLocal(other, {2, 2, 2}, 0.5f).SetEase(Ease::OutBack).SetIgnoreTimeScale(true);
  Time::SetTimeScale(0);
  // Thirty frames are 0.5 s of unscaled time, the full length of both tweens, but no scaled time
  // at all.
  Frames(30);
  EXPECT_EQ(Position().x, 0.0f);
  EXPECT_TRUE(Tween::IsTweening(target));
  EXPECT_EQ(other->GetTransform()->LocalScale().x, 2.0f);
  EXPECT_FALSE(Tween::IsTweening(other));

  Time::SetTimeScale(1);
  // The held tween still has its whole duration left, so it needs another 30 frames.
  Frames(30);
  EXPECT_EQ(Position().x, 1.0f);
}

TEST_F(TweenTest, DelayedCallFiresOnceWhenItsTimeHasPassed) {
  int calls = 0;
  Tween::DelayedCall(0.5f, [&calls] { ++calls; });
  // 29 frames are about 0.483 s, just short of the delay; the next frame reaches it.
  Frames(29);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  Frames(60);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, DelayedCallWaitsInScaledTimeUnlessToldOtherwise) {
  int scaled = 0, unscaled = 0;
  Tween::DelayedCall(0.25f, [&scaled] { ++scaled; });
  Tween::DelayedCall(0.25f, [&unscaled] { ++unscaled; }).SetIgnoreTimeScale(true);
  Time::SetTimeScale(0);
  // The delay of 0.25 s is 15 frames, so 20 are enough for the call that ignores the time scale.
  Frames(20);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 1);
}

TEST_F(TweenTest, DelayPostponesTheStartAndTheStartValueIsReadWhenItBegins) {
  Tween::Move(target, {10, 0, 0}, 0.5f).SetDelay(0.5f);
  Frames(15);
  target->GetTransform()->SetPosition({4, 0, 0});  // moved while the tween waits
  Frames(15);
  // The delay of 30 frames is just over, so the tween is at its start value, now 4.
  EXPECT_NEAR(Position().x, 4.0f, 1e-4f);
  Frames(15);
  // Half way from 4 to 10 is 7. A start value of 0, read when the tween was created, would give 5.
  EXPECT_NEAR(Position().x, 7.0f, 1e-3f);
  Frames(15);
  EXPECT_EQ(Position().x, 10.0f);
}

TEST_F(TweenTest, CompletionCallbackSeesTheEndValue) {
  Vector3 seen;
  // InOutBack is past its end value shortly before finishing, so the callback sees 5 only if the
  // end value is written before the call.
  Tween::Move(target, {0, 5, 0}, 0.2f).SetEase(Ease::InOutBack).SetOnComplete([&] { seen = Position(); });
  Frames(12);
  EXPECT_EQ(seen.y, 5.0f);
}

TEST_F(TweenTest, RotateTurnsEachAxisTheShortWay) {
  target->GetTransform()->SetEulerAngles({0, 350, 0});
  // From 350 to 10 the short way is 20 degrees forward; blending the raw numbers would turn 340
  // degrees back.
  Tween::Rotate(target, {0, 10, 0}, 1.0f);
  Frames(30);
  // Half way from 350 to 370 is 360, not 180.
  EXPECT_LT(Quaternion::Angle(target->GetTransform()->Rotation(), Quaternion::Identity()), 0.05f);
  Frames(30);
  EXPECT_NEAR(target->GetTransform()->EulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(TweenTest, LaterTweenOnTheSameTargetWritesLast) {
  Tween::MoveLocal(target, {10, 0, 0}, 1.0f);
  // A second tween does not cancel the first. Both run and write in the order they were started,
  // so the later value remains after each frame.
  Tween::MoveLocal(target, {-10, 0, 0}, 1.0f);
  Frames(60);
  EXPECT_EQ(target->GetTransform()->LocalPosition().x, -10.0f);
}

TEST_F(TweenTest, TweenStopsSilentlyWhenItsTargetIsDestroyed) {
  bool completed = false;
  Tween::Move(target, {1, 0, 0}, 1.0f).SetOnComplete([&completed] { completed = true; });
  Frames(10);
  Object::Destroy(target);
  Frames(60);
  EXPECT_FALSE(completed);
  // The tween is dropped from the running list, not merely skipped, so dead targets do not pile
  // up.
  EXPECT_EQ(Tween::RunningCount(), 0u);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
}

TEST_F(TweenTest, DelayedCallWithADestroyedOwnerIsDropped) {
  int calls = 0;
  // The last argument ties the call to an object; without an owner it would fire regardless.
  Tween::DelayedCall(
      0.1f, [&calls] { ++calls; }, target);
  Object::Destroy(target);
  Frames(20);
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, CancelEndsTweensWithoutTheirEndValueOrCallback) {
  bool completed = false;
  TweenHandle handle = Tween::MoveLocal(target, {6, 0, 0}, 1.0f).SetOnComplete([&completed] { completed = true; });
  SceneObject* other = SceneObject::Create("other");
  TweenHandle kept = Tween::ScaleLocal(other, {3, 3, 3}, 1.0f);
  Frames(30);
  // Cancelling by object ends the tweens of that target and leaves those of other objects running.
  Tween::Cancel(target);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_FALSE(Tween::IsTweening(target));
  EXPECT_TRUE(kept.IsRunning());
  Frames(60);
  EXPECT_FALSE(completed);
  // The target stays where it was at the cancel, half of 6, and does not jump to the end.
  EXPECT_NEAR(target->GetTransform()->LocalPosition().x, 3.0f, 1e-4f);

  TweenHandle call = Tween::DelayedCall(0.1f, [&completed] { completed = true; });
  // A delayed call without an owner has no object to cancel by, so its handle is used.
  Tween::Cancel(call);
  Frames(20);
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, AlphaFadesACanvasGroupFromItsCurrentValue) {
  auto* group = target->AddComponent<CanvasGroup>();
  group->SetAlpha(0);
  Tween::Alpha(group, 1.0f, 0.2f).SetEase(Ease::InQuad).SetIgnoreTimeScale(true);
  // With scaled time stopped, the fade can progress only by ignoring the time scale.
  Time::SetTimeScale(0);
  Frames(6);  // half way: InQuad gives a quarter
  EXPECT_NEAR(group->Alpha(), 0.25f, 1e-4f);
  Frames(6);
  EXPECT_EQ(group->Alpha(), 1.0f);
}

TEST_F(TweenTest, CurveEaseShapesTheTweenAndSetsItsLastValue) {
  // Up to 1.2 at half time, back to 1 at the end.
  const AnimationCurve overshoot({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}});
  Tween::ScaleLocal(target, {2, 2, 2}, 1.0f).SetEase(overshoot);
  Frames(30);
  // The curve value is the blend factor, and it may exceed 1: from scale 1 towards 2 with 1.2
  // gives 1 + (2 − 1) · 1.2 = 2.2.
  EXPECT_NEAR(target->GetTransform()->LocalScale().x, 1 + 1.2f, 1e-3f);
  Frames(30);
  EXPECT_EQ(target->GetTransform()->LocalScale().x, 2.0f);
}

TEST_F(TweenTest, ValueTweenReportsEveryStepAndEndsOnItsTarget) {
  std::vector<float> seen;
  Tween::Value(1.0f, 0.0f, 0.05f, [&seen](float v) { seen.push_back(v); }).SetEase(Ease::OutQuad);
  Frames(5);
  // 0.05 s is three frames, so the two further frames must not report again. OutQuad from 1 down
  // to 0 gives about 0.444, 0.111 and then exactly 0.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_GT(seen[0], seen[1]);
  EXPECT_EQ(seen.back(), 0.0f);
}

TEST_F(TweenTest, TweensStartedByACallbackBeginInTheNextFrame) {
  // With no delay the call fires in the first frame. The tween it starts must not also step in
  // that frame, so it is at 0 after one frame and at 1/60 after two.
  Tween::DelayedCall(0.0f, [this] { Tween::MoveLocal(target, {1, 0, 0}, 1.0f); });
  Frames(1);
  EXPECT_EQ(target->GetTransform()->LocalPosition().x, 0.0f);
  Frames(1);
  EXPECT_NEAR(target->GetTransform()->LocalPosition().x, 1.0f / 60.0f, 1e-5f);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndOtherTweensGoOn) {
  log_.Clear();
  // The error is expected, so it is kept off the console. The setting is not tied to this fixture,
  // so it is switched back before the checks.
  Log::SetConsoleEnabled(false);
  Tween::DelayedCall(0.0f, [] { throw MissingReferenceError("gone"); });
  // Started after the throwing call, so it reaches its end only if the exception is caught around
  // the single callback and not around the whole update.
  Tween::MoveLocal(target, {1, 0, 0}, 0.0f);
  Frames(1);
  Log::SetConsoleEnabled(true);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "gone"));
  EXPECT_EQ(target->GetTransform()->LocalPosition().x, 1.0f);
}

}  // namespace
