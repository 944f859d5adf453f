/*
 * Plays keyframe clips on a scene object and its children. A clip holds curves, each with a parsed
 * target at the same index, and events sorted by time; a state holds the play time of one clip,
 * and the component owns the states. Advance moves the enabled states, samples them, then fires
 * the events they passed, so receivers see the new pose. Play time is not wrapped in the state:
 * WrappedTime folds it for sampling, and FireEvents divides it into passes of one clip length.
 */
#include "platform/animation/animation.h"

#include "platform/scene/enabled_list.h"

#include "platform/base/log.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/resources.h"
#include "platform/scene/time.h"
#include "platform/storage/storage.h"

#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>

namespace platform {

LIPSTICK_REGISTER(AnimationClip, "AnimationClip");
LIPSTICK_REGISTER(Animation, "Animation");

namespace {

// A name's position is the enum value it stands for, so the order must follow WrapMode.
constexpr std::array<std::string_view, 4> kWrapModeNames{"Once", "Loop", "PingPong", "ClampForever"};

// A very short looping clip at a long step would pass its events thousands of
// times in one step; only the last passes fire.
constexpr double kMaxPassesPerStep = 1000;

// The enabled Animation components of one engine, advanced in its animation step.
bool ByTime(const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; }

// Picks the event parameter that the operation's argument kind calls for. Events carry no object
// reference, so an operation that takes an object gets an empty one.
OperationArg ArgumentFor(const Operation& operation, const AnimationEvent& event) {
  switch (operation.argKind) {
    case OperationArgKind::Int: return event.intParameter;
    case OperationArgKind::Float: return event.floatParameter;
    case OperationArgKind::String: return event.stringParameter;
    case OperationArgKind::Object: return RefBase();
    case OperationArgKind::None: break;
  }
  return {};
}

// Offers the event to each live behaviour that has an operation of that name. An exception is
// logged and the remaining behaviours still get their turn; a receiver that throws counts as
// having received the event.
void Dispatch(SceneObject& target, const AnimationEvent& event, const AnimationClip& clip) {
  bool received = false;
  for (Behaviour* behaviour : target.GetComponents<Behaviour>()) {
    // A receiver called earlier in this loop may have destroyed this one.
    if (!IsAlive(behaviour)) continue;
    const Operation* operation = behaviour->Type().FindOperation(event.functionName);
    if (operation == nullptr) continue;
    received = true;
    try {
      InvokeOperation(*behaviour, event.functionName, ArgumentFor(*operation, event));
    } catch (const std::exception& e) {
      Log::Error("AnimationEvent '{}' of clip '{}' on '{}': {}", event.functionName, clip.Name(), target.Name(),
                 e.what());
    }
  }
  if (!received)
    Log::Warning("AnimationEvent '{}' of clip '{}' at {}s has no receiver on '{}'", event.functionName, clip.Name(),
                 event.time, target.Name());
}

Material* MaterialOf(const Transform& bound) {
  const Renderer* renderer = bound.GetSceneObject()->GetComponent<Renderer>();
  return renderer != nullptr ? renderer->GetMaterial() : nullptr;
}

float& Channel(Color& color, int index) {
  switch (index) {
    case 0: return color.r;
    case 1: return color.g;
    case 2: return color.b;
    default: return color.a;
  }
}

}  // namespace

// Stores an enum by name instead of number: with the wrap mode names, 1 is written as "Loop" and
// "Loop" reads back as 1. A value outside the list is written as an empty name. An unknown name in
// the data is reported and the current value is kept.
int detail::TransferEnumName(FieldTransfer& t, const char* field, int value, std::span<const std::string_view> names) {
  const bool known = value >= 0 && static_cast<size_t>(value) < names.size();
  std::string name = known ? std::string(names[static_cast<size_t>(value)]) : std::string();
  t.Field(field, name);
  if (!t.Reading()) return value;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  t.Report(LogLevel::Error, field, fmt::format("'{}' is not one of {}", name, fmt::join(names, ", ")));
  return value;
}

// --- clips --------------------------------------------------------------------

void CurveBinding::Transfer(FieldTransfer& t) {
  t.Field("path", path);
  t.Field("property", property);
  curve.Transfer(t);
}

void AnimationEvent::Transfer(FieldTransfer& t) {
  t.Field("time", time);
  t.Field("function", functionName);
  t.Field("int", intParameter);
  t.Field("float", floatParameter);
  t.Field("string", stringParameter);
}

// A length set explicitly wins, even over keys or events that lie beyond it. Otherwise the latest
// curve end or event decides: a curve ending at 1.5 and an event at 2 give 2. A clip with neither
// has length 0, which callers test before they divide by it.
float AnimationClip::Length() const {
  if (length_ > 0) return length_;
  float end = 0;
  for (const CurveBinding& binding : curves_) end = std::max(end, binding.curve.EndTime());
  for (const AnimationEvent& event : events_) end = std::max(end, event.time);
  return end;
}

void AnimationClip::SetCurve(std::string path, std::string property, AnimationCurve curve) {
  for (CurveBinding& binding : curves_) {
    if (binding.path == path && binding.property == property) {
      // The target depends on the property alone, so replacing the curve leaves targets_ valid.
      binding.curve = std::move(curve);
      return;
    }
  }
  curves_.push_back({std::move(path), std::move(property), std::move(curve)});
  // Rebuilt so that one index serves curves_ and targets_ alike; the last target then belongs to
  // the curve just added.
  ParseTargets();
  if (targets_.back().kind == Target::Kind::None)
    Log::Warning("AnimationClip '{}': the property '{}' (path '{}') cannot be animated; the curve is ignored", Name(),
                 curves_.back().property, curves_.back().path);
}

void AnimationClip::AddEvent(AnimationEvent event) {
  // Inserting at the upper bound puts the event after those of equal time, so on a forward pass
  // they fire in the order they were added.
  events_.insert(std::upper_bound(events_.begin(), events_.end(), event, ByTime), std::move(event));
}

// Turns a property name into a kind and a component index: "material.color.g" gives MaterialColor
// with component 1, and "localScale.z" gives LocalScale with component 2. A name that fits no form
// gives the kind None, which sampling skips.
AnimationClip::Target AnimationClip::ParseTarget(const std::string& property) {
  struct Group {
    std::string_view prefix;
    Target::Kind kind;
    std::string_view components;
  };
  static constexpr Group kGroups[] = {
      {"localPosition.", Target::Kind::LocalPosition, "xyz"},
      {"localEulerAngles.", Target::Kind::LocalEulerAngles, "xyz"},
      {"localScale.", Target::Kind::LocalScale, "xyz"},
      {"material.color.", Target::Kind::MaterialColor, "rgba"},
  };
  const std::string_view name = property;
  for (const Group& group : kGroups) {
    if (!name.starts_with(group.prefix)) continue;
    const std::string_view rest = name.substr(group.prefix.size());
    // The size test comes first because rest may be empty. It also refuses "localPosition.xy".
    const size_t component = rest.size() == 1 ? group.components.find(rest[0]) : std::string_view::npos;
    // Returning here keeps a name such as "material.color.x" from being taken below for a float
    // property called "color.x".
    if (component == std::string_view::npos) return {};
    return {group.kind, static_cast<int>(component), {}};
  }
  if (name == "active") return {Target::Kind::Active, 0, {}};
  constexpr std::string_view kMaterial = "material.";
  if (name.starts_with(kMaterial) && name.size() > kMaterial.size())
    return {Target::Kind::MaterialFloat, 0, std::string(name.substr(kMaterial.size()))};
  return {};
}

void AnimationClip::ParseTargets() {
  targets_.clear();
  for (const CurveBinding& binding : curves_) targets_.push_back(ParseTarget(binding.property));
}

// Folds an unbounded play time into the clip. For a length of 2, Loop turns 5 into 1 and, because
// floor rounds down, -0.5 into 1.5. PingPong repeats every 4 seconds, so 3 becomes 2 - |3 - 2| =
// 1, on the way back. The other modes clamp to the range 0 to 2.
float AnimationClip::WrappedTime(double playTime, WrapMode mode) const {
  const double length = Length();
  if (length <= 0) return 0;
  switch (mode) {
    case WrapMode::Loop: return static_cast<float>(playTime - std::floor(playTime / length) * length);
    case WrapMode::PingPong: {
      const double wrapped = playTime - std::floor(playTime / (2 * length)) * 2 * length;
      return static_cast<float>(length - std::fabs(wrapped - length));
    }
    case WrapMode::Once:
    case WrapMode::ClampForever: break;
  }
  return static_cast<float>(std::clamp(playTime, 0.0, length));
}

// Writes the value of each curve at clipTime into the scene. An empty path means the root itself,
// and a path that finds no object is skipped. Vectors and colours are read, changed in one
// component and written back, so components without a curve keep their value.
void AnimationClip::SampleAt(SceneObject& root, float clipTime) const {
  // Euler angles are set together per transform, so that animating x, y and
  // z does not round-trip through the rotation three times.
  struct EulerPose {
    Transform* transform;
    Vector3 degrees;
  };
  std::vector<EulerPose> eulerPoses;
  for (size_t i = 0; i < curves_.size(); ++i) {
    const Target& target = targets_[i];
    if (target.kind == Target::Kind::None) continue;
    Transform* bound = curves_[i].path.empty() ? root.GetTransform() : root.GetTransform()->Find(curves_[i].path);
    if (bound == nullptr) continue;
    const float value = curves_[i].curve.Evaluate(clipTime);
    switch (target.kind) {
      case Target::Kind::LocalPosition: {
        Vector3 position = bound->LocalPosition();
        position[target.component] = value;
        bound->SetLocalPosition(position);
        break;
      }
      case Target::Kind::LocalScale: {
        Vector3 scale = bound->LocalScale();
        scale[target.component] = value;
        bound->SetLocalScale(scale);
        break;
      }
      case Target::Kind::LocalEulerAngles: {
        auto pose = std::find_if(eulerPoses.begin(), eulerPoses.end(),
                                 [bound](const EulerPose& p) { return p.transform == bound; });
        // The first curve of a transform reads its present angles, so an axis without a curve
        // keeps its own.
        if (pose == eulerPoses.end()) pose = eulerPoses.insert(pose, {bound, bound->LocalEulerAngles()});
        pose->degrees[target.component] = value;
        break;
      }
      // Exactly 0.5 counts as off.
      case Target::Kind::Active: bound->GetSceneObject()->SetActive(value > 0.5f); break;
      case Target::Kind::MaterialColor:
        if (Material* material = MaterialOf(*bound)) {
          Color color = material->GetColor();
          Channel(color, target.component) = value;
          material->SetColor(color);
        }
        break;
      case Target::Kind::MaterialFloat:
        if (Material* material = MaterialOf(*bound)) material->SetFloat(target.materialProperty, value);
        break;
      case Target::Kind::None: break;
    }
  }
  for (const EulerPose& pose : eulerPoses) pose.transform->SetLocalEulerAngles(pose.degrees);
}

// Fires the events between two unwrapped play times. The start is left out unless includeFrom is
// set and the end is included, so adjoining steps do not fire an event twice. With Loop, a length
// of 2 and an event at 0.5, a step from 1.9 to 2.6 covers passes 0 and 1 and fires the event at
// 2.5. A step whose end lies before its start, as with negative speed, fires nothing.
void AnimationClip::FireEvents(SceneObject& target, double from, double to, bool includeFrom, WrapMode mode) const {
  if (events_.empty() || to < from) return;
  const double length = Length();
  const bool repeats = length > 0 && (mode == WrapMode::Loop || mode == WrapMode::PingPong);
  const double lastPass = repeats ? std::floor(to / length) : 0;
  // A negative start is raised to pass 0. A step from pass 0 to pass 5000 begins at pass 4000.
  const double firstPass = repeats ? std::max({0.0, std::floor(from / length), lastPass - kMaxPassesPerStep}) : 0;
  // A receiver may destroy the target; its memory stays until we are done.
  const auto keepAlive = target.shared_from_this();
  for (double pass = firstPass; pass <= lastPass; ++pass) {
    // Odd passes of PingPong run from the end to the start, so the list is walked from the back to
    // keep the events in play order. For a length of 2, an event at 0.5 falls in pass 1 at 2 + (2
    // - 0.5) = 3.5.
    const bool backwards = mode == WrapMode::PingPong && std::fmod(pass, 2.0) == 1.0;
    for (size_t n = 0; n < events_.size(); ++n) {
      const AnimationEvent& event = events_[backwards ? events_.size() - 1 - n : n];
      // An event beyond an explicit length is moved to the end of the clip.
      const double local = std::clamp<double>(event.time, 0.0, length);
      const double at = pass * length + (backwards ? length - local : local);
      if (at > to || (at < from || (at == from && !includeFrom))) continue;
      // Tested before each event, since the previous one may have destroyed the target.
      if (target.IsDestroyed()) return;
      Dispatch(target, event, *this);
    }
  }
}

size_t AnimationClip::MemorySize() const {
  // Capacities are counted because reserved storage takes up memory too.
  size_t bytes =
      Object::MemorySize() + curves_.capacity() * sizeof(CurveBinding) + events_.capacity() * sizeof(AnimationEvent);
  for (const CurveBinding& binding : curves_) bytes += binding.curve.Keys().capacity() * sizeof(Keyframe);
  return bytes;
}

void AnimationClip::Transfer(FieldTransfer& t) {
  std::string name = Name();
  t.Field("name", name);
  if (t.Reading()) SetName(name);
  t.Field("length", length_);
  t.Field("frameRate", frameRate_);
  detail::TransferEnumName(t, "wrapMode", wrapMode_, kWrapModeNames);
  t.Field("curves", curves_);
  t.Field("events", events_);
  if (t.Reading()) {
    // Reading fills the lists directly, without SetCurve and AddEvent, so the targets and the
    // event order are restored here. The sort is stable, which keeps events of equal time in the
    // order they were read.
    ParseTargets();
    for (size_t i = 0; i < curves_.size(); ++i)
      if (targets_[i].kind == Target::Kind::None)
        t.Report(LogLevel::Warning, "curves",
                 fmt::format("curve {}: the property '{}' (path '{}') cannot be animated; the curve is ignored", i,
                             curves_[i].property, curves_[i].path));
    std::stable_sort(events_.begin(), events_.end(), ByTime);
    // Code that waits for the end of a clip must see it come.
    if (Length() > kMaxLength) {
      t.Report(LogLevel::Warning, "length",
               fmt::format("the clip lasts {} s, longer than {} s; it ends at {} s", Length(), kMaxLength, kMaxLength));
      // Length prefers this field to the curves and events, so setting it caps the clip.
      length_ = kMaxLength;
    }
  }
}

AnimationClip* AnimationClip::ReadInline(FieldTransfer& t, const char* field) {
  if (!t.BeginStruct(field)) return nullptr;
  // Registered only once it has been read, so a bad field leaves nothing behind.
  auto clip = std::make_shared<AnimationClip>();
  clip->Transfer(t);
  t.EndStruct();
  // Ownership moves to the registry; the caller gets a plain pointer.
  return static_cast<AnimationClip*>(ObjectRegistry::Instance().Adopt(std::move(clip)));
}

// --- states -------------------------------------------------------------------

void AnimationState::SetTime(float seconds) {
  // The next step includes the new time itself, so after a rewind an event at 0 fires. Clearing
  // the hold lets a Once state that had reached its end run again. Whether the state is enabled
  // does not change.
  time_ = seconds;
  eventsFromTime_ = true;
  heldAtEnd_ = false;
}

float AnimationState::NormalizedTime() const {
  const float length = Length();
  // Not wrapped: a looping state of length 2 at time 5 gives 2.5. A state with no clip or an empty
  // one reports 1.
  return length > 0 ? static_cast<float>(time_ / length) : 1.0f;
}

void AnimationState::SetNormalizedTime(float normalized) { SetTime(normalized * Length()); }

float AnimationState::Length() const {
  const AnimationClip* clip = clip_.Get();
  return clip != nullptr ? clip->Length() : 0.0f;
}

void AnimationState::Rewind() { SetTime(0); }

// --- the component ------------------------------------------------------------

AnimationClip* Animation::Clip() const {
  // The default clip comes first, then the first live clip in the list.
  if (AnimationClip* clip = clip_.Get()) return clip;
  for (const Ref<AnimationClip>& clip : clips_)
    if (clip.Alive()) return clip.Get();
  return nullptr;
}

void Animation::SetClip(AnimationClip* clip) {
  clip_ = clip;
  if (IsAlive(clip)) AddClip(clip);
}

void Animation::AddClip(AnimationClip* clip, std::string name) {
  if (!IsAlive(clip)) {
    Log::Error("Animation.AddClip on '{}': the clip is missing", GetSceneObject() ? GetSceneObject()->Name() : "");
    return;
  }
  // The list holds a clip once, but adding it again under another name gives it a further state
  // with its own time.
  if (std::find(clips_.begin(), clips_.end(), clip) == clips_.end()) clips_.emplace_back(clip);
  EnsureState(clip, name.empty() ? clip->Name() : name);
}

std::vector<AnimationClip*> Animation::Clips() const {
  std::vector<AnimationClip*> clips;
  for (const Ref<AnimationClip>& clip : clips_)
    if (clip.Alive()) clips.push_back(clip.Get());
  return clips;
}

// Finds or makes the state of that name. If it already holds the clip, it is returned with its
// progress untouched; if it holds another, it is bound to the new clip, takes over that clip's
// wrap mode, and is disabled and rewound. States are held by pointer, so growing the list does not
// move them.
AnimationState* Animation::EnsureState(AnimationClip* clip, const std::string& name) {
  AnimationState* state = GetState(name);
  if (state == nullptr) state = states_.emplace_back(std::make_unique<AnimationState>()).get();
  if (state->clip_ == clip) return state;
  state->name_ = name;
  state->clip_ = clip;
  state->wrapMode_ = clip->GetWrapMode();
  state->enabled_ = false;
  state->Rewind();
  return state;
}

AnimationState* Animation::GetState(std::string_view name) const {
  for (const auto& state : states_)
    if (state->name_ == name) return state.get();
  return nullptr;
}

bool Animation::Play() {
  AnimationClip* clip = Clip();
  if (clip == nullptr) {
    Log::Warning("Animation.Play on '{}': there is no default clip", GetSceneObject()->Name());
    return false;
  }
  // Makes sure that a state exists under the clip's present name, which the lookup by name below
  // needs.
  EnsureState(clip, clip->Name());
  return Play(clip->Name());
}

bool Animation::Play(std::string_view name) {
  AnimationState* state = GetState(name);
  if (state == nullptr || state->Clip() == nullptr) {
    Log::Warning("Animation.Play on '{}': there is no state '{}'", GetSceneObject()->Name(), name);
    return false;
  }
  // Play leaves one state running, so the others are disabled and rewound.
  for (const auto& other : states_) {
    if (other.get() == state) continue;
    other->enabled_ = false;
    other->Rewind();
  }
  // A state already running continues from its present time, so repeated calls do not restart it.
  if (!state->enabled_) {
    state->Rewind();
    state->enabled_ = true;
  }
  return true;
}

// Changes the states only; the scene keeps the pose that was last sampled.
void Animation::Stop() {
  for (const auto& state : states_) {
    state->enabled_ = false;
    state->Rewind();
  }
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* state = GetState(name)) {
    state->enabled_ = false;
    state->Rewind();
  }
}

bool Animation::IsPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& state) { return state->enabled_; });
}

bool Animation::IsPlaying(std::string_view name) const {
  const AnimationState* state = GetState(name);
  return state != nullptr && state->enabled_;
}

// States are applied in list order, so where two drive the same property the later one's value
// stands. A state's weight decides only whether it is sampled.
void Animation::Sample() {
  SceneObject* root = GetSceneObject();
  if (!IsAlive(root)) return;
  for (const auto& state : states_) {
    const AnimationClip* clip = state->clip_.Get();
    if (!state->enabled_ || state->weight_ <= 0 || clip == nullptr) continue;
    clip->SampleAt(*root, clip->WrappedTime(state->time_, state->wrapMode_));
  }
}

void Animation::Advance(float deltaTime) {
  // An event receiver may destroy this component or change its states.
  const auto keepAlive = shared_from_this();
  struct DueEvents {
    Ref<AnimationClip> clip;
    double from, to;
    bool includeFrom;
    WrapMode mode;
  };
  // Collected first and fired after the loop, because a receiver may change states_ while it is
  // being walked.
  std::vector<DueEvents> due;
  for (const auto& state : states_) {
    if (!state->enabled_) continue;
    const AnimationClip* clip = state->clip_.Get();
    if (clip == nullptr || state->heldAtEnd_) {
      // A Once state showed its end for a frame; now it stops.
      state->enabled_ = false;
      state->Rewind();
      continue;
    }
    const double from = state->time_;
    state->time_ += static_cast<double>(deltaTime) * state->speed_;
    // Only Once ends by itself; a ClampForever state stays enabled and its sampled time is
    // clamped. For a length of 2, a step of 0.2 from 1.9 is pulled back from 2.1 to 2 and held.
    // This call still samples the end and fires the events up to it, and the next one disables and
    // rewinds the state.
    if (state->wrapMode_ == WrapMode::Once) {
      const double length = clip->Length();
      if (state->speed_ >= 0 && state->time_ >= length) {
        state->time_ = length;
        state->heldAtEnd_ = true;
      } else if (state->speed_ < 0 && state->time_ <= 0) {
        state->time_ = 0;
        state->heldAtEnd_ = true;
      }
    }
    due.push_back({state->clip_, from, state->time_, state->eventsFromTime_, state->wrapMode_});
    // From now on a step starts where the last one ended, and events at that point have already
    // had their turn.
    state->eventsFromTime_ = false;
  }
  Sample();
  for (const DueEvents& events : due) {
    SceneObject* root = GetSceneObject();
    // Receivers of the previous clip's events may have destroyed the object or the next clip, so
    // both are fetched again.
    if (!IsAlive(root)) return;
    const AnimationClip* clip = events.clip.Get();
    if (clip != nullptr) clip->FireEvents(*root, events.from, events.to, events.includeFrom, events.mode);
  }
}

void Animation::OnEnable() {
  EnabledList<Animation>::Add(this);
  // Testing for a clip first avoids the warning that Play logs when there is none.
  if (playAutomatically_ && Clip() != nullptr) Play();
}

void Animation::OnDisable() { EnabledList<Animation>::Remove(this); }

void Animation::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("clip", clip_);
  t.Field("clips", clips_);
  t.Field("playAutomatically", playAutomatically_);
  // States hold run-time progress and are not stored; reading builds them again from the clips.
  if (!t.Reading()) return;
  size_t count = 0;
  if (t.BeginList("inlineClips", count)) {
    for (size_t i = 0; i < count; ++i)
      if (AnimationClip* clip = AnimationClip::ReadInline(t, "")) clips_.emplace_back(clip);
    t.EndList();
  }
  // Pointers obtained earlier from GetState are invalid after this.
  states_.clear();
  for (const Ref<AnimationClip>& clip : clips_)
    if (clip.Alive()) EnsureState(clip.Get(), clip->Name());
  // Adds the default clip to the list if it is not there yet.
  if (clip_.Alive()) AddClip(clip_.Get());
}

}  // namespace platform
