/*
 * Keeps keyframes in time order, evaluates them as a spline and moves them to and from files. The
 * constructor, AddKey and a read from a file all leave finite keys sorted by time, which the
 * binary searches in Evaluate and AddKey rely on. AddKey refuses a second key at the same time,
 * but the constructor and files may bring in such pairs.
 */
#include "platform/animation/animation_curve.h"

#include "platform/base/log.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Tangents at or beyond this magnitude in a file mean infinity.
constexpr float kFileInfinity = 1e30f;

bool IsFinite(const Keyframe& key) { return std::isfinite(key.time) && std::isfinite(key.value); }

bool EarlierThan(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Exactly 1e30 already counts as infinite. TangentToFile writes that same value, so a step
// survives a save and a load.
float TangentFromFile(float tangent) {
  if (tangent >= kFileInfinity) return AnimationCurve::kStepTangent;
  if (tangent <= -kFileInfinity) return -AnimationCurve::kStepTangent;
  return tangent;
}

float TangentToFile(float tangent) {
  if (std::isinf(tangent)) return tangent > 0 ? kFileInfinity : -kFileInfinity;
  return tangent;
}

// Drops keys that cannot be ordered, then orders the rest (keeping the order
// of keys at the same time).
void Normalise(std::vector<Keyframe>& keys) {
  // NaN has no place in the sort order, so such keys must go before the sort. remove_if only
  // gathers the kept keys at the front; the tail it leaves is counted for the log before it is
  // erased.
  const auto bad = std::remove_if(keys.begin(), keys.end(), [](const Keyframe& k) { return !IsFinite(k); });
  if (bad != keys.end()) {
    Log::Warning("AnimationCurve: {} key(s) with a time or value that is not finite left out",
                 std::distance(bad, keys.end()));
    keys.erase(bad, keys.end());
  }
  std::stable_sort(keys.begin(), keys.end(), EarlierThan);
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Normalise(keys_); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // From (0, 0) to (2, 1) the slope is 0.5 at both ends, which makes the cubic a straight line.
  // Equal times give slope 0 instead of a division by zero.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // NaN fails both comparisons below, and the search would then return the end of the list, which
  // must not be read.
  if (std::isnan(time)) return keys_.front().value;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The first key after `time`; keys_ has one at or before it.
  const auto right = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time, 0, 0, 0}, EarlierThan);
  const Keyframe& k0 = *(right - 1);
  const Keyframe& k1 = *right;
  const float span = k1.time - k0.time;
  if (span <= 0.0f || std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

  const float s = (time - k0.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Tangents are per second; the spline's parameter runs over the segment.
  const float m0 = k0.outTangent * span;
  const float m1 = k1.inTangent * span;
  // The four Hermite weights. For keys (0, 0) and (2, 1) with outTangent 1 and inTangent 0, time 1
  // gives s = 0.5 and m0 = 2: 0.5 * 1 from the right value plus 0.125 * 2 from the left tangent is
  // 0.75.
  return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * k1.value + (s3 - s2) * m1;
}

int AnimationCurve::AddKey(Keyframe key) {
  if (!IsFinite(key)) {
    Log::Warning("AnimationCurve.AddKey: a key needs a finite time and value");
    return -1;
  }
  // The first key not earlier than the new one: either its duplicate or the place to insert
  // before.
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierThan);
  if (at != keys_.end() && at->time == key.time) return -1;
  const auto inserted = keys_.insert(at, key);
  return static_cast<int>(inserted - keys_.begin());
}

void AnimationCurve::Transfer(FieldTransfer& t) {
  size_t count = keys_.size();
  if (!t.BeginList("keys", count)) return;
  if (t.Reading()) {
    std::vector<Keyframe> read;
    for (size_t i = 0; i < count; ++i) {
      size_t numbers = 0;
      if (!t.BeginList("", numbers)) continue;
      if (numbers == 2 || numbers == 4) {
        Keyframe key;
        t.Value("", key.time);
        t.Value("", key.value);
        if (numbers == 4) {
          t.Value("", key.inTangent);
          t.Value("", key.outTangent);
          key.inTangent = TangentFromFile(key.inTangent);
          key.outTangent = TangentFromFile(key.outTangent);
        }
        read.push_back(key);
      }
      t.EndList();
      if (numbers != 2 && numbers != 4)
        t.Report(LogLevel::Error, "",
                 fmt::format("a key has {} numbers; a key is [time, value] or [time, value, inTangent, outTangent]",
                             numbers));
    }
    // A read replaces the old keys, and the file may list the new ones in any order.
    keys_ = std::move(read);
    Normalise(keys_);
  } else {
    for (const Keyframe& key : keys_) {
      size_t numbers = 4;
      t.BeginList("", numbers);
      // Value takes variables it can also read into, so the const keys are copied and the curve
      // keeps its infinite tangents.
      float time = key.time, value = key.value;
      float in = TangentToFile(key.inTangent), out = TangentToFile(key.outTangent);
      t.Value("", time);
      t.Value("", value);
      t.Value("", in);
      t.Value("", out);
      t.EndList();
    }
  }
  t.EndList();
}

}  // namespace platform
