// Animation curves and legacy animation: curve evaluation and its file form,
// clips posing a hierarchy, events once per pass of their time, the end of a
// Once clip as seen by code that polls normalizedTime, clips from the
// resource folder and from stage files.
#include "support/engine_fixture.h"

#include "platform/animation/animation.h"
#include "platform/animation/animation_curve.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/scene/json_fields.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/stage_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace platform;

namespace {

// --- curves ---------------------------------------------------------------------

struct CurvePoint {
  const char* what;
  AnimationCurve curve;
  float time;
  float expected;
};

// Holds no state: each CurvePoint below runs as its own test, and its text is shown only when the
// value is wrong.
class CurveEvaluation : public testing::TestWithParam<CurvePoint> {};

TEST_P(CurveEvaluation, GivesTheAuthoredValue) {
  const CurvePoint& point = GetParam();
  EXPECT_NEAR(point.curve.Evaluate(point.time), point.expected, 1e-5f) << point.what;
}

// The fall-off curve of a brush: 1 at the centre, 0 at the rim, leaving with slope -1.
const AnimationCurve kFalloff({{0, 1, 0, 0}, {1, 0, -1, 0}});
// Tangents are per second: over a 2-second segment an out-tangent of 2 adds 2 × 2 × h10(s).
const AnimationCurve kLongSegment({{0, 0, 0, 2}, {2, 0, 0, 0}});
// One step tangent on either side of a segment makes the whole segment hold the left key's value.
// Here it is the out-tangent of the left key, so 0.99 still gives 1 and the jump to 3 comes
// exactly at time 1.
const AnimationCurve kStepOut({{0, 1, 0, AnimationCurve::kStepTangent}, {1, 3, 0, 0}});
// The same hold asked for from the other side, by the in-tangent of the right key.
const AnimationCurve kStepIn({{0, 1, 0, 0}, {1, 3, AnimationCurve::kStepTangent, 0}});

// The linear curve rises 4 over 2 seconds, a slope of 2, so 0.5 gives 1 and 1.5 gives 3. The ease
// curve has flat ends: at s = 0.1 it is 3s² − 2s³ = 0.03 − 0.002 = 0.028, times 10 gives 0.28. A
// curve without keys gives 0, and a single key gives its value at any distance, whatever its
// tangents say.
INSTANTIATE_TEST_SUITE_P(
    Hermite, CurveEvaluation,
    testing::Values(
        CurvePoint{"first key", kFalloff, 0.0f, 1.0f}, CurvePoint{"last key", kFalloff, 1.0f, 0.0f},
        // h00 + h11·m1 = 0.5 + (−0.125)(−1)
        CurvePoint{"between keys", kFalloff, 0.5f, 0.625f}, CurvePoint{"clamped before", kFalloff, -3.0f, 1.0f},
        CurvePoint{"clamped after", kFalloff, 7.0f, 0.0f},
        // h10(0.5) · 2 · 2 = 0.125 · 4
        CurvePoint{"tangent scaled by segment", kLongSegment, 1.0f, 0.5f},
        CurvePoint{"linear", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
        CurvePoint{"linear, later", AnimationCurve::Linear(0, 0, 2, 4), 1.5f, 3.0f},
        CurvePoint{"ease in-out midpoint", AnimationCurve::EaseInOut(0, 0, 1, 10), 0.5f, 5.0f},
        CurvePoint{"ease in-out slow start", AnimationCurve::EaseInOut(0, 0, 1, 10), 0.1f, 0.28f},
        CurvePoint{"constant", AnimationCurve::Constant(0, 1, 4), 0.3f, 4.0f},
        CurvePoint{"step out holds", kStepOut, 0.99f, 1.0f}, CurvePoint{"step out lands", kStepOut, 1.0f, 3.0f},
        CurvePoint{"step in holds", kStepIn, 0.5f, 1.0f}, CurvePoint{"no keys", AnimationCurve(), 0.5f, 0.0f},
        CurvePoint{"one key", AnimationCurve({{0.5f, 7, 3, 3}}), -1.0f, 7.0f}));

TEST(AnimationCurveTest, KeepsKeysInTimeOrderAndRefusesASecondKeyAtOneTime) {
  AnimationCurve curve;
  // AddKey returns the index at which the key landed. The key at 0 goes in front of the one at 1
  // and so also gets index 0; the key at 0.5 then lands between them, at 1.
  EXPECT_EQ(curve.AddKey(1, 10), 0);
  EXPECT_EQ(curve.AddKey(0, 0), 0);
  EXPECT_EQ(curve.AddKey(0.5f, 2), 1);
  // A refusal is told by -1 and leaves the curve as it was: the key at 0.5 keeps its value 2, not
  // 99.
  EXPECT_EQ(curve.AddKey(0.5f, 99), -1);
  ASSERT_EQ(curve.Length(), 3);
  EXPECT_EQ(curve.Keys()[1].value, 2.0f);
  EXPECT_EQ(curve.EndTime(), 1.0f);
}

TEST(AnimationCurveTest, ReadsCompactKeysFromAFileAndWritesThemBack) {
  LogCapture log;
  // A key is either time and value, or time, value, in-tangent and out-tangent. The later key
  // comes first here to show that reading sorts, and the third entry has a length that fits
  // neither form.
  const auto file = nlohmann::json::parse(R"({"keys": [[1, 0, -1, 1e30], [0, 1], [2, 5, 0]]})");
  AnimationCurve curve;
  // The last argument resolves references to objects. Keys are plain numbers, so one that finds
  // nothing is enough.
  JsonFieldReader reader(file, "",
                         [](const nlohmann::json&, const TypeInfo&, const std::string&) -> Object* { return nullptr; });
  curve.Transfer(reader);

  ASSERT_EQ(curve.Length(), 2) << "the three-number key is refused";
  // The path in the message counts from 0 in the order of the file, so 2 is the third entry.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "at /keys/2: a key has 3 numbers"));
  EXPECT_EQ(curve.Keys()[0].time, 0.0f) << "sorted by time";
  // 1e30 in the file stands for the step tangent, since JSON has no way to write infinity.
  EXPECT_EQ(curve.Keys()[1].outTangent, AnimationCurve::kStepTangent);

  JsonFieldWriter writer;
  curve.Transfer(writer);
  const nlohmann::json& keys = writer.Result()["keys"];
  ASSERT_EQ(keys.size(), 2u);
  // The tangents that the file left out were read as 0, and writing spells them out, so a
  // two-number key comes back with four.
  EXPECT_EQ(keys[0], nlohmann::json::parse("[0, 1, 0, 0]"));
  EXPECT_EQ(keys[1][2].get<float>(), -1.0f);
  EXPECT_EQ(keys[1][3].get<float>(), 1e30f) << "infinity is written as 1e30";
}

// --- legacy animation -------------------------------------------------------------

// Records the animation events it receives, with the play time they fired at.
class EventRecorder : public Behaviour {
  LIPSTICK_OBJECT(EventRecorder, Behaviour)

 public:
  std::vector<std::string> calls;
  std::vector<float> times;
  // The state whose time is noted with each call. It has to match the name of the clip being
  // played; the default fits the clips named "wave" in this fixture.
  std::string watchedState = "wave";

  void OnStart() { Record("start"); }
  void OnMark(int value) { Record("mark " + std::to_string(value)); }
  // std::to_string gives six decimals, so 2.5 is "2.500000" and its first four characters are
  // "2.50".
  void OnScale(float value) { Record("scale " + std::to_string(value).substr(0, 4)); }
  // An event without a string parameter leaves "end " with its trailing space, and the tests
  // compare against exactly that.
  void OnEnd(const std::string& text) { Record("end " + text); }

 private:
  // Adds one entry to both lists, so times[i] belongs to calls[i]. The time is -1 when the object
  // has no Animation or the Animation has no state of the watched name.
  void Record(std::string call) {
    calls.push_back(std::move(call));
    const auto* animation = GetComponent<Animation>();
    const AnimationState* state = animation ? animation->GetState(watchedState) : nullptr;
    times.push_back(state ? state->Time() : -1.0f);
  }
};
// Clip events name their operation as text, and these are the names they can use. The parameter
// type of the operation decides which of the event's int, float and string parameters it is given.
LIPSTICK_REGISTER(EventRecorder, "Tests.AnimationEventRecorder", [](auto& t) {
  t.Op("OnStart", &EventRecorder::OnStart);
  t.Op("OnMark", &EventRecorder::OnMark);
  t.Op("OnScale", &EventRecorder::OnScale);
  t.Op("OnEnd", &EventRecorder::OnEnd);
});

// Leaves the int, float and string parameters at their defaults; a test that needs one sets it on
// the result.
AnimationEvent Event(float time, std::string function) {
  AnimationEvent event;
  event.time = time;
  event.functionName = std::move(function);
  return event;
}

size_t CountOf(const std::vector<std::string>& calls, const std::string& call) {
  return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
}

// Sets up an actor that carries both the animation and the recorder of its events, with a child
// "arm" for curves that use a path.
class AnimationTest : public testing_support::EngineTest {
 protected:
  AnimationTest() {
    // The module is added before the Engine() call, so that the recorder's type is registered
    // before the objects below use it.
    AddTestModule([](platform::Engine& e) { e.Types().Add<EventRecorder>(); });
    Engine();
    actor_ = SceneObject::Create("Actor");
    arm_ = SceneObject::Create("arm");
    arm_->GetTransform()->SetParent(actor_->GetTransform(), false);
    // The values on y and z are not 0, so a curve on x that wrongly reset the other axes would
    // show.
    arm_->GetTransform()->SetLocalPosition({0, 5, 5});
    recorder_ = actor_->AddComponent<EventRecorder>();
    animation_ = actor_->AddComponent<Animation>();
  }

  // A clip with events at its start, its middle and its end (added out of order).
  AnimationClip* EventClip(WrapMode mode, float length) {
    auto* clip = New<AnimationClip>();
    clip->SetName("wave");
    clip->SetLength(length);
    clip->SetWrapMode(mode);
    // The end event goes in first, so a clip that fired events in the order of adding would fail
    // the tests.
    clip->AddEvent(Event(length, "OnEnd"));
    clip->AddEvent(Event(0, "OnStart"));
    // With a length of 0.5 this lies at 0.25 and is recorded as "mark 7".
    AnimationEvent mark = Event(length / 2, "OnMark");
    mark.intParameter = 7;
    clip->AddEvent(mark);
    animation_->AddClip(clip);
    return clip;
  }

  SceneObject* actor_ = nullptr;
  SceneObject* arm_ = nullptr;
  EventRecorder* recorder_ = nullptr;
  Animation* animation_ = nullptr;
};

TEST_F(AnimationTest, LoopingEventsFireOncePerPassIncludingStartAndEndAtEveryWrap) {
  EventClip(WrapMode::Loop, 0.5f);
  ASSERT_TRUE(animation_->Play("wave"));
  Frames(100);  // 1.67 s: passes start at 0, 0.5, 1.0 and 1.5

  const auto& calls = recorder_->calls;
  // 100 frames cover 3.33 passes of half a second. The fourth pass has started, but its middle at
  // 1.75 s and its end at 2 s are still ahead, hence one start more than marks and ends.
  EXPECT_EQ(CountOf(calls, "start"), 4u);
  EXPECT_EQ(CountOf(calls, "mark 7"), 3u) << "at 0.25, 0.75 and 1.25";
  EXPECT_EQ(CountOf(calls, "end "), 3u) << "at 0.5, 1.0 and 1.5";
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0], "start");
  EXPECT_EQ(calls[1], "mark 7");
  EXPECT_EQ(calls[2], "end ") << "the end of a pass fires before the next pass's start";
  EXPECT_EQ(calls[3], "start");
  // Each fires in the step that passes its time.
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i] != "mark 7") continue;
    // A looping state's time keeps growing instead of going back to 0, so the remainder gives the
    // place within the pass: 0.75 becomes 0.25.
    const float local = std::fmod(recorder_->times[i], 0.5f);
    EXPECT_GE(local, 0.25f);
    // A step may overshoot the event's time by up to one frame; the extra hundredth allows for
    // rounding.
    EXPECT_LT(local, 0.25f + kFrame * 1.01f);
  }
  EXPECT_GT(animation_->GetState("wave")->NormalizedTime(), 3.0f) << "loops count in normalizedTime";
}

TEST_F(AnimationTest, OnceEventsAtStartAndEndFireExactlyOnce) {
  EventClip(WrapMode::Once, 0.5f);
  animation_->Play("wave");
  // Two seconds are four times the clip's length, enough for a wrongly repeated event to appear.
  Frames(120);
  EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"start", "mark 7", "end "}));
  EXPECT_FALSE(animation_->IsPlaying());
}

TEST_F(AnimationTest, EventsPassTheArgumentTheOperationTakesToEveryReceiver) {
  // A second recorder on the same object: an event goes to each component that has the operation,
  // not just to the first.
  auto* second = actor_->AddComponent<EventRecorder>();
  auto* clip = New<AnimationClip>();
  clip->SetName("wave");
  clip->SetLength(1);
  AnimationEvent scale = Event(0.1f, "OnScale");
  scale.floatParameter = 2.5f;
  AnimationEvent end = Event(0.2f, "OnEnd");
  end.stringParameter = "bye";
  // Added later-first again; the expected order below follows the times 0.1 and 0.2.
  clip->AddEvent(end);
  clip->AddEvent(scale);
  // No component has this operation. That gives a warning and does not keep the other two events
  // from arriving.
  clip->AddEvent(Event(0.3f, "NobodyListens"));
  animation_->AddClip(clip);
  animation_->Play("wave");
  // Half a second, which passes all three events while the one-second clip is still running.
  Frames(30);

  const std::vector<std::string> expected{"scale 2.50", "end bye"};
  EXPECT_EQ(recorder_->calls, expected);
  EXPECT_EQ(second->calls, expected);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "'NobodyListens' of clip 'wave' at 0.3s has no receiver on 'Actor'"));
}

TEST_F(AnimationTest, AOnceClipShowsItsEndToPollingCodeBeforeItStops) {
  // Shorter than three frames: the third step jumps past the end.
  EventClip(WrapMode::Once, 0.04f);
  animation_->Play("wave");
  AnimationState* state = (*animation_)["wave"];
  ASSERT_NE(state, nullptr);

  std::vector<float> polled;
  // One frame at a time, because the held end lasts for a single frame and a longer run would step
  // over it. A frame is 1/60 s, or 0.4167 of this clip: the third step would reach 1.25 and is
  // held at 1, and the fourth stops the state.
  for (int frame = 0; frame < 5; ++frame) {
    Frames(1);
    polled.push_back(state->NormalizedTime());
  }
  ASSERT_EQ(polled.size(), 5u);
  EXPECT_NEAR(polled[0], 0.4167f, 1e-3f);
  EXPECT_NEAR(polled[1], 0.8333f, 1e-3f);
  EXPECT_EQ(polled[2], 1.0f) << "held at the end for a frame";
  EXPECT_EQ(polled[3], 0.0f) << "then stopped and rewound";
  EXPECT_FALSE(state->Enabled());
  EXPECT_FALSE(animation_->IsPlaying());
  // The held frame and the stop after it do not fire the end event a second time.
  EXPECT_EQ(CountOf(recorder_->calls, "end "), 1u);
}

TEST_F(AnimationTest, ACurveMovesAChildAndClampForeverHoldsTheLastPose) {
  auto* clip = New<AnimationClip>();
  clip->SetName("slide");
  clip->SetWrapMode(WrapMode::ClampForever);
  // Paths start at the object with the Animation: "arm" is its child, and the empty path below is
  // the object itself. No length is set, so the clip takes its one second from the curves.
  clip->SetCurve("arm", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 2));
  clip->SetCurve("", "localEulerAngles.y", AnimationCurve::Linear(0, 0, 1, 90));
  animation_->AddClip(clip);
  animation_->Play("slide");

  // Half of the one-second curves: x is halfway to 2 and the angle halfway to 90.
  Frames(30);
  const Vector3 half = arm_->GetTransform()->LocalPosition();
  EXPECT_NEAR(half.x, 1.0f, 1e-4f);
  EXPECT_EQ(half.y, 5.0f) << "unanimated axes keep their values";
  EXPECT_EQ(half.z, 5.0f);
  EXPECT_NEAR(actor_->GetTransform()->LocalEulerAngles().y, 45.0f, 1e-2f);

  // Two seconds in all, one past the end. The pose stays at the last key while the state goes on
  // playing, so its normalized time reaches 2 instead of stopping at 1.
  Frames(90);
  EXPECT_NEAR(arm_->GetTransform()->LocalPosition().x, 2.0f, 1e-6f);
  EXPECT_TRUE(animation_->IsPlaying());
  EXPECT_NEAR(animation_->GetState("slide")->NormalizedTime(), 2.0f, 1e-3f);
}

TEST_F(AnimationTest, SampleAppliesAStatesPoseNowWithoutPlaying) {
  auto* clip = New<AnimationClip>();
  clip->SetName("slide");
  clip->SetCurve("arm", "localScale.z", AnimationCurve::Linear(0, 1, 2, 3));
  animation_->AddClip(clip);
  AnimationState* state = animation_->GetState("slide");
  // A quarter of the two-second clip is 0.5 s, where the scale has risen from 1 to 1.5.
  state->SetNormalizedTime(0.25f);
  // The state is enabled just around Sample, so that its pose is applied while no frame gets the
  // chance to move its time on.
  state->SetEnabled(true);
  animation_->Sample();
  state->SetEnabled(false);
  EXPECT_NEAR(arm_->GetTransform()->LocalScale().z, 1.5f, 1e-5f);
  // Had the state gone on, five frames would have brought the scale to about 1.58.
  Frames(5);
  EXPECT_NEAR(arm_->GetTransform()->LocalScale().z, 1.5f, 1e-5f) << "a disabled state does not advance";
}

TEST_F(AnimationTest, CurvesDriveMaterialColourFloatsAndTheActiveFlag) {
  arm_->AddComponent<MeshRenderer>()->SetMaterial(Material::Create(ShaderKind::Unlit, Color::White()));
  auto* clip = New<AnimationClip>();
  clip->SetName("fade");
  clip->SetCurve("arm", "material.color.a", AnimationCurve::Linear(0, 1, 1, 0));
  clip->SetCurve("arm", "material._Glow", AnimationCurve::Constant(0, 1, 0.75f));
  // The step tangent keeps the flag at 1 until the second key. A sloping curve would pass through
  // values between on and off.
  clip->SetCurve("arm", "active", AnimationCurve({{0, 1, 0, 0}, {0.5f, 0, AnimationCurve::kStepTangent, 0}}));
  // A position has no w. The warning comes from SetCurve itself, before the clip is added or
  // played, and the other curves still work.
  clip->SetCurve("arm", "localPosition.w", AnimationCurve::Constant(0, 1, 1));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "the property 'localPosition.w' (path 'arm') cannot be animated"));
  animation_->AddClip(clip);
  animation_->Play("fade");

  // At 0.25 s alpha has fallen by a quarter, and red shows that the other channels of the colour
  // are left alone.
  Frames(15);
  const Material* material = arm_->GetComponent<Renderer>()->GetMaterial();
  EXPECT_NEAR(material->GetColor().a, 0.75f, 1e-4f);
  EXPECT_EQ(material->GetColor().r, 1.0f);
  EXPECT_EQ(material->GetFloat("_Glow"), 0.75f);
  EXPECT_TRUE(arm_->ActiveSelf());
  // 35 frames are 0.58 s, past the key at 0.5 that switches the arm off.
  Frames(20);
  EXPECT_FALSE(arm_->ActiveSelf());
}

struct WrapPoint {
  WrapMode mode;
  double playTime;
  float clipTime;
};

class ClipWrapping : public testing::TestWithParam<WrapPoint> {};

TEST_P(ClipWrapping, MapsPlayTimeIntoTheClip) {
  AnimationClip clip;
  clip.SetLength(1);
  // The mode is handed in with the time, so one clip serves for all modes without setting its own.
  EXPECT_NEAR(clip.WrappedTime(GetParam().playTime, GetParam().mode), GetParam().clipTime, 1e-6f);
}

// With a length of 1, Loop takes two whole passes off 2.25. PingPong is on its way back at 1.25,
// so it reads 0.75, and runs forwards again at 2.25. Once and ClampForever both stay at the end.
INSTANTIATE_TEST_SUITE_P(Modes, ClipWrapping,
                         testing::Values(WrapPoint{WrapMode::Loop, 2.25, 0.25f},
                                         WrapPoint{WrapMode::PingPong, 1.25, 0.75f},
                                         WrapPoint{WrapMode::PingPong, 2.25, 0.25f},
                                         WrapPoint{WrapMode::Once, 1.25, 1.0f},
                                         WrapPoint{WrapMode::ClampForever, 9.0, 1.0f}));

TEST_F(AnimationTest, PlayStopsOtherStatesAndAnUnknownNameIsLogged) {
  EventClip(WrapMode::Loop, 1);
  auto* other = New<AnimationClip>();
  other->SetName("other");
  animation_->AddClip(other);
  animation_->Play("wave");
  Frames(3);
  // Playing a state that is already playing neither restarts nor rewinds it.
  animation_->Play("wave");
  EXPECT_GT(animation_->GetState("wave")->Time(), 0.0f) << "playing on from where it is";
  // Starting another state stops this one and puts its time back to 0, so a later Play would begin
  // at the start.
  animation_->Play("other");
  EXPECT_FALSE(animation_->IsPlaying("wave"));
  EXPECT_EQ(animation_->GetState("wave")->Time(), 0.0f);
  EXPECT_FALSE(animation_->Play("missing"));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "there is no state 'missing'"));
  animation_->Stop();
  EXPECT_FALSE(animation_->IsPlaying());
}

TEST_F(AnimationTest, ClipsComeFromTheResourceFolderAndFromStageFiles) {
  // The stage below names this clip by its path without ".anim.json". Its curve has tangents of 1
  // over a rise of 2 in 2 seconds, which makes it a straight line.
  WriteResource("anim/tumokouhong.anim.json", R"({
    "length": 2, "wrapMode": "Once",
    "curves": [ { "path": "lips", "property": "localScale.x", "keys": [[0, 1, 1, 1], [2, 3, 1, 1]] } ],
    "events": [ { "time": 1, "function": "OnMark", "int": 4 } ] })");
  const char* stage = R"({ "objects": [
    { "name": "Girl", "components": [
        { "type": "Tests.AnimationEventRecorder" },
        { "type": "Animation", "clip": { "resource": "anim/tumokouhong" },
          "inlineClips": [ { "name": "blink", "wrapMode": "Loop",
                             "curves": [ { "property": "localPosition.y", "keys": [[0, 0], [1, 1]] } ] } ] } ],
      "children": [ { "name": "lips" } ] } ] })";
  std::vector<SceneObject*> roots;
  std::string error;
  // Parse only builds the objects and hands back the roots; EnterStage then brings them into the
  // stage, and after that the default clip is playing.
  ASSERT_TRUE(StageLoader::Parse(stage, "Level.json", roots, error)) << error;
  ASSERT_EQ(roots.size(), 1u);
  StageLoader::EnterStage(roots[0], nullptr);

  SceneObject* girl = roots[0];
  auto* animation = girl->GetComponent<Animation>();
  ASSERT_NE(animation, nullptr);
  ASSERT_NE(animation->Clip(), nullptr);
  EXPECT_EQ(animation->Clip()->Name(), "tumokouhong") << "a clip file is named after the file";
  ASSERT_EQ(animation->Clips().size(), 2u);
  // The inline clip comes first in the list and the clip named by "clip" after it.
  EXPECT_EQ(animation->Clips()[0]->GetWrapMode(), WrapMode::Loop);
  EXPECT_NE(animation->GetState("blink"), nullptr);
  EXPECT_TRUE(animation->IsPlaying("tumokouhong")) << "played automatically";

  girl->GetComponent<EventRecorder>()->watchedState = "tumokouhong";
  // 62 frames are a little more than one second, so the event at 1 s has passed and the scale is 1
  // + 1.033.
  Frames(62);
  EXPECT_NEAR(girl->GetTransform()->Find("lips")->LocalScale().x, 1 + 62 * kFrame, 1e-4f);
  EXPECT_EQ(girl->GetComponent<EventRecorder>()->calls, std::vector<std::string>{"mark 4"});
}

}  // namespace
