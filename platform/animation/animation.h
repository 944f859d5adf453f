// Legacy animation: clips of curves and events, and the Animation component
// that plays them on its scene object's hierarchy.
//
// A clip binds curves to properties of the animated object ("" as path) or
// of a descendant ("arm/hand", children by name):
//   "localPosition.x|y|z", "localEulerAngles.x|y|z" (degrees),
//   "localScale.x|y|z", "active" (on above 0.5),
//   "material.color.r|g|b|a" and "material.<floatName>" (the material of
//   the Renderer on the bound object).
// Events call an operation by name (with the int, float or string argument
// the operation takes) on every Behaviour of the animated object that has
// it, once each time the playhead passes the event's time: time 0 when play
// starts, the end, and both again at every loop wrap.
//
// Clip files, "<path>.anim.json" in the resource folder (the file name is the
// clip's name), or a clip inline in a stage file:
//   { "name": "wave", "length": 1.0, "frameRate": 60, "wrapMode": "Loop",
//     "curves": [ { "path": "arm", "property": "localPosition.y",
//                   "keys": [[0, 0], [0.5, 1], [1, 0]] } ],
//     "events": [ { "time": 0.5, "function": "OnWave", "int": 2 } ] }
// "length" defaults to the last key or event time; "wrapMode" is one of
// "Once" (default), "Loop", "PingPong", "ClampForever".
//
// When it runs: playing states advance by scaled delta time in the frame's
// animation step (after LateUpdate); the pose is applied, then the events
// that the step passed fire.
//
// Once: a state that reaches its end holds normalizedTime 1 (and the final
// pose) for the rest of that frame and the next frame's routines; the
// following animation step stops it, disables it and rewinds it to 0. So
// code that polls normalizedTime each frame always sees the end. Loop and
// PingPong keep time growing (normalizedTime counts the passes);
// ClampForever holds the last pose with time growing and stays playing.
#pragma once

#include "platform/animation/animation_curve.h"
#include "platform/base/field_transfer.h"
#include "platform/scene/scene.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class WrapMode { Once, Loop, PingPong, ClampForever };

struct CurveBinding {
  std::string path;
  std::string property;
  AnimationCurve curve;

  void Transfer(FieldTransfer& t);
};

struct AnimationEvent {
  float time = 0;
  std::string functionName;
  int intParameter = 0;
  float floatParameter = 0;
  std::string stringParameter;

  // "time", "function", "int", "float", "string".
  void Transfer(FieldTransfer& t);
};

class AnimationClip final : public Object {
  LIPSTICK_OBJECT(AnimationClip, Object)

 public:
  // The longest clip a file may hold (an hour): a longer "length", or keys
  // and events past it, are brought to it with a warning when it is read.
  static constexpr float kMaxLength = 3600;

  // The authored length, or without one the last key or event time.
  float Length() const;
  // 0 or less: the length follows the content.
  void SetLength(float seconds) { length_ = seconds; }
  float FrameRate() const { return frameRate_; }
  void SetFrameRate(float framesPerSecond) { frameRate_ = framesPerSecond; }
  WrapMode GetWrapMode() const { return wrapMode_; }
  void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }

  const std::vector<CurveBinding>& Curves() const { return curves_; }
  // Replaces the curve bound to the same path and property, or adds it.
  // An unknown property is logged and the binding is kept without effect.
  void SetCurve(std::string path, std::string property, AnimationCurve curve);
  const std::vector<AnimationEvent>& Events() const { return events_; }
  // Keeps the events in time order.
  void AddEvent(AnimationEvent event);

  // The clip time (0 to length) for a play time that counts every pass.
  float WrappedTime(double playTime, WrapMode mode) const;
  // Poses the hierarchy under `root` at the clip time. Missing paths are
  // skipped.
  void SampleAt(SceneObject& root, float clipTime) const;
  // Fires the events the playhead passes moving from `from` to `to` seconds
  // of play time (passes counted for Loop and PingPong): an event at play
  // time u fires when from < u <= to, or u == from with `includeFrom`.
  void FireEvents(SceneObject& target, double from, double to, bool includeFrom, WrapMode mode) const;

  size_t MemorySize() const override;
  void Transfer(FieldTransfer& t);
  // A clip written out in a file (a struct field, or "" for the next list
  // element); nullptr when the field is absent.
  static AnimationClip* ReadInline(FieldTransfer& t, const char* field);

 private:
  // What a binding's property names, parsed once.
  struct Target {
    enum class Kind { None, LocalPosition, LocalEulerAngles, LocalScale, Active, MaterialColor, MaterialFloat };
    Kind kind = Kind::None;
    int component = 0;  // x y z, or r g b a
    std::string materialProperty;
  };
  static Target ParseTarget(const std::string& property);
  void ParseTargets();

  float length_ = 0;
  float frameRate_ = 60;
  WrapMode wrapMode_ = WrapMode::Once;
  std::vector<CurveBinding> curves_;
  std::vector<Target> targets_;  // one per curve: what its property means
  std::vector<AnimationEvent> events_;
};

class Animation;

// The play state of one clip in an Animation component.
class AnimationState {
 public:
  const std::string& Name() const { return name_; }
  AnimationClip* Clip() const { return clip_.Get(); }

  // Seconds of play; grows past the length for Loop, PingPong, ClampForever.
  float Time() const { return static_cast<float>(time_); }
  // Jumps; events at the new time fire when the state next advances.
  void SetTime(float seconds);
  // Time / length; a clip of no length is always at its end (1).
  float NormalizedTime() const;
  void SetNormalizedTime(float normalized);
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  float Length() const;
  // An enabled state plays (advances and poses); disabling keeps its time.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // A state of weight 0 or less is not applied; there is no blending.
  float Weight() const { return weight_; }
  void SetWeight(float weight) { weight_ = weight; }
  WrapMode GetWrapMode() const { return wrapMode_; }
  void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }

 private:
  friend class Animation;
  void Rewind();

  std::string name_;
  Ref<AnimationClip> clip_;
  double time_ = 0;
  float speed_ = 1;
  float weight_ = 1;
  WrapMode wrapMode_ = WrapMode::Once;
  bool enabled_ = false;
  bool eventsFromTime_ = true;  // an event at exactly time_ is still due
  bool heldAtEnd_ = false;      // a Once state that reached its end last step
};

// Stage fields: "clip" (the default clip, a resource reference; without it
// the first clip), "clips" (resource references), "inlineClips" (clips
// written out in the stage file), "playAutomatically" (default true: the
// default clip plays whenever the component is enabled).
class Animation final : public Behaviour {
  LIPSTICK_OBJECT(Animation, Behaviour)

 public:
  AnimationClip* Clip() const;
  void SetClip(AnimationClip* clip);
  // Adds a state for the clip, under `name` or the clip's name; a state of
  // that name is replaced.
  void AddClip(AnimationClip* clip, std::string name = "");
  std::vector<AnimationClip*> Clips() const;
  bool PlayAutomatically() const { return playAutomatically_; }
  void SetPlayAutomatically(bool play) { playAutomatically_ = play; }

  // Plays the default clip, or the named state, stopping the others. A state
  // that is already playing goes on from where it is. False (logged) when
  // there is no such state.
  bool Play();
  bool Play(std::string_view name);
  // Stops and rewinds every state, or the named one.
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying() const;
  bool IsPlaying(std::string_view name) const;

  // The state of the clip of that name, or nullptr.
  AnimationState* operator[](std::string_view name) const { return GetState(name); }
  AnimationState* GetState(std::string_view name) const;

  // Applies the pose of every enabled state at its time now; no events.
  void Sample();
  // The animation step: advances the enabled states, poses, fires events.
  void Advance(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;
  void Transfer(FieldTransfer& t) override;

 private:
  AnimationState* EnsureState(AnimationClip* clip, const std::string& name);

  Ref<AnimationClip> clip_;
  std::vector<Ref<AnimationClip>> clips_;
  bool playAutomatically_ = true;
  std::vector<std::unique_ptr<AnimationState>> states_;
};

namespace detail {

// An enum stored by name: writes names[value]; reads a name, keeping the
// value (and logging) when the name is unknown.
int TransferEnumName(FieldTransfer& t, const char* field, int value, std::span<const std::string_view> names);

template <typename E, size_t N>
void TransferEnumName(FieldTransfer& t, const char* field, E& value, const std::array<std::string_view, N>& names) {
  value = static_cast<E>(TransferEnumName(t, field, static_cast<int>(value), std::span<const std::string_view>(names)));
}

}  // namespace detail

}  // namespace platform
