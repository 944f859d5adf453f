// Popup animation: the default show (overshooting scale, fade, the end after
// 0.35 s), the layers letting rays through meanwhile, time scale 0, effects
// switched off, the hide, a hide during a show, the end call dying with the
// popup, a popup without its layers, and the fields of a stage file.
#include "support/engine_fixture.h"

#include "libs/layout/popup_anim.h"

#include "platform/scene/stages.h"
#include "platform/scene/time.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

// Builds a popup under a canvas with its two layers, UIRoot and UnAnimRoot, as direct children,
// each with a CanvasGroup whose alpha and ray blocking the tests read.
class PopupAnimTest : public testing_support::EngineTest {
 protected:
  PopupAnimTest() {
    Engine();
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    popupObject_ = Element("Popup", canvas);
    content_ = Layer("UIRoot");
    backdrop_ = Layer("UnAnimRoot");
    popup_ = popupObject_->AddComponent<PopupAnim>();
  }

  static SceneObject* Element(const char* name, SceneObject* parent) {
    SceneObject* object = SceneObject::Create(name);
    object->GetTransform()->SetParent(parent->GetTransform(), false);
    object->AddComponent<RectTransform>();
    object->AddComponent<Image>();
    return object;
  }
  CanvasGroup* Layer(const char* name) { return Element(name, popupObject_)->AddComponent<CanvasGroup>(); }

  float ContentScale() const { return content_->GetTransform()->LocalScale().x; }
  // True only when both layers block rays, so a false answer tells that at least one lets them
  // through.
  bool BlocksRays() const { return content_->BlocksRaycasts() && backdrop_->BlocksRaycasts(); }
  // The callback refers to the caller's counter, which therefore has to outlive every frame in
  // which the callback could still run.
  PopupAnim::Callback Count(int& calls) {
    return [&calls] { ++calls; };
  }

  SceneObject* popupObject_;
  CanvasGroup* content_;
  CanvasGroup* backdrop_;
  PopupAnim* popup_;
};

TEST_F(PopupAnimTest, TheDefaultShowOvershootsFadesInAndEndsAfterTheScaleTime) {
  int over = 0;
  popup_->ShowUis(Count(over));
  // No frame has run yet: the call itself puts the layers in their starting state, so the popup is
  // not seen at full size first.
  EXPECT_EQ(ContentScale(), 0) << "starts from nothing at once";
  EXPECT_EQ(content_->Alpha(), 0);
  EXPECT_EQ(backdrop_->Alpha(), 0);
  EXPECT_FALSE(content_->BlocksRaycasts());
  EXPECT_FALSE(backdrop_->BlocksRaycasts());

  float largest = 0;
  // Twenty frames are about 0.333 s, just short of the 0.35 s scale time, so the end has not come
  // when the loop is over.
  for (int frame = 1; frame <= 20; ++frame) {
    Frames(1);
    largest = std::max(largest, ContentScale());
    // Six frames are 0.1 s of the 0.2 s fade. Quad-in squares the progress, so the alpha is near
    // 0.25 rather than 0.5.
    if (frame == 6) {
      EXPECT_NEAR(content_->Alpha(), Evaluate(Ease::InQuad, 0.5f), 1e-3f) << "half the fade";
    }
    if (frame == 12) {
      EXPECT_EQ(backdrop_->Alpha(), 1) << "faded in after 0.2 s";
    }
  }
  EXPECT_GT(largest, 1.05f) << "back-out overshoots";
  EXPECT_EQ(over, 0);
  EXPECT_FALSE(BlocksRays()) << "rays pass while it animates";
  // Frame 21 lands on 0.35 s, where rounding could decide either way; frame 22 is surely past it.
  Frames(2);  // 0.35 s
  EXPECT_EQ(ContentScale(), 1);
  EXPECT_EQ(over, 1);
  EXPECT_TRUE(BlocksRays());
  Frames(60);
  EXPECT_EQ(over, 1);
}

TEST_F(PopupAnimTest, AtTimeScaleZeroTheTweensRunButTheEndWaitsForScaledTime) {
  // The tweens go by real time and the end call by scaled time, so the popup can look finished
  // while its callback is pending and rays still pass.
  Time::SetTimeScale(0);
  int over = 0;
  popup_->ShowUis(Count(over));
  Frames(60);
  EXPECT_EQ(ContentScale(), 1);
  EXPECT_EQ(content_->Alpha(), 1);
  EXPECT_EQ(over, 0);
  EXPECT_FALSE(BlocksRays());
  Time::SetTimeScale(1);
  // The end still needs its full 0.35 s after the scale returns; 22 frames give about 0.367 s.
  Frames(22);
  EXPECT_EQ(over, 1);
  EXPECT_TRUE(BlocksRays());
}

TEST_F(PopupAnimTest, WithBothEffectsOffNothingMovesYetRaysPassForTheLongerDuration) {
  popup_->useScaleEffect = false;
  popup_->useAlphaEffect = false;
  // Makes the fade the longer of the two durations, 0.5 s against 0.35 s. Both still count towards
  // the end although neither effect runs: it has not come after 29 frames, 0.483 s, but has after
  // 31.
  popup_->alphaAniTime = 0.5f;
  // A scale other than 0 or 1 shows that the popup neither resets it at the start nor sets it at
  // the end.
  content_->GetTransform()->SetLocalScale({0.5f, 0.5f, 0.5f});
  int over = 0;
  popup_->ShowUis(Count(over));
  Frames(29);
  EXPECT_EQ(over, 0);
  EXPECT_FALSE(BlocksRays());
  EXPECT_EQ(ContentScale(), 0.5f);
  EXPECT_EQ(content_->Alpha(), 1);
  Frames(2);
  EXPECT_EQ(over, 1);
  EXPECT_TRUE(BlocksRays());
}

TEST_F(PopupAnimTest, AHideShrinksAndFadesFromWhereTheLayersAreAndBlocksRaysAgainAtTheEnd) {
  // Starting below 1 tells the cases apart: after one frame, a twelfth of the fade, quad-out gives
  // about 0.67 from 0.8, but would give about 0.84 from 1.
  content_->SetAlpha(0.8f);
  int over = 0;
  popup_->HideUI(Count(over));
  Frames(1);
  EXPECT_LT(content_->Alpha(), 0.8f);
  EXPECT_GT(content_->Alpha(), 0.6f);
  Frames(21);
  EXPECT_EQ(ContentScale(), 0);
  EXPECT_EQ(content_->Alpha(), 0);
  EXPECT_EQ(backdrop_->Alpha(), 0);
  EXPECT_EQ(over, 1);
  EXPECT_TRUE(BlocksRays());
  EXPECT_TRUE(popupObject_->ActiveSelf()) << "hiding leaves the popup active";
}

TEST_F(PopupAnimTest, TheDefaultHideFadesWithQuadOutAndShrinksWithBackIn) {
  // The callback is optional: null is accepted.
  popup_->HideUI(nullptr);
  Frames(6);  // 0.1 s: half the fade, two sevenths of the scale
  // Quad-out is at 0.75 half way through, which leaves an alpha of 0.25; quad-in would leave 0.75.
  EXPECT_NEAR(content_->Alpha(), 1 - Evaluate(Ease::OutQuad, 0.5f), 1e-3f);
  EXPECT_NEAR(backdrop_->Alpha(), 1 - Evaluate(Ease::OutQuad, 0.5f), 1e-3f);
  // Back-in is below 0 early on, so taking it from 1 gives a scale above 1.
  EXPECT_NEAR(ContentScale(), 1 - Evaluate(Ease::InBack, 0.1f / 0.35f), 1e-3f);
  EXPECT_GT(ContentScale(), 1) << "back-in swells before it shrinks";
}

TEST_F(PopupAnimTest, AHideDuringAShowCancelsTheShowsEnd) {
  int shown = 0, hidden = 0;
  popup_->ShowUis(Count(shown));
  // A second show before the first is over: the hide has to cancel whatever end calls the two have
  // pending.
  popup_->ShowUis(Count(shown));
  Frames(6);
  popup_->HideUI(Count(hidden));
  // Now 23 frames, about 0.383 s, have passed since the shows, but only about 0.283 s since the
  // hide, so an end that had survived would already have counted.
  Frames(17);  // past the shows' end, before the hide's
  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(BlocksRays()) << "the shows' end no longer blocks rays under the hide";
  Frames(60);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(ContentScale(), 0);
}

TEST_F(PopupAnimTest, TheEndCallEndsWithThePopup) {
  int over = 0;
  popup_->ShowUis(Count(over));
  Frames(5);
  // The pending end call is dropped with its popup; 60 frames are well past the time at which it
  // was due.
  Object::Destroy(popupObject_);
  Frames(60);
  EXPECT_EQ(over, 0);
}

TEST_F(PopupAnimTest, APopupWithoutItsLayersLogsAnErrorAndDoesNothing) {
  // Immediate, so that the layer is already gone when ShowUis is called below without a frame in
  // between.
  Object::DestroyImmediate(backdrop_->GetSceneObject());
  SceneObject* other = Element("Other", SceneObject::Find("Canvas"));
  SceneObject* inner = Element("UIRoot", Element("Deeper", other));
  // With the right name and a CanvasGroup, only its depth under Deeper keeps this object from
  // serving as the layer.
  inner->AddComponent<CanvasGroup>();
  auto* withoutLayers = other->AddComponent<PopupAnim>();
  int over = 0;
  Log::SetConsoleEnabled(false);
  // Two popups with two calls each make the four errors counted below; each call fails on its own,
  // without running the callback or touching the layer that is there.
  for (PopupAnim* popup : {popup_, withoutLayers}) {
    popup->ShowUis(Count(over));
    popup->HideUI(Count(over));
  }
  Log::SetConsoleEnabled(true);
  Frames(60);
  EXPECT_EQ(over, 0);
  EXPECT_EQ(ContentScale(), 1) << "untouched";
  EXPECT_TRUE(content_->BlocksRaycasts());
  EXPECT_EQ(log_.Count(LogLevel::Error), 4u);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "PopupAnim->ShowUis: popup [Popup] needs the direct children"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "\"UnAnimRoot\" is missing"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "PopupAnim->HideUI: popup [Other]"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "\"UIRoot\" is missing")) << "a grandchild is not a layer";
}

TEST_F(PopupAnimTest, AStageSetsTheEasingsByNameAndShowsThePopupByName) {
  WriteBuildList(R"({"stages": ["Popup"]})");
  // Easing names start in lower case here, "easeInOutSine" for Ease::InOutSine. "bouncy" is
  // unknown on purpose, to show that one bad name costs a warning but not the other fields.
  WriteStage("Popup", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Popup", "components": [{"type": "RectTransform"},
         {"type": "PopupAnim", "scaleShowType": "linear", "alphaHideType": "easeInOutSine",
          "scaleAniTime": 0.5, "toScale": [2, 2, 2], "alphaShowType": "bouncy"}],
       "children": [
         {"name": "UIRoot", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}]},
         {"name": "UnAnimRoot", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}]}]}]}]})");
  RestartEngine();
  Engine().GetStages().Load(0);
  auto* popup = SceneObject::Find("Popup")->GetComponent<PopupAnim>();
  EXPECT_EQ(popup->scaleShowType, Ease::Linear);
  EXPECT_EQ(popup->alphaHideType, Ease::InOutSine);
  EXPECT_EQ(popup->alphaShowType, Ease::InQuad) << "an unknown name keeps the default";
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "easing field \"alphaShowType\": no easing is named \"bouncy\""));

  // Runs the show by its name, as a stage would, and without a callback.
  ASSERT_TRUE(InvokeOperation(*popup, "ShowUis"));
  // Fifteen frames are 0.25 s of the 0.5 s scale time, and half of the way from 0 to 2 is 1.
  Frames(15);
  EXPECT_NEAR(popup->ScaleCanvas->GetTransform()->LocalScale().x, 1.0f, 0.01f) << "linear: half way at 0.25 s";
  // In all 45 frames, 0.75 s, have passed, so the scale has settled on the stage's toScale of 2
  // and rays are blocked again.
  Frames(30);
  EXPECT_EQ(popup->ScaleCanvas->GetTransform()->LocalScale().x, 2);
  EXPECT_TRUE(popup->ScaleCanvas->BlocksRaycasts());
}

}  // namespace
