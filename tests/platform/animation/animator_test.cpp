// Animator state machines: controllers from the resource folder and from
// stage files, transitions on triggers, bools, ints and exit time, playing a
// state at a normalised time, manual steps, and clip curves and events.
#include "support/engine_fixture.h"

#include "platform/animation/animator.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/stage_file.h"

#include <string>
#include <vector>

using namespace platform;

namespace {

// The result screen: an intro that leaves by itself, a looping wait, and a
// success or failure animation chosen by "Win" once "End" is triggered.
const char* kSettlement = R"({
  "parameters": [ { "name": "Win", "type": "Bool" }, { "name": "End", "type": "Trigger" } ],
  "layers": [ { "name": "Base Layer", "defaultState": "SettlementStar",
    "states": [
      { "name": "Wait", "length": 1, "loop": true },
      { "name": "SettlementStar", "length": 0.5 },
      { "name": "SettlementSuccessful", "length": 0.5 },
      { "name": "SettlementFailure", "length": 0.5 } ],
    "transitions": [
      { "from": "SettlementStar", "to": "Wait", "hasExitTime": true, "exitTime": 1 },
      { "from": "Wait", "to": "SettlementSuccessful",
        "conditions": [ { "parameter": "End", "mode": "If" }, { "parameter": "Win", "mode": "If" } ] },
      { "from": "Wait", "to": "SettlementFailure",
        "conditions": [ { "parameter": "End", "mode": "If" }, { "parameter": "Win", "mode": "IfNot" } ] } ] } ] })";

// The character: nods or shakes its head once "value" is set.
const char* kGirl = R"({
  "parameters": [ { "name": "value", "type": "Int", "default": 0 } ],
  "layers": [ { "states": [
      { "name": "idle", "length": 2, "loop": true },
      { "name": "head_yes", "clip": { "resource": "anim/nod" } },
      { "name": "head_no", "inlineClip": { "name": "shake", "length": 0.8 } } ],
    "transitions": [
      { "from": "Any", "to": "head_yes", "canTransitionToSelf": false,
        "conditions": [ { "parameter": "value", "mode": "Equals", "threshold": 1 } ] },
      { "from": "Any", "to": "head_no", "canTransitionToSelf": false,
        "conditions": [ { "parameter": "value", "mode": "Equals", "threshold": 2 } ] } ] } ] })";

// The nod: the head turns 20 degrees down over a second, with a call half-way.
const char* kNod = R"({ "length": 1,
  "curves": [ { "path": "head", "property": "localEulerAngles.x", "keys": [[0, 0, 20, 20], [1, 20, 20, 20]] } ],
  "events": [ { "time": 0.5, "function": "OnNod", "int": 1 } ] })";

// Adds up the event's int argument. The nod event passes 1, so the sum equals the number of times
// it fired.
class NodCounter : public Behaviour {
  LIPSTICK_OBJECT(NodCounter, Behaviour)

 public:
  int nods = 0;
  void OnNod(int count) { nods += count; }
};
// "OnNod" must equal the function named in kNod, since the event finds the method by this
// registered name.
LIPSTICK_REGISTER(NodCounter, "Tests.NodCounter", [](auto& t) { t.Op("OnNod", &NodCounter::OnNod); });

// Puts the two controllers and the nod clip into the resource folder. The girl controller refers
// to "anim/nod", so that clip file has to be there by the time the controller is loaded.
class AnimatorTest : public testing_support::EngineTest {
 protected:
  AnimatorTest() {
    WriteResource("anim/settlement.controller.json", kSettlement);
    WriteResource("anim/girl.controller.json", kGirl);
    WriteResource("anim/nod.anim.json", kNod);
    Engine();
  }

  // Takes the resource name without ".controller.json". The child "head" is needed by the nod
  // clip, whose curve has that path. A controller that fails to load is reported by a non-fatal
  // expectation, as ASSERT cannot be used in a function that returns a value.
  Animator* MakeAnimator(const char* controller) {
    auto* object = SceneObject::Create("Animated");
    auto* head = SceneObject::Create("head");
    head->GetTransform()->SetParent(object->GetTransform(), false);
    auto* animator = object->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(Resources::Current().Load<AnimatorController>(controller));
    EXPECT_NE(animator->RuntimeAnimatorController(), nullptr);
    return animator;
  }

  // Returns a snapshot by value, so it has to be asked for again after each step.
  static AnimatorStateInfo Info(const Animator* animator) { return animator->GetCurrentAnimatorStateInfo(0); }
};

// Looks at frames 29 and 31 and avoids frame 30, where the time is nominally equal to the exit
// time of 0.5 s and float rounding could decide either way.
TEST_F(AnimatorTest, LeavesAStateWhenItsExitTimeIsReached) {
  Animator* animator = MakeAnimator("anim/settlement");
  // kSettlement lists "Wait" first, so this also shows that "defaultState" wins over the order of
  // the states.
  EXPECT_TRUE(Info(animator).IsName("SettlementStar"));
  Frames(29);  // 0.483 s of a 0.5 s state
  EXPECT_TRUE(Info(animator).IsName("SettlementStar"));
  EXPECT_NEAR(Info(animator).normalizedTime, 29 * kFrame / 0.5f, 1e-4f);
  Frames(2);
  EXPECT_TRUE(Info(animator).IsName("Wait"));
  EXPECT_TRUE(Info(animator).IsName("Base Layer.Wait")) << "the full path names it too";
  EXPECT_FALSE(Info(animator).IsName("SettlementStar"));
  EXPECT_TRUE(Info(animator).loop);
}

// The success transition needs both "End" and "Win". With "Win" already set, 60 further frames in
// Wait show that one fulfilled condition is not enough.
TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndIsConsumed) {
  Animator* animator = MakeAnimator("anim/settlement");
  animator->SetBool("Win", true);
  // 40 frames are 0.67 s, enough for the 0.5 s intro to leave for Wait by its exit time.
  Frames(40);
  ASSERT_TRUE(Info(animator).IsName("Wait"));
  Frames(60);
  EXPECT_TRUE(Info(animator).IsName("Wait")) << "nothing happens before the trigger";

  animator->SetTrigger("End");
  // GetBool also reads a trigger: true while it is pending, false once a transition has used it.
  EXPECT_TRUE(animator->GetBool("End"));
  Frames(1);
  EXPECT_TRUE(Info(animator).IsName("SettlementSuccessful"));
  EXPECT_FALSE(animator->GetBool("End")) << "consumed by the transition";

  // 60 frames in a 0.5 s state make exactly 2.0, so the frame that entered the state added no time
  // to it.
  Frames(60);  // a second in a 0.5 s state that does not loop
  EXPECT_TRUE(Info(animator).IsName("SettlementSuccessful"));
  EXPECT_NEAR(Info(animator).normalizedTime, 2.0f, 1e-3f) << "normalizedTime grows past 1";
}

// Both transitions out of Wait ask for "End"; they differ in "Win", tested with If in one and
// IfNot in the other, so at most one of them can match.
TEST_F(AnimatorTest, ABoolChoosesBetweenTransitionsOnOneTrigger) {
  Animator* animator = MakeAnimator("anim/settlement");
  Frames(40);
  animator->SetTrigger("End");  // "Win" keeps its default, false
  Frames(1);
  EXPECT_TRUE(Info(animator).IsName("SettlementFailure"));
}

struct Reaction {
  int value;
  const char* state;
  float normalizedTimeAfterASecond;
};

// Combines the AnimatorTest fixture with parameters. TestWithParam would bring in a second
// testing::Test base, so the bare parameter interface is used.
class AnimatorReaction : public AnimatorTest, public testing::WithParamInterface<Reaction> {};

TEST_P(AnimatorReaction, AnIntParameterPicksTheReaction) {
  Animator* animator = MakeAnimator("anim/girl");
  Frames(3);
  ASSERT_TRUE(Info(animator).IsName("idle"));
  // The transitions start from "Any" and their condition stays true as long as the value does.
  // "canTransitionToSelf": false is what keeps the state from being entered again each frame.
  animator->SetInteger("value", GetParam().value);
  EXPECT_EQ(animator->GetInteger("value"), GetParam().value);
  Frames(1);
  EXPECT_TRUE(Info(animator).IsName(GetParam().state));
  Frames(60);
  EXPECT_TRUE(Info(animator).IsName(GetParam().state)) << "no restart while the value stays";
  EXPECT_NEAR(Info(animator).normalizedTime, GetParam().normalizedTimeAfterASecond, 1e-3f);
}

// One second is 1.0 of the 1 s nod and 1 / 0.8 = 1.25 of the shake. The value 3 meets no
// condition, so idle has run through all 3 + 1 + 60 = 64 frames of its 2 s.
INSTANTIATE_TEST_SUITE_P(Values, AnimatorReaction,
                         testing::Values(Reaction{1, "head_yes", 1.0f}, Reaction{2, "head_no", 1.25f},
                                         Reaction{3, "idle", 64.0f / 60 / 2}));

// Play changes the reported state and time at once, but the objects are posed by the next step.
// Update(0) forces that step without moving time on: halfway along 0 to 20 degrees is 10.
TEST_F(AnimatorTest, PlayAtANormalisedTimeAndAZeroStepPosesAtOnce) {
  Animator* animator = MakeAnimator("anim/girl");
  Transform* head = animator->GetTransform()->Find("head");
  animator->Play("head_yes", 0, 0.5f);
  EXPECT_TRUE(Info(animator).IsName("head_yes"));
  EXPECT_FLOAT_EQ(Info(animator).normalizedTime, 0.5f);
  EXPECT_EQ(head->LocalEulerAngles().x, 0.0f) << "posed at the next step";
  animator->Update(0);
  EXPECT_NEAR(head->LocalEulerAngles().x, 10.0f, 1e-3f);

  // The offset is in seconds here, not a fraction of the state. Layer -1 still finds the state in
  // the controller's single layer.
  animator->PlayInFixedTime("head_no", -1, 0.4f);
  EXPECT_TRUE(Info(animator).IsName("head_no"));
  EXPECT_NEAR(Info(animator).normalizedTime, 0.5f, 1e-6f) << "0.4 s of 0.8 s";
  animator->Play("nowhere");
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "no state 'nowhere'"));
}

// Disabling stops the automatic steps but not Update called by hand. Speed scales those manual
// steps too: 0.5 s at speed 2 counts as 1 s of the 2 s idle, adding 0.5 to 0.25.
TEST_F(AnimatorTest, UpdateStepsByHandAndADisabledAnimatorStandsStill) {
  Animator* animator = MakeAnimator("anim/girl");
  animator->SetEnabled(false);
  Frames(30);
  EXPECT_EQ(Info(animator).normalizedTime, 0.0f);
  animator->Update(0.5f);
  EXPECT_FLOAT_EQ(Info(animator).normalizedTime, 0.25f) << "0.5 s of the 2 s idle";
  animator->SetSpeed(2);
  animator->Update(0.5f);
  EXPECT_FLOAT_EQ(Info(animator).normalizedTime, 0.75f);
}

// Deactivating the object resets both the current state and the parameters to their defaults. Code
// that hides an animated object must set its parameters again afterwards.
TEST_F(AnimatorTest, DisablingStartsTheAnimatorOver) {
  Animator* animator = MakeAnimator("anim/girl");
  animator->SetInteger("value", 1);
  Frames(5);
  ASSERT_TRUE(Info(animator).IsName("head_yes"));
  animator->GetSceneObject()->SetActive(false);
  EXPECT_TRUE(Info(animator).IsName("idle"));
  EXPECT_EQ(animator->GetInteger("value"), 0);
}

TEST_F(AnimatorTest, AStatesClipPosesTheHierarchyAndFiresItsEvents) {
  Animator* animator = MakeAnimator("anim/girl");
  // Sits on the animator's own object, which is where the clip's events are delivered.
  auto* counter = animator->GetSceneObject()->AddComponent<NodCounter>();
  animator->SetInteger("value", 1);
  Frames(1);  // enters head_yes
  // Counted from the entering frame, 30 frames are 0.5 s: half of the 20 degrees, and the time of
  // the nod event.
  Frames(30);
  EXPECT_NEAR(animator->GetTransform()->Find("head")->LocalEulerAngles().x, 10.0f, 1e-2f);
  EXPECT_EQ(counter->nods, 1);
  Frames(60);
  EXPECT_NEAR(animator->GetTransform()->Find("head")->LocalEulerAngles().x, 20.0f, 1e-3f) << "held at the end";
  EXPECT_EQ(counter->nods, 1) << "a state that does not loop fires its events once";
}

// The clips come in the order of the states that use them, one loaded from a resource and one
// written inline. "idle" has just a length and adds nothing to the list.
TEST_F(AnimatorTest, ListsTheControllersClipsWithTheirLengths) {
  Animator* animator = MakeAnimator("anim/girl");
  const std::vector<AnimationClip*> clips = animator->AnimationClips();
  ASSERT_EQ(clips.size(), 2u) << "states with a plain length have no clip";
  EXPECT_EQ(clips[0]->Name(), "nod");
  EXPECT_FLOAT_EQ(clips[0]->Length(), 1.0f);
  EXPECT_EQ(clips[1]->Name(), "shake");
  EXPECT_FLOAT_EQ(clips[1]->Length(), 0.8f);
  EXPECT_TRUE(clips[1]->SurvivesStageLoads()) << "a clip inside a controller file lives with the controller";
}

// Neither a default state nor lengths are given, so the first state is entered and lasts 1 s. The
// transition to the unknown "c" is reported with a warning, and the one from "a" to "b" still
// works.
TEST_F(AnimatorTest, AControllerWrittenInAStageFileWorksAndMistakesAreLogged) {
  const char* stage = R"({ "objects": [ { "name": "Screen", "components": [
      { "type": "Animator", "speed": 0.5, "inlineController": {
          "parameters": [ { "name": "go", "type": "Trigger" } ],
          "layers": [ { "states": [ { "name": "a" }, { "name": "b" } ],
                        "transitions": [ { "from": "a", "to": "b",
                                           "conditions": [ { "parameter": "go", "mode": "If" } ] },
                                         { "from": "b", "to": "c", "hasExitTime": true } ] } ] } } ] } ] })";
  std::vector<SceneObject*> roots;
  std::string error;
  ASSERT_TRUE(StageLoader::Parse(stage, "Screen.json", roots, error)) << error;
  StageLoader::EnterStage(roots[0], nullptr);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "a transition leads to the unknown state 'c'"));

  auto* animator = roots[0]->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  // 60 frames at speed 0.5 advance the state by 0.5 s.
  Frames(60);
  EXPECT_TRUE(Info(animator).IsName("a"));
  EXPECT_NEAR(Info(animator).normalizedTime, 0.5f, 1e-4f) << "speed 0.5 over a 1 s state";
  animator->SetTrigger("go");
  Frames(1);
  EXPECT_TRUE(Info(animator).IsName("b"));

  animator->SetBool("missing", true);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "parameter 'missing' does not exist"));
  // "go" exists but is a trigger, so the message differs from the one for an unknown name.
  animator->SetInteger("go", 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "parameter 'go' is a Trigger"));
  // Layer 0 is in "b" at this point, so a false answer shows that a bad layer index does not fall
  // back to the first layer.
  EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(3).IsName("b"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "no layer 3"));
}

}  // namespace
