// Animation curves: a float function of time given by keyframes, each with
// its value and its in and out tangents.
//
// Between two neighbouring keys the value is a cubic Hermite spline whose end
// slopes are the left key's outTangent and the right key's inTangent (value
// per second), scaled by the segment's length. Before the first key the
// curve holds the first value, after the last key the last value. A segment
// whose left outTangent or right inTangent is infinite (a constant, "step"
// tangent) holds the left key's value up to the right key. No keys give 0,
// one key gives its value everywhere.
//
// In files a curve is a struct with a list of keys, each key a list
// [time, value, inTangent, outTangent], or [time, value] with flat tangents:
//
//   "textureRCurve": { "keys": [[0, 1, 0, 0], [1, 0, -1, 0]] }
//
// JSON has no infinity: a tangent of magnitude 1e30 or more stands for an
// infinite one (written as ±1e30).
#pragma once

#include "platform/base/field_transfer.h"

#include <limits>
#include <vector>

namespace platform {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  // A tangent that makes its segment a step.
  static constexpr float kStepTangent = std::numeric_limits<float>::infinity();

  AnimationCurve() = default;
  // Keys with a time or value that is not finite are left out (logged);
  // the rest are sorted by time.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1), held outside.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // From (t0, v0) to (t1, v1) with flat tangents: smooth start and end.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // The value from t0 to t1 (and, held, everywhere).
  static AnimationCurve Constant(float t0, float t1, float value);

  float Evaluate(float time) const;

  // Inserts the key in time order and returns its index; -1 (and nothing
  // changes) when a key already sits at that time or the key is not finite.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }

  const std::vector<Keyframe>& Keys() const { return keys_; }
  // The number of keys.
  int Length() const { return static_cast<int>(keys_.size()); }
  // The time of the last key; 0 without keys.
  float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  void Transfer(FieldTransfer& t);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace platform
