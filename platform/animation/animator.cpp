/*
 * Runs state machines that choose which clip poses a hierarchy. A controller holds the authored
 * data, while each component keeps its own parameter values and layer playback in arrays that
 * match the controller's by index. Rebind builds both arrays, and the lookups rely on that match.
 * Callers set parameters or start a state by name; Update then advances the layers, tests
 * transitions against the parameters, poses the object and last fires the clip events.
 */
#include "platform/animation/animator.h"

#include "platform/scene/enabled_list.h"

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/resources.h"
#include "platform/scene/time.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

LIPSTICK_REGISTER(AnimatorController, "AnimatorController");
LIPSTICK_REGISTER(Animator, "Animator");

namespace {

// Entries stand in the order of the enum's values, because the value is used directly as the
// index, both when a file is read or written and in the warnings below.
constexpr std::array<std::string_view, 4> kParameterTypeNames{"Float", "Int", "Bool", "Trigger"};
constexpr std::array<std::string_view, 6> kConditionModeNames{"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};

// The enabled Animator components of one engine, stepped in its animation step.
// A state of no length is always at its end.
double Normalized(const AnimatorState& state, double seconds) {
  // The result counts passes and is not wrapped: 3 seconds into a state of length 2 gives 1.5. The
  // test for a positive length also keeps the division away from zero.
  const double length = state.Length();
  return length > 0 ? seconds / length : 1.0;
}

// A state that does not loop holds its last pose while its time keeps growing, so an exit time
// above 1 can still be reached.
WrapMode PlaybackMode(const AnimatorState& state) { return state.loop ? WrapMode::Loop : WrapMode::ClampForever; }

// Returns the first parameter of that name and leaves its position in index, which callers use to
// find the matching runtime value. When nothing matches, index ends at the number of parameters.
const AnimatorParameter* FindParameter(const AnimatorController& controller, std::string_view name, size_t& index) {
  const auto& parameters = controller.Parameters();
  for (index = 0; index < parameters.size(); ++index)
    if (parameters[index].name == name) return &parameters[index];
  return nullptr;
}

// Equality is offered for integers alone, so a float can only be compared with Greater or Less.
// Validate uses this to warn, and Holds uses it to reject the condition at run time.
bool Accepts(AnimatorConditionMode mode, AnimatorParameterType type) {
  using Mode = AnimatorConditionMode;
  using Type = AnimatorParameterType;
  switch (mode) {
    case Mode::If:
    case Mode::IfNot: return type == Type::Bool || type == Type::Trigger;
    case Mode::Greater:
    case Mode::Less: return type == Type::Int || type == Type::Float;
    case Mode::Equals:
    case Mode::NotEqual: return type == Type::Int;
  }
  return false;
}

}  // namespace

// --- the controller -----------------------------------------------------------

void AnimatorParameter::Transfer(FieldTransfer& t) {
  t.Field("name", name);
  // The type has to be transferred before the default, since it decides which member the "default"
  // field is read into. A trigger shares the bool member.
  detail::TransferEnumName(t, "type", type, kParameterTypeNames);
  switch (type) {
    case AnimatorParameterType::Float: t.Field("default", defaultFloat); break;
    case AnimatorParameterType::Int: t.Field("default", defaultInt); break;
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger: t.Field("default", defaultBool); break;
  }
}

void AnimatorCondition::Transfer(FieldTransfer& t) {
  t.Field("parameter", parameter);
  detail::TransferEnumName(t, "mode", mode, kConditionModeNames);
  t.Field("threshold", threshold);
}

void AnimatorTransition::Transfer(FieldTransfer& t) {
  t.Field("from", from);
  t.Field("to", to);
  t.Field("conditions", conditions);
  t.Field("hasExitTime", hasExitTime);
  t.Field("exitTime", exitTime);
  t.Field("canTransitionToSelf", canTransitionToSelf);
}

// An assigned clip decides the length; the authored length counts only for a state without one,
// which can then still time its exits.
float AnimatorState::Length() const {
  const AnimationClip* motion = clip.Get();
  return motion != nullptr ? motion->Length() : length;
}

void AnimatorState::Transfer(FieldTransfer& t) {
  t.Field("name", name);
  t.Field("clip", clip);
  if (t.Reading()) {
    // A clip written inside the state replaces the one named by "clip". If it has no name it takes
    // the state's, so the name must have been read by now.
    if (AnimationClip* written = AnimationClip::ReadInline(t, "inlineClip")) {
      if (written->Name().empty()) written->SetName(name);
      clip = written;
    }
  }
  t.Field("length", length);
  t.Field("speed", speed);
  t.Field("loop", loop);
}

// With duplicate names the first state wins, and the later ones cannot be reached by name.
int AnimatorLayer::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorLayer::DefaultState() const {
  if (states.empty()) return -1;
  const int named = FindState(defaultState);
  // A missing or unknown default name falls back to the first state. Only a layer without states
  // gives -1, and Update skips such a layer.
  return named >= 0 ? named : 0;
}

void AnimatorLayer::Transfer(FieldTransfer& t) {
  t.Field("name", name);
  t.Field("defaultState", defaultState);
  t.Field("states", states);
  t.Field("transitions", transitions);
}

// Lists a clip once even when several states share it, in the order of layers and states. States
// without a clip add nothing.
std::vector<AnimationClip*> AnimatorController::AnimationClips() const {
  std::vector<AnimationClip*> clips;
  for (const AnimatorLayer& layer : layers_)
    for (const AnimatorState& state : layer.states)
      if (AnimationClip* clip = state.clip.Get(); clip && std::find(clips.begin(), clips.end(), clip) == clips.end())
        clips.push_back(clip);
  return clips;
}

// Only warns: the data is kept as read, and playback copes by skipping a transition with an
// unknown target and treating a bad condition as not met. Runs after both fields are read, because
// conditions are checked against the parameters.
void AnimatorController::Validate(FieldTransfer& t) const {
  // The problems belong to the layers field of the file being read.
  const auto warn = [&t](const std::string& problem) { t.Report(LogLevel::Warning, "layers", problem); };
  const std::string label = Name().empty() ? "AnimatorController" : "AnimatorController '" + Name() + "'";
  for (const AnimatorLayer& layer : layers_) {
    if (!layer.defaultState.empty() && layer.FindState(layer.defaultState) < 0)
      warn(fmt::format("{}, layer '{}': no default state '{}'", label, layer.name, layer.defaultState));
    for (const AnimatorTransition& transition : layer.transitions) {
      if (transition.from != AnimatorTransition::kAnyState && layer.FindState(transition.from) < 0)
        warn(fmt::format("{}, layer '{}': a transition leaves the unknown state '{}'", label, layer.name,
                         transition.from));
      if (layer.FindState(transition.to) < 0)
        warn(fmt::format("{}, layer '{}': a transition leads to the unknown state '{}'", label, layer.name,
                         transition.to));
      if (!transition.hasExitTime && transition.conditions.empty())
        warn(
            fmt::format("{}, layer '{}': the transition from '{}' to '{}' has neither conditions nor an exit time and "
                        "never fires",
                        label, layer.name, transition.from, transition.to));
      for (const AnimatorCondition& condition : transition.conditions) {
        size_t index = 0;
        const AnimatorParameter* parameter = FindParameter(*this, condition.parameter, index);
        if (parameter == nullptr)
          warn(fmt::format("{}, layer '{}': a condition names the unknown parameter '{}'", label, layer.name,
                           condition.parameter));
        else if (!Accepts(condition.mode, parameter->type))
          warn(fmt::format("{}, layer '{}': the condition {} cannot test the {} parameter '{}'", label, layer.name,
                           kConditionModeNames[static_cast<size_t>(condition.mode)],
                           kParameterTypeNames[static_cast<size_t>(parameter->type)], condition.parameter));
      }
    }
  }
}

// Counts the state and transition arrays by capacity, since reserved room takes memory too. The
// text of names, the condition lists and the clips themselves are not included.
size_t AnimatorController::MemorySize() const {
  size_t bytes = Object::MemorySize() + parameters_.capacity() * sizeof(AnimatorParameter);
  for (const AnimatorLayer& layer : layers_)
    bytes += sizeof(AnimatorLayer) + layer.states.capacity() * sizeof(AnimatorState) +
             layer.transitions.capacity() * sizeof(AnimatorTransition);
  return bytes;
}

void AnimatorController::Transfer(FieldTransfer& t) {
  t.Field("parameters", parameters_);
  t.Field("layers", layers_);
  if (t.Reading()) Validate(t);
}

AnimatorController* AnimatorController::ReadInline(FieldTransfer& t, const char* field) {
  if (!t.BeginStruct(field)) return nullptr;
  auto controller = std::make_shared<AnimatorController>();
  controller->Transfer(t);
  t.EndStruct();
  // Ownership moves to the registry here, and the caller gets a plain pointer to keep in a
  // reference.
  return static_cast<AnimatorController*>(ObjectRegistry::Instance().Adopt(std::move(controller)));
}

// --- state information --------------------------------------------------------

bool AnimatorStateInfo::IsName(std::string_view name) const {
  // Two zero hashes mark an info that describes no state, so it matches no name at all.
  if (fullPathHash == 0 && shortNameHash == 0) return false;  // no state
  // Either form matches: "Run" alone, or "Base.Run" for the state Run on a layer named Base. Case
  // matters, as the raw bytes are hashed.
  const int hash = Animator::StringToHash(name);
  return hash == shortNameHash || hash == fullPathHash;
}

int Animator::StringToHash(std::string_view name) {
  // FNV-1a, 32 bits.
  std::uint32_t hash = 2166136261u;
  for (const char c : name) {
    // The cast keeps bytes above 127 from being sign-extended, which would change the hash of
    // non-ASCII names on platforms where char is signed.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

// --- the component ------------------------------------------------------------

void Animator::SetRuntimeAnimatorController(AnimatorController* controller) {
  controller_ = controller;
  // Even setting the same controller again resets the parameters and puts each layer back in its
  // default state.
  Rebind();
}

// Discards all runtime state and rebuilds it from the controller. Pointers returned by Parameter
// and references into the layer playback are invalid afterwards. Without a controller both arrays
// stay empty.
void Animator::Rebind() {
  parameters_.clear();
  layers_.clear();
  const AnimatorController* controller = controller_.Get();
  if (controller == nullptr) return;
  // All three defaults are copied whatever the type; the accessors and Holds then read the member
  // that fits the parameter's type.
  for (const AnimatorParameter& parameter : controller->Parameters())
    parameters_.push_back({parameter.defaultFloat, parameter.defaultInt, parameter.defaultBool});
  for (const AnimatorLayer& layer : controller->Layers()) {
    LayerPlayback playback;
    Enter(playback, layer.DefaultState(), 0);
    layers_.push_back(playback);
  }
}

std::string Animator::OwnerName() const {
  const SceneObject* owner = GetSceneObject();
  return owner != nullptr ? owner->Name() : std::string();
}

// Shared lookup behind the getters and setters. It returns null, after a warning that names the
// calling operation, when there is no controller, no such parameter or a type the operation does
// not take. Getters then answer false or 0, and setters change nothing.
const Animator::ParameterValue* Animator::Parameter(std::string_view name,
                                                    std::initializer_list<AnimatorParameterType> types,
                                                    const char* operation) const {
  const AnimatorController* controller = controller_.Get();
  if (controller == nullptr) {
    Log::Warning("Animator.{} on '{}': no controller", operation, OwnerName());
    return nullptr;
  }
  size_t index = 0;
  const AnimatorParameter* parameter = FindParameter(*controller, name, index);
  // The index can lie past the values when parameters were added to the controller after the last
  // Rebind; such a parameter counts as missing until then.
  if (parameter == nullptr || index >= parameters_.size()) {
    Log::Warning("Animator.{} on '{}': parameter '{}' does not exist", operation, OwnerName(), name);
    return nullptr;
  }
  if (std::find(types.begin(), types.end(), parameter->type) == types.end()) {
    Log::Warning("Animator.{} on '{}': parameter '{}' is a {}", operation, OwnerName(), name,
                 kParameterTypeNames[static_cast<size_t>(parameter->type)]);
    return nullptr;
  }
  return &parameters_[index];
}

Animator::ParameterValue* Animator::Parameter(std::string_view name, std::initializer_list<AnimatorParameterType> types,
                                              const char* operation) {
  // Casting const away is sound because this overload is called on a component that is not const,
  // so the value it points to is not const either.
  return const_cast<ParameterValue*>(std::as_const(*this).Parameter(name, types, operation));
}

bool Animator::GetBool(std::string_view name) const {
  // A trigger can be read here to see whether it is still pending, but SetBool refuses it.
  const ParameterValue* value =
      Parameter(name, {AnimatorParameterType::Bool, AnimatorParameterType::Trigger}, "GetBool");
  return value != nullptr && value->boolValue;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (ParameterValue* slot = Parameter(name, {AnimatorParameterType::Bool}, "SetBool")) slot->boolValue = value;
}

int Animator::GetInteger(std::string_view name) const {
  const ParameterValue* value = Parameter(name, {AnimatorParameterType::Int}, "GetInteger");
  return value != nullptr ? value->intValue : 0;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (ParameterValue* slot = Parameter(name, {AnimatorParameterType::Int}, "SetInteger")) slot->intValue = value;
}

float Animator::GetFloat(std::string_view name) const {
  const ParameterValue* value = Parameter(name, {AnimatorParameterType::Float}, "GetFloat");
  return value != nullptr ? value->floatValue : 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (ParameterValue* slot = Parameter(name, {AnimatorParameterType::Float}, "SetFloat")) slot->floatValue = value;
}

void Animator::SetTrigger(std::string_view name) {
  // The trigger stays set until a transition that tests it is taken or ResetTrigger clears it, so
  // it can wait over many frames.
  if (ParameterValue* slot = Parameter(name, {AnimatorParameterType::Trigger}, "SetTrigger")) slot->boolValue = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (ParameterValue* slot = Parameter(name, {AnimatorParameterType::Trigger}, "ResetTrigger")) slot->boolValue = false;
}

int Animator::LayerCount() const {
  const AnimatorController* controller = controller_.Get();
  return controller != nullptr ? static_cast<int>(controller->Layers().size()) : 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  const AnimatorController* controller = controller_.Get();
  // A null controller gives a layer count of 0, so this test also guards the use of the controller
  // below. The last part covers layers added since the last Rebind.
  if (layer < 0 || layer >= LayerCount() || static_cast<size_t>(layer) >= layers_.size()) {
    Log::Error("Animator.GetCurrentAnimatorStateInfo on '{}': no layer {}{}", OwnerName(), layer,
               controller == nullptr ? " (no controller)" : "");
    return {};
  }
  const AnimatorLayer& layerData = controller->Layers()[static_cast<size_t>(layer)];
  const LayerPlayback& playback = layers_[static_cast<size_t>(layer)];
  if (playback.state < 0 || static_cast<size_t>(playback.state) >= layerData.states.size()) return {};
  const AnimatorState& state = layerData.states[static_cast<size_t>(playback.state)];
  AnimatorStateInfo info;
  info.fullPathHash = StringToHash(layerData.name + "." + state.name);
  info.shortNameHash = StringToHash(state.name);
  // Grows past 1 for looping and finished states alike; the whole part is the number of completed
  // passes.
  info.normalizedTime = static_cast<float>(Normalized(state, playback.time));
  info.length = state.Length();
  info.speed = state.speed;
  info.loop = state.loop;
  return info;
}

// A negative layer means the first layer that has the state; otherwise only the given layer is
// searched. A result of 0 or more is a valid index into both the controller's layers and the
// playback array, and callers rely on this.
int Animator::LayerFor(std::string_view stateName, int layer, const char* operation) const {
  const AnimatorController* controller = controller_.Get();
  if (controller == nullptr) {
    Log::Warning("Animator.{} on '{}': no controller", operation, OwnerName());
    return -1;
  }
  const auto& layers = controller->Layers();
  for (size_t i = 0; i < layers.size() && i < layers_.size(); ++i) {
    if ((layer < 0 || static_cast<size_t>(layer) == i) && layers[i].FindState(stateName) >= 0)
      return static_cast<int>(i);
  }
  Log::Warning("Animator.{} on '{}': no state '{}'{}", operation, OwnerName(), stateName,
               layer < 0 ? std::string() : fmt::format(" on layer {}", layer));
  return -1;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  const int found = LayerFor(stateName, layer, "Play");
  if (found < 0) return;
  const AnimatorLayer& layerData = controller_->Layers()[static_cast<size_t>(found)];
  const int state = layerData.FindState(stateName);
  // Converts passes to seconds: 0.5 on a state of length 2 starts at 1 second. A state that is
  // already playing is restarted at that time.
  Enter(layers_[static_cast<size_t>(found)], state,
        static_cast<double>(normalizedTime) * layerData.states[static_cast<size_t>(state)].Length());
}

void Animator::PlayInFixedTime(std::string_view stateName, int layer, float fixedTime) {
  const int found = LayerFor(stateName, layer, "PlayInFixedTime");
  if (found < 0) return;
  Enter(layers_[static_cast<size_t>(found)], controller_->Layers()[static_cast<size_t>(found)].FindState(stateName),
        fixedTime);
}

void Animator::Enter(LayerPlayback& playback, int state, double seconds) {
  playback.state = state;
  playback.time = seconds;
  // Makes a clip event at exactly the start time due in the next step; without it, the step would
  // count only events after that time.
  playback.eventsFromTime = true;
}

// Requires a controller, which Update has checked. An unknown parameter or an unsuitable mode
// makes the condition false even for IfNot and NotEqual, so a broken condition blocks its
// transition.
bool Animator::Holds(const AnimatorCondition& condition) const {
  size_t index = 0;
  const AnimatorParameter* parameter = FindParameter(*controller_, condition.parameter, index);
  if (parameter == nullptr || index >= parameters_.size() || !Accepts(condition.mode, parameter->type)) return false;
  const ParameterValue& value = parameters_[index];
  // Integers are compared as floats because the threshold may have a fraction: 3 is greater than
  // 2.5.
  const float number =
      parameter->type == AnimatorParameterType::Int ? static_cast<float>(value.intValue) : value.floatValue;
  switch (condition.mode) {
    case AnimatorConditionMode::If: return value.boolValue;
    case AnimatorConditionMode::IfNot: return !value.boolValue;
    case AnimatorConditionMode::Greater: return number > condition.threshold;
    case AnimatorConditionMode::Less: return number < condition.threshold;
    case AnimatorConditionMode::Equals: return number == condition.threshold;
    case AnimatorConditionMode::NotEqual: return number != condition.threshold;
  }
  return false;
}

// Takes the state's normalized time before and after this step. All conditions must hold, and an
// exit time is a further demand on top of them.
bool Animator::Fires(const AnimatorTransition& transition, const AnimatorState& state, double before,
                     double after) const {
  if (!transition.hasExitTime && transition.conditions.empty()) return false;
  for (const AnimatorCondition& condition : transition.conditions)
    if (!Holds(condition)) return false;
  if (!transition.hasExitTime) return true;
  const double exit = transition.exitTime;
  // A looping state offers an exit below 1 once per pass.
  if (state.loop && exit < 1) return std::floor(after - exit) > std::floor(before - exit);
  // Stays true once the exit is reached, so a condition met later still lets the transition fire.
  return after >= exit;
}

const AnimatorTransition* Animator::ChooseTransition(const AnimatorLayer& layer, const LayerPlayback& playback,
                                                     double before) const {
  const AnimatorState& state = layer.states[static_cast<size_t>(playback.state)];
  const double normalizedBefore = Normalized(state, before);
  const double normalizedAfter = Normalized(state, playback.time);
  // Transitions from any state are tried before the current state's own, whatever their order in
  // the file. Within each group the first that fires wins.
  for (const bool fromAny : {true, false}) {
    for (const AnimatorTransition& transition : layer.transitions) {
      const bool isAny = transition.from == AnimatorTransition::kAnyState;
      if (isAny != fromAny || (!isAny && transition.from != state.name)) continue;
      const int target = layer.FindState(transition.to);
      // The self check applies to transitions from any state only. Without it, a condition that
      // stays true would restart the target state at every step.
      if (target < 0 || (isAny && !transition.canTransitionToSelf && target == playback.state)) continue;
      if (Fires(transition, state, normalizedBefore, normalizedAfter)) return &transition;
    }
  }
  return nullptr;
}

// Clears each trigger the chosen transition tests. Layers later in the same step already see it
// cleared, so one trigger does not move two layers unless it is set again.
void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
  for (const AnimatorCondition& condition : transition.conditions) {
    size_t index = 0;
    const AnimatorParameter* parameter = FindParameter(*controller_, condition.parameter, index);
    if (parameter != nullptr && parameter->type == AnimatorParameterType::Trigger && index < parameters_.size())
      parameters_[index].boolValue = false;
  }
}

// Works in three passes: advance each layer and pick transitions, pose the hierarchy, then fire
// events. Events come last because their receivers may change or destroy what the first two passes
// use.
void Animator::Update(float deltaTime) {
  AnimatorController* controller = controller_.Get();
  SceneObject* root = GetSceneObject();
  if (controller == nullptr || !IsAlive(root)) return;
  // An event receiver may destroy this component; its memory stays until we are done.
  const auto keepAlive = shared_from_this();
  // Restores the match by index that the code below needs. Only the counts are compared, so an
  // edit that keeps both leaves playback as it is.
  if (layers_.size() != controller->Layers().size() || parameters_.size() != controller->Parameters().size())
    Rebind();  // the controller was edited since it was bound

  // Holds copies of what FireEvents needs, so the last pass does not touch the layers or the
  // controller, which an event receiver might replace.
  struct DueEvents {
    Ref<AnimationClip> clip;
    double from, to;
    bool includeFrom;
    WrapMode mode;
  };
  std::vector<DueEvents> due;
  const auto& layers = controller->Layers();
  for (size_t i = 0; i < layers.size(); ++i) {
    LayerPlayback& playback = layers_[i];
    // Skips a layer without states, and one whose state index lies past the end after states were
    // removed.
    if (playback.state < 0 || static_cast<size_t>(playback.state) >= layers[i].states.size()) continue;
    const AnimatorState& state = layers[i].states[static_cast<size_t>(playback.state)];
    const double before = playback.time;
    // Time advances even without a clip, so exit times work for empty states too.
    playback.time += static_cast<double>(deltaTime) * speed_ * state.speed;
    if (state.clip.Alive())
      due.push_back({state.clip, before, playback.time, playback.eventsFromTime, PlaybackMode(state)});
    playback.eventsFromTime = false;
    if (const AnimatorTransition* transition = ChooseTransition(layers[i], playback, before)) {
      ConsumeTriggers(*transition);
      // The new state starts at 0 and time beyond the exit is dropped. A layer takes at most one
      // transition per step, and the pose below already shows the new state.
      Enter(playback, layers[i].FindState(transition->to), 0);
    }
  }

  // Layers are applied in order without blending, so a later layer overwrites an earlier one where
  // both drive the same property.
  for (size_t i = 0; i < layers.size(); ++i) {
    const LayerPlayback& playback = layers_[i];
    if (playback.state < 0 || static_cast<size_t>(playback.state) >= layers[i].states.size()) continue;
    const AnimatorState& state = layers[i].states[static_cast<size_t>(playback.state)];
    if (const AnimationClip* clip = state.clip.Get())
      clip->SampleAt(*root, clip->WrappedTime(playback.time, PlaybackMode(state)));
  }

  for (const DueEvents& events : due) {
    // Checked before each clip, because an event of the previous one may have destroyed the
    // object.
    if (!IsAlive(root)) return;
    if (const AnimationClip* clip = events.clip.Get())
      clip->FireEvents(*root, events.from, events.to, events.includeFrom, events.mode);
  }
}

std::vector<AnimationClip*> Animator::AnimationClips() const {
  const AnimatorController* controller = controller_.Get();
  return controller != nullptr ? controller->AnimationClips() : std::vector<AnimationClip*>();
}

void Animator::OnEnable() { EnabledList<Animator>::Add(this); }

void Animator::OnDisable() {
  // Resets on disable, so enabling again starts from the default states and parameter values.
  Rebind();
  EnabledList<Animator>::Remove(this);
}

void Animator::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("controller", controller_);
  t.Field("speed", speed_);
  if (!t.Reading()) return;
  // A controller written inside the stage file replaces the referenced one, so it is read after
  // the "controller" field and before the final Rebind.
  if (AnimatorController* written = AnimatorController::ReadInline(t, "inlineController")) controller_ = written;
  Rebind();
}

}  // namespace platform
