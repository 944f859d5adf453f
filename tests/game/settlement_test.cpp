// The result screen's count-up: it waits for the intro, counts at its speed
// in scaled time, shows whole numbers and then fires "End".
#include "game/settlement.h"
#include "support/engine_fixture.h"

#include "platform/animation/animator.h"
#include "platform/scene/resources.h"
#include "platform/scene/time.h"
#include "platform/ui/ui.h"

#include <filesystem>

using namespace platform;

namespace {

// Runs a Settlement with the real animator controller and follows it through the animator's
// states. The object is built inactive; Show() gives it a score, activates it and sets "Win". The
// intro state "SettlementStar" plays first, then the count fills the bars and texts, and its end
// leads to "SettlementSuccessful" or "SettlementFailure" according to "Win". The tests step frame
// by frame and use these states to tell where the count stands.
class SettlementTest : public testing_support::EngineTest {
 protected:
  Settlement* screen = nullptr;

  SettlementTest() {
    // The controller has to be in the assets folder before Load() below asks for it by name.
    std::filesystem::copy_file(std::filesystem::path(LIPSTICK_ASSETS_DIR) / "resources/anim/settlement.controller.json",
                               Assets() / "resources/settlement.controller.json");
    Engine();
    SceneObject* object = SceneObject::Create("settlement");
    // Kept inactive so that the component does not start before its fields and the score are set.
    object->SetActive(false);
    auto* animator = object->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(Resources::Current().Load<AnimatorController>("settlement"));
    screen = object->AddComponent<Settlement>();
    screen->m_Animator = animator;
    screen->speed = 50;
    screen->SettlementProgressBar_I_Image = object->AddComponent<Image>();
    screen->SettlementProgressBar_I_ghosting_Image = SceneObject::Create("ghost bar")->AddComponent<Image>();
    screen->CountNum_Text = SceneObject::Create("number")->AddComponent<Text>();
    screen->CountNum_ghosting_Text = SceneObject::Create("ghost number")->AddComponent<Text>();
    // This fill and the text "authored" are markers: while they are still there, the count has
    // written nothing.
    screen->SettlementProgressBar_I_Image->SetFillAmount(0.3f);
    screen->CountNum_Text->SetText("authored");
  }
  Animator* AnimatorOf() { return screen->m_Animator.Get(); }
  bool InState(const char* name) { return AnimatorOf()->GetCurrentAnimatorStateInfo(0).IsName(name); }
  void Show(int score, bool won) {
    screen->percentageCompletion = score;
    screen->GetSceneObject()->SetActive(true);
    // Set before any frame runs, so the value is in place when the count ends and the animator
    // picks the result state.
    AnimatorOf()->SetBool("Win", won);
  }
};

TEST_F(SettlementTest, TheCountWaitsForTheIntroThenTakesScoreOverSpeedSeconds) {
  Show(80, true);
  Frames(30);  // the 0.6 s intro is still on
  EXPECT_TRUE(InState("SettlementStar"));
  EXPECT_EQ(screen->CountNum_Text->GetText(), "authored");
  int framesCounting = 0;
  // The limit of 300 frames ends the loop if the result state never comes; the checks below then
  // fail instead of the test hanging.
  while (!InState("SettlementSuccessful") && framesCounting < 300) {
    Frames(1);
    if (!InState("SettlementStar")) ++framesCounting;
  }
  // 80 points at 50 per second: 1.6 s, 96 frames, plus the frame showing 80.
  EXPECT_NEAR(framesCounting, 98, 2);
  EXPECT_EQ(screen->CountNum_Text->GetText(), "80");
  EXPECT_EQ(screen->CountNum_ghosting_Text->GetText(), "80");
  // The bar shows the score as a share of 100.
  EXPECT_FLOAT_EQ(screen->SettlementProgressBar_I_Image->FillAmount(), 0.8f);
  EXPECT_FLOAT_EQ(screen->SettlementProgressBar_I_ghosting_Image->FillAmount(), 0.8f);
}

TEST_F(SettlementTest, TheTextsShowWholeNumbersOnly) {
  Show(80, false);
  // Looks at every frame because fractions could only show midway: one frame adds 50 / 60 = 0.83
  // points.
  for (int i = 0; i < 300 && !InState("SettlementFailure"); ++i) {
    Frames(1);
    const std::string& shown = screen->CountNum_Text->GetText();
    if (shown != "authored") {
      EXPECT_EQ(shown.find('.'), std::string::npos) << shown;
    }
  }
  EXPECT_TRUE(InState("SettlementFailure"));
}

TEST_F(SettlementTest, TimeScaleZeroHoldsTheCount) {
  Show(80, true);
  // One second is 0.4 s past the intro, about 20 of the 80 points, so the count is stopped while
  // still running.
  Frames(60);
  const std::string before = screen->CountNum_Text->GetText();
  Time::SetTimeScale(0);
  Frames(60);
  EXPECT_EQ(screen->CountNum_Text->GetText(), before);
  // The time scale is global, so it is put back before the test ends.
  Time::SetTimeScale(1);
}

TEST_F(SettlementTest, AScoreOfZeroEndsAtOnceLeavingTheAuthoredBarsAndTexts) {
  Show(0, false);
  // Two seconds leave room for the 0.6 s intro, after which a score of zero has nothing to count.
  for (int i = 0; i < 120 && !InState("SettlementFailure"); ++i) Frames(1);
  EXPECT_TRUE(InState("SettlementFailure"));
  EXPECT_EQ(screen->CountNum_Text->GetText(), "authored");
  EXPECT_FLOAT_EQ(screen->SettlementProgressBar_I_Image->FillAmount(), 0.3f);
}

}  // namespace
