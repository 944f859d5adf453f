// Animator state machines: an AnimatorController asset (parameters, layers of
// states and transitions) and the Animator component that runs one on its
// scene object's hierarchy.
//
// Controller files, "<path>.controller.json" in the resource folder, or
// inline in a stage file as the Animator's "inlineController":
//   { "parameters": [ { "name": "Win", "type": "Bool", "default": false },
//                     { "name": "End", "type": "Trigger" } ],
//     "layers": [ { "name": "Base Layer", "defaultState": "Intro",
//       "states": [ { "name": "Intro", "length": 1.0 },
//                   { "name": "Success", "clip": { "resource": "anim/success" }, "speed": 1, "loop": false },
//                   { "name": "Idle", "inlineClip": { ...a clip... }, "loop": true } ],
//       "transitions": [
//         { "from": "Intro", "to": "Idle", "hasExitTime": true, "exitTime": 1 },
//         { "from": "Any", "to": "Success", "canTransitionToSelf": false,
//           "conditions": [ { "parameter": "End", "mode": "If" },
//                           { "parameter": "Win", "mode": "If" } ] } ] } ] }
// Parameter types: "Float", "Int", "Bool", "Trigger". Condition modes: "If",
// "IfNot" (bools and triggers), "Greater", "Less" (ints and floats), "Equals",
// "NotEqual" (ints). A state has a clip, or a plain "length" in seconds
// (default 1) when it has no curves. "defaultState" defaults to the first.
//
// Each step (the frame's animation step by scaled delta × speed, unless the
// component is disabled; or Update(dt) by hand), per layer: the current
// state's time advances; then the first transition that holds (transitions
// from "Any" first, then the current state's, in file order) switches to its
// target at once, starting it at time 0 (crossfades are not blended). A
// transition holds when all its conditions do and, with hasExitTime, the
// state's normalizedTime has reached exitTime (non-looping states: at or
// past it; looping states with exitTime below 1: at each pass of it). The
// triggers a transition's conditions name are consumed when it fires. Then
// every layer's current state poses the hierarchy (later layers last) and
// the clip events the step passed fire, as in legacy animation (a looping
// state's events fire on every pass).
//
// normalizedTime keeps growing past 1 for states that do not loop; the pose
// holds the clip's end. Disabling the component (or deactivating its object)
// starts it over: parameters at their defaults, layers in their default states.
#pragma once

#include "platform/animation/animation.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  // The start value: "default" in files, of the parameter's type.
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;

  void Transfer(FieldTransfer& t);
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;

  void Transfer(FieldTransfer& t);
};

struct AnimatorTransition {
  static constexpr std::string_view kAnyState = "Any";

  std::string from;  // a state name, or "Any"
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // normalised
  // "Any" transitions only: may restart the state they lead to.
  bool canTransitionToSelf = true;

  void Transfer(FieldTransfer& t);
};

struct AnimatorState {
  std::string name;
  Ref<AnimationClip> clip;
  float length = 1;  // seconds, for a state without a clip
  float speed = 1;
  bool loop = false;

  // The clip's length, or `length` without a clip.
  float Length() const;
  void Transfer(FieldTransfer& t);
};

struct AnimatorLayer {
  std::string name = "Base Layer";
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  // Index of the state, or -1.
  int FindState(std::string_view stateName) const;
  // The default state's index; -1 for a layer without states.
  int DefaultState() const;
  void Transfer(FieldTransfer& t);
};

class AnimatorController final : public Object {
  LIPSTICK_OBJECT(AnimatorController, Object)

 public:
  std::vector<AnimatorParameter>& Parameters() { return parameters_; }
  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  std::vector<AnimatorLayer>& Layers() { return layers_; }
  const std::vector<AnimatorLayer>& Layers() const { return layers_; }

  // Every state's clip, each once, in layer and state order; states with a
  // plain length have none.
  std::vector<AnimationClip*> AnimationClips() const;
  // Logs names that lead nowhere: unknown states and parameters, and
  // transitions that could never fire or would fire every step.
  void Validate(FieldTransfer& t) const;

  size_t MemorySize() const override;
  void Transfer(FieldTransfer& t);
  // A controller written out in a file; nullptr when the field is absent.
  static AnimatorController* ReadInline(FieldTransfer& t, const char* field);

 private:
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorLayer> layers_;
};

struct AnimatorStateInfo {
  // Animator::StringToHash of "<layer name>.<state name>" and of the state name.
  int fullPathHash = 0;
  int shortNameHash = 0;
  float normalizedTime = 0;
  float length = 0;
  float speed = 1;
  bool loop = false;

  // True for the state's name or its full path "<layer>.<state>".
  bool IsName(std::string_view name) const;
};

// Stage fields: "controller" (a resource reference), or "inlineController"
// (a controller written out in the stage file); "speed".
class Animator final : public Behaviour {
  LIPSTICK_OBJECT(Animator, Behaviour)

 public:
  AnimatorController* RuntimeAnimatorController() const { return controller_.Get(); }
  // Starts over: parameters at their defaults, every layer in its default state.
  void SetRuntimeAnimatorController(AnimatorController* controller);

  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  // An unknown parameter, or one of another type, is logged and ignored
  // (reads give 0 or false). GetBool also reads triggers.
  bool GetBool(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  int GetInteger(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  // A trigger stays set until a transition that names it fires.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  int LayerCount() const;
  // An empty info (logged) for a layer that does not exist.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // Switches at once to the state (layer -1: the first layer that has it) at
  // the normalised time; it is posed at the next step (Update(0) poses now).
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
  // The same with the time in seconds.
  void PlayInFixedTime(std::string_view stateName, int layer = -1, float fixedTime = 0);

  // One step of `deltaTime` seconds (times Speed()), whether or not the
  // component is enabled.
  void Update(float deltaTime);
  using Behaviour::Update;

  std::vector<AnimationClip*> AnimationClips() const;
  static int StringToHash(std::string_view name);

  void OnEnable() override;
  void OnDisable() override;
  void Transfer(FieldTransfer& t) override;

 private:
  struct ParameterValue {
    float floatValue = 0;
    int intValue = 0;
    bool boolValue = false;  // bools and triggers
  };
  struct LayerPlayback {
    int state = -1;
    double time = 0;             // seconds into the state (times its speed)
    bool eventsFromTime = true;  // an event at exactly `time` is still due
  };
  // The value slot of the named parameter when it has one of the types.
  ParameterValue* Parameter(std::string_view name, std::initializer_list<AnimatorParameterType> types,
                            const char* operation);
  const ParameterValue* Parameter(std::string_view name, std::initializer_list<AnimatorParameterType> types,
                                  const char* operation) const;
  // Parameters at their defaults, every layer in its default state.
  void Rebind();
  bool Holds(const AnimatorCondition& condition) const;
  // `before` and `after` are the state's normalised times around the step.
  bool Fires(const AnimatorTransition& transition, const AnimatorState& state, double before, double after) const;
  // The first transition of the layer that holds for this step, or nullptr.
  const AnimatorTransition* ChooseTransition(const AnimatorLayer& layer, const LayerPlayback& playback,
                                             double before) const;
  void ConsumeTriggers(const AnimatorTransition& transition);
  static void Enter(LayerPlayback& playback, int state, double seconds);
  // The layer index for Play: `layer`, or the first layer with the state.
  int LayerFor(std::string_view stateName, int layer, const char* operation) const;
  std::string OwnerName() const;

  Ref<AnimatorController> controller_;
  float speed_ = 1;
  // Parallel to the controller's parameters and layers.
  std::vector<ParameterValue> parameters_;
  std::vector<LayerPlayback> layers_;
};

}  // namespace platform
