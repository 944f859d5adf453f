// Tweens: values that run from where they are to a target over a duration,
// shaped by an easing, and delayed calls (tweens without a target).
//
//   Tween::Move(camera, posOne, 1.0f);
//   Tween::ScaleLocal(content, toScale, 0.35f).SetEase(Ease::OutBack).SetIgnoreTimeScale(true);
//   Tween::DelayedCall(1.0f, [this] { smearAni->Play(); });
//
// When each hook runs: tweens advance in the frame's tween step, after the
// routines, by scaled time (or unscaled time with SetIgnoreTimeScale). A tween
// made during the tween step first advances in the next frame. The start
// value is read when the tween begins (after its delay), not when it is made.
// Several tweens on one target all run; the one made last writes last. On the
// last step the end value is set exactly, then the completion callback runs.
// A tween whose target (or owner) has been destroyed ends silently, without
// its callback. Setters on a handle whose tween has ended do nothing.
//
// The default easing is linear, as in the package the game was written for.
#pragma once

#include "platform/base/math.h"
#include "platform/base/object.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace platform {

class AnimationCurve;
class CanvasGroup;
class FieldTransfer;
class SceneObject;
class Transform;

// The Penner easings.
enum class Ease {
  Default,
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased progress for a linear progress t in [0, 1]: 0 at 0 and 1 at 1;
// the back and elastic easings leave [0, 1] on the way.
float Evaluate(Ease ease, float t);

// The easings by the names stage files and components use: "linear",
// "easeInQuad", "easeOutQuad", "easeInOutQuad", the same for Cubic, Sine,
// Back, Elastic and Bounce, and "default" for Ease::Default.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);
// A serialised easing field, stored by name. An unknown name is logged as a
// warning naming the field, and the field keeps its value.
void TransferEase(FieldTransfer& t, const char* field, Ease& ease);

// A tween in flight, by id: copying the handle does not copy the tween.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::uint64_t id) : id_(id) {}

  TweenHandle& SetEase(Ease ease);
  // Shapes the tween by the curve's value over times 0 to 1 (a copy is kept);
  // the last step writes the value at time 1.
  TweenHandle& SetEase(const AnimationCurve& curve);
  // Seconds before the tween begins, counted in the tween's own time.
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetIgnoreTimeScale(bool ignore);
  // Runs once, after the end value has been set.
  TweenHandle& SetOnComplete(std::function<void()> onComplete);

  // The tween has not ended and was not cancelled.
  bool IsRunning() const;
  std::uint64_t Id() const { return id_; }

 private:
  std::uint64_t id_ = 0;
};

class Tween {
 public:
  // World position of the object's transform.
  static TweenHandle Move(SceneObject* target, Vector3 to, float seconds);
  static TweenHandle Move(Transform* target, Vector3 to, float seconds);
  static TweenHandle MoveLocal(SceneObject* target, Vector3 to, float seconds);
  static TweenHandle MoveLocal(Transform* target, Vector3 to, float seconds);
  // World Euler angles in degrees: each angle runs from its current value to
  // the value of `to` that is nearest it (±360), so no axis turns more than
  // half a turn.
  static TweenHandle Rotate(SceneObject* target, Vector3 to, float seconds);
  static TweenHandle Rotate(Transform* target, Vector3 to, float seconds);
  static TweenHandle ScaleLocal(SceneObject* target, Vector3 to, float seconds);
  static TweenHandle ScaleLocal(Transform* target, Vector3 to, float seconds);
  // The group's alpha, from its current value.
  static TweenHandle Alpha(CanvasGroup* target, float to, float seconds);

  // A value handed to `onUpdate` every step. With an owner, the tween belongs
  // to that object: it ends with it and is found by Cancel and IsTweening.
  static TweenHandle Value(float from, float to, float seconds, std::function<void(float)> onUpdate,
                           Object* owner = nullptr);
  static TweenHandle Value(Vector3 from, Vector3 to, float seconds, std::function<void(Vector3)> onUpdate,
                           Object* owner = nullptr);

  // Calls `call` after `seconds`; with an owner, not if the owner is gone.
  static TweenHandle DelayedCall(float seconds, std::function<void()> call, Object* owner = nullptr);

  // Ends tweens without setting their end value or calling their callback.
  static void Cancel(const TweenHandle& handle);
  // Every tween whose target or owner is the object or one of its components.
  static void Cancel(SceneObject* object);
  static bool IsTweening(SceneObject* object);
  // Tweens that have not ended, for diagnostics.
  static size_t RunningCount();
};

class Engine;

// Frame step 6: every tween and delayed call advances by this frame's scaled
// or unscaled time.
void StepTweens(Engine& engine);

}  // namespace platform
