/*
 * Moves values from a start to an end over time. The Tween functions give the engine's
 * TweenService a `begin` closure and return a handle that holds just an id, by which the setters
 * look up the TweenState and change it. StepTweens advances the list: Advance counts down the
 * delay, calls `begin` to read the start value and make the writer, feeds the writer eased
 * progress, and finally runs the completion callback. Ending a tween sets `finished` and Sweep
 * removes it afterwards, because callbacks may make or cancel tweens while the list is being
 * walked.
 */
#include "platform/tween/tween.h"

#include "platform/animation/animation_curve.h"
#include "platform/base/field_transfer.h"
#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas_group.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Tweeny's headers need the fixed-width integer types declared first.
#include <tweeny/tweeny.h>
#include <cstdint>

namespace platform {

namespace {

// Exact at both ends (a + (b - a) * t is not at t = 1).
float Mix(float a, float b, float t) { return a * (1 - t) + b * t; }
Vector3 Mix(Vector3 a, Vector3 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)}; }

// The value of `to` nearest `from` among to - 360, to and to + 360.
float NearestAngle(float from, float to) {
  float best = to;
  for (const float candidate : {to - 360.0f, to + 360.0f})
    if (std::fabs(candidate - from) < std::fabs(best - from)) best = candidate;
  return best;
}

using Writer = std::function<void(float eased)>;

// One tween. States: waiting for its delay, running (begun), finished. The
// writer is made when the tween begins, so that it starts from the value the
// target has then.
struct TweenState {
  std::uint64_t id = 0;
  // Tells a tween made without a target from one whose target has died: both may lack an object,
  // but only the second must end.
  bool hasTarget = false;
  RefBase target;
  // Empty for delayed calls, which have nothing to write.
  std::function<Writer()> begin;
  // Being set is also the mark that the tween has begun; SetDelay relies on it.
  Writer write;
  Ease ease = Ease::Default;
  std::optional<AnimationCurve> curve;  // replaces the ease when set
  double duration = 0;
  // Counts down to 0 before `passed` starts to count up.
  double delay = 0;
  double passed = 0;
  bool ignoreTimeScale = false;
  bool finished = false;
  std::function<void()> onComplete;

  float Eased(float t) const { return curve ? curve->Evaluate(t) : Evaluate(ease, t); }
  bool TargetGone() const { return hasTarget && !target.Alive(); }
  // A target may be the scene object itself or a component on it, such as its Transform; both
  // count as belonging to the object. A tween without an owner belongs to none.
  bool BelongsTo(const SceneObject* object) const {
    const Object* owner = target.GetObject();
    if (owner == nullptr) return false;
    if (owner == object) return true;
    const auto* component = dynamic_cast<const Component*>(owner);
    return component != nullptr && component->GetSceneObject() == object;
  }
};

// " of Level1: GameControl on 'GameControl'": whom a failing tween or
// delayed call belongs to.
std::string OwnerOf(const TweenState& tween) {
  const Object* owner = tween.target.GetObject();
  if (const auto* component = dynamic_cast<const Component*>(owner)) return " of " + Describe(*component);
  if (owner != nullptr) return fmt::format(" of '{}'", owner->Name());
  return "";
}

class TweenService {
 public:
  // The list shares ownership of the tween; the caller gets the id alone. A negative or NaN
  // duration becomes 0, which makes the first step after the delay also the last.
  TweenHandle Add(Object* target, double seconds, std::function<Writer()> begin) {
    auto tween = std::make_shared<TweenState>();
    tween->id = nextId_++;
    tween->hasTarget = target != nullptr;
    tween->target = RefBase(target);
    tween->duration = std::max(0.0, static_cast<double>(seconds));
    tween->begin = std::move(begin);
    tweens_.push_back(tween);
    return TweenHandle(tween->id);
  }

  // A finished tween counts as not found even before it is swept, so a handle used inside its own
  // completion callback changes nothing. The pointer is owned by the list: use it at once and
  // don't keep it.
  TweenState* Find(std::uint64_t id) {
    // Handles are mostly used right after the tween is made: search from the back.
    for (auto it = tweens_.rbegin(); it != tweens_.rend(); ++it)
      if ((*it)->id == id) return (*it)->finished ? nullptr : it->get();
    return nullptr;
  }

  // During a step the matches are only marked, because erasing would shift the indices Step is
  // walking and make its saved count too large. The sweep at the end of Step removes them.
  template <typename Predicate>
  void CancelIf(Predicate predicate) {
    for (auto& tween : tweens_)
      if (predicate(*tween)) tween->finished = true;
    if (!stepping_) Sweep();
  }

  // Tweens whose target has died stay in the list until the next step, so they are filtered out
  // here and in Count.
  template <typename Predicate>
  bool Any(Predicate predicate) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& tween) {
      return !tween->finished && !tween->TargetGone() && predicate(*tween);
    });
  }

  size_t Count() const {
    return static_cast<size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](const auto& tween) { return !tween->finished && !tween->TargetGone(); }));
  }

  void Step(float scaledDelta, float unscaledDelta) {
    stepping_ = true;
    // Tweens made by callbacks during this step wait for the next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
      // A copy of the pointer, not a reference: a callback that adds a tween can make the vector
      // reallocate under it.
      const std::shared_ptr<TweenState> tween = tweens_[i];
      if (tween->finished) continue;
      // The closures hold raw target pointers, and this check is what keeps them from being used
      // after the target is destroyed. It must come before Advance.
      if (tween->TargetGone()) {
        tween->finished = true;
        continue;
      }
      try {
        Advance(*tween, tween->ignoreTimeScale ? unscaledDelta : scaledDelta);
      } catch (const std::exception& e) {
        // A tween that throws is ended, so it does not throw again in the next frame, and the loop
        // goes on with the others.
        tween->finished = true;
        Log::Error("tween {}{}: {}", tween->id, OwnerOf(*tween), e.what());
      }
    }
    stepping_ = false;
    Sweep();
  }

 private:
  static void Advance(TweenState& tween, double delta) {
    if (tween.delay > 0) {
      tween.delay -= delta;
      if (tween.delay > 0) return;
      // With 0.05 s of delay left and a step of 0.08 s, the delay falls to -0.03 and the tween
      // starts with 0.03 s already passed, so delays do not round up to whole frames.
      delta = -tween.delay;  // the part of the step after the delay ended
      tween.delay = 0;
    }
    if (!tween.write) tween.write = tween.begin ? tween.begin() : Writer([](float) {});
    tween.passed += delta;
    // A duration of 0 fails this test at once, so the division below never sees it.
    if (tween.passed < tween.duration) {
      tween.write(tween.Eased(static_cast<float>(tween.passed / tween.duration)));
      return;
    }
    // Exact: the easings end at 1, and 1 writes the end value itself.
    tween.write(tween.curve ? tween.curve->Evaluate(1.0f) : 1.0f);
    // Set before the callback, so that inside it IsRunning is false and IsTweening does not count
    // this tween.
    tween.finished = true;
    if (tween.onComplete) tween.onComplete();
  }

  void Sweep() {
    std::erase_if(tweens_, [](const auto& tween) { return tween->finished; });
  }

  // Ids are unique across engines, so a handle from an old engine finds nothing.
  static inline std::uint64_t nextId_ = 1;
  std::vector<std::shared_ptr<TweenState>> tweens_;
  bool stepping_ = false;
};

// Making a tween comes straight here and so needs a current engine; ChangeTween, Cancel and the
// queries test Engine::Exists() first.
TweenService& Service() { return Engine::Current().Service<TweenService>(); }

Transform* TransformOf(SceneObject* object) { return object != nullptr ? object->GetTransform() : nullptr; }

// A tween of one transform property, read by `get` and written by `set`.
template <typename Get, typename Set>
TweenHandle TransformTween(const char* operation, Transform* target, Vector3 to, float seconds, Get get, Set set) {
  if (!IsAlive(target)) {
    Log::Error("Tween.{}: the target is missing", operation);
    return {};
  }
  return Service().Add(target, seconds, [target, to, get, set]() -> Writer {
    const Vector3 from = get(*target);
    return [target, from, to, set](float eased) { set(*target, Mix(from, to, eased)); };
  });
}

}  // namespace

void StepTweens(Engine& engine) {
  const TimeState& time = engine.GetTime();
  engine.Service<TweenService>().Step(time.deltaTime, time.unscaledDeltaTime);
}

// Each easing is run between 0 and 1, so its result serves as the weight for Mix. The end points
// are floats because integer ones would give whole numbers. A value outside the enum falls through
// to linear.
float Evaluate(Ease ease, float t) {
  using e = tweeny::easing;
  switch (ease) {
    case Ease::Default:
    case Ease::Linear: return e::linear.run(t, 0.0f, 1.0f);
    case Ease::InQuad: return e::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuad: return e::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuad: return e::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::InCubic: return e::cubicIn.run(t, 0.0f, 1.0f);
    case Ease::OutCubic: return e::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCubic: return e::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::InSine: return e::sinusoidalIn.run(t, 0.0f, 1.0f);
    case Ease::OutSine: return e::sinusoidalOut.run(t, 0.0f, 1.0f);
    case Ease::InOutSine: return e::sinusoidalInOut.run(t, 0.0f, 1.0f);
    case Ease::InBack: return e::backIn.run(t, 0.0f, 1.0f);
    case Ease::OutBack: return e::backOut.run(t, 0.0f, 1.0f);
    case Ease::InOutBack: return e::backInOut.run(t, 0.0f, 1.0f);
    case Ease::InElastic: return e::elasticIn.run(t, 0.0f, 1.0f);
    case Ease::OutElastic: return e::elasticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutElastic: return e::elasticInOut.run(t, 0.0f, 1.0f);
    case Ease::InBounce: return e::bounceIn.run(t, 0.0f, 1.0f);
    case Ease::OutBounce: return e::bounceOut.run(t, 0.0f, 1.0f);
    case Ease::InOutBounce: return e::bounceInOut.run(t, 0.0f, 1.0f);
  }
  return t;
}

namespace {

struct NamedEase {
  Ease ease;
  std::string_view name;
};

// Both directions of the name lookup use this table, and TransferEase stores these strings, so
// renaming an entry makes data saved under the old name unreadable. A new easing needs a row here
// as well as a case in Evaluate.
constexpr std::array kEaseNames = {
    NamedEase{Ease::Default, "default"},
    NamedEase{Ease::Linear, "linear"},
    NamedEase{Ease::InQuad, "easeInQuad"},
    NamedEase{Ease::OutQuad, "easeOutQuad"},
    NamedEase{Ease::InOutQuad, "easeInOutQuad"},
    NamedEase{Ease::InCubic, "easeInCubic"},
    NamedEase{Ease::OutCubic, "easeOutCubic"},
    NamedEase{Ease::InOutCubic, "easeInOutCubic"},
    NamedEase{Ease::InSine, "easeInSine"},
    NamedEase{Ease::OutSine, "easeOutSine"},
    NamedEase{Ease::InOutSine, "easeInOutSine"},
    NamedEase{Ease::InBack, "easeInBack"},
    NamedEase{Ease::OutBack, "easeOutBack"},
    NamedEase{Ease::InOutBack, "easeInOutBack"},
    NamedEase{Ease::InElastic, "easeInElastic"},
    NamedEase{Ease::OutElastic, "easeOutElastic"},
    NamedEase{Ease::InOutElastic, "easeInOutElastic"},
    NamedEase{Ease::InBounce, "easeInBounce"},
    NamedEase{Ease::OutBounce, "easeOutBounce"},
    NamedEase{Ease::InOutBounce, "easeInOutBounce"},
};

}  // namespace

std::optional<Ease> EaseFromName(std::string_view name) {
  for (const NamedEase& entry : kEaseNames)
    if (entry.name == name) return entry.ease;
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  for (const NamedEase& entry : kEaseNames)
    if (entry.ease == ease) return entry.name;
  return {};
}

// Serves both directions: `name` starts as the current easing's name, which is what gets written.
// On reading, a field that leaves `name` untouched maps back to the same easing.
void TransferEase(FieldTransfer& t, const char* field, Ease& ease) {
  std::string name(EaseName(ease));
  t.Field(field, name);
  if (!t.Reading()) return;
  if (const std::optional<Ease> found = EaseFromName(name)) {
    ease = *found;
  } else {
    Log::Warning("easing field \"{}\": no easing is named \"{}\"; keeping \"{}\"", field, name, EaseName(ease));
  }
}

// --- TweenHandle ------------------------------------------------------------

namespace {
// Runs `change` at once, and only if the tween is found and unfinished. That is why the setters
// may capture their arguments by reference.
template <typename Change>
void ChangeTween(std::uint64_t id, Change change) {
  if (id == 0 || !Engine::Exists()) return;
  if (TweenState* tween = Service().Find(id)) change(*tween);
}
}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
  ChangeTween(id_, [ease](TweenState& tween) {
    tween.ease = ease;
    // A curve left in place would win over the new ease in TweenState::Eased.
    tween.curve.reset();
  });
  return *this;
}

TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
  ChangeTween(id_, [&curve](TweenState& tween) { tween.curve = curve; });
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  ChangeTween(id_, [seconds](TweenState& tween) {
    // Ignored once the tween has begun. During the wait it replaces what is left of the delay
    // rather than adding to it.
    if (!tween.write) tween.delay = std::max(0.0, static_cast<double>(seconds));
  });
  return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
  ChangeTween(id_, [ignore](TweenState& tween) { tween.ignoreTimeScale = ignore; });
  return *this;
}

TweenHandle& TweenHandle::SetOnComplete(std::function<void()> onComplete) {
  ChangeTween(id_, [&onComplete](TweenState& tween) { tween.onComplete = std::move(onComplete); });
  return *this;
}

bool TweenHandle::IsRunning() const {
  bool running = false;
  // A tween still waiting for its delay counts as running; one that isn't found leaves the result
  // false.
  ChangeTween(id_, [&running](TweenState& tween) { running = !tween.TargetGone(); });
  return running;
}

// --- Tween --------------------------------------------------------------------

TweenHandle Tween::Move(SceneObject* target, Vector3 to, float seconds) {
  // A null object becomes a null Transform, so the missing target is reported in one place, the
  // Transform overload.
  return Move(TransformOf(target), to, seconds);
}
TweenHandle Tween::Move(Transform* target, Vector3 to, float seconds) {
  return TransformTween(
      "Move", target, to, seconds, [](Transform& t) { return t.Position(); },
      [](Transform& t, Vector3 v) { t.SetPosition(v); });
}

TweenHandle Tween::MoveLocal(SceneObject* target, Vector3 to, float seconds) {
  return MoveLocal(TransformOf(target), to, seconds);
}
TweenHandle Tween::MoveLocal(Transform* target, Vector3 to, float seconds) {
  return TransformTween(
      "MoveLocal", target, to, seconds, [](Transform& t) { return t.LocalPosition(); },
      [](Transform& t, Vector3 v) { t.SetLocalPosition(v); });
}

TweenHandle Tween::Rotate(SceneObject* target, Vector3 to, float seconds) {
  return Rotate(TransformOf(target), to, seconds);
}
// Doesn't use TransformTween because the end angles depend on the start: they are chosen when the
// tween begins. The angles written may lie outside 0 to 360, such as 370 for a target of 10.
TweenHandle Tween::Rotate(Transform* target, Vector3 to, float seconds) {
  if (!IsAlive(target)) {
    Log::Error("Tween.Rotate: the target is missing");
    return {};
  }
  return Service().Add(target, seconds, [target, to]() -> Writer {
    const Vector3 from = target->EulerAngles();
    const Vector3 nearest{NearestAngle(from.x, to.x), NearestAngle(from.y, to.y), NearestAngle(from.z, to.z)};
    return [target, from, nearest](float eased) { target->SetEulerAngles(Mix(from, nearest, eased)); };
  });
}

TweenHandle Tween::ScaleLocal(SceneObject* target, Vector3 to, float seconds) {
  return ScaleLocal(TransformOf(target), to, seconds);
}
TweenHandle Tween::ScaleLocal(Transform* target, Vector3 to, float seconds) {
  return TransformTween(
      "ScaleLocal", target, to, seconds, [](Transform& t) { return t.LocalScale(); },
      [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
}

TweenHandle Tween::Alpha(CanvasGroup* target, float to, float seconds) {
  if (!IsAlive(target)) {
    Log::Error("Tween.Alpha: the target is missing");
    return {};
  }
  return Service().Add(target, seconds, [target, to]() -> Writer {
    const float from = target->Alpha();
    // SetAlpha clamps to 0 to 1, so an easing that overshoots, such as OutBack towards 1, stays
    // flat at the limit.
    return [target, from, to](float eased) { target->SetAlpha(Mix(from, to, eased)); };
  });
}

// Here the start value is fixed by the caller rather than read at the beginning. An empty
// `onUpdate` is allowed and leaves just the timing and the completion callback.
TweenHandle Tween::Value(float from, float to, float seconds, std::function<void(float)> onUpdate, Object* owner) {
  return Service().Add(owner, seconds, [from, to, onUpdate = std::move(onUpdate)]() -> Writer {
    return [from, to, onUpdate](float eased) {
      if (onUpdate) onUpdate(Mix(from, to, eased));
    };
  });
}

TweenHandle Tween::Value(Vector3 from, Vector3 to, float seconds, std::function<void(Vector3)> onUpdate,
                         Object* owner) {
  return Service().Add(owner, seconds, [from, to, onUpdate = std::move(onUpdate)]() -> Writer {
    return [from, to, onUpdate](float eased) {
      if (onUpdate) onUpdate(Mix(from, to, eased));
    };
  });
}

// The wait is the tween's duration, not its delay, so SetDelay on the handle adds to it. Even with
// 0 seconds the call waits for a tween step. It is stored as the completion callback, so
// SetOnComplete on the returned handle replaces it.
TweenHandle Tween::DelayedCall(float seconds, std::function<void()> call, Object* owner) {
  TweenHandle handle = Service().Add(owner, seconds, nullptr);
  handle.SetOnComplete(std::move(call));
  return handle;
}

void Tween::Cancel(const TweenHandle& handle) {
  if (handle.Id() == 0 || !Engine::Exists()) return;
  Service().CancelIf([id = handle.Id()](const TweenState& tween) { return tween.id == id; });
}

void Tween::Cancel(SceneObject* object) {
  if (object == nullptr || !Engine::Exists()) return;
  Service().CancelIf([object](const TweenState& tween) { return tween.BelongsTo(object); });
}

bool Tween::IsTweening(SceneObject* object) {
  if (object == nullptr || !Engine::Exists()) return false;
  return Service().Any([object](const TweenState& tween) { return tween.BelongsTo(object); });
}

size_t Tween::RunningCount() {
  if (!Engine::Exists()) return 0;
  return Service().Count();
}

}  // namespace platform
