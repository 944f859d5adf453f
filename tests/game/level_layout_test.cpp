// The level stages on notched phones: every text and button of the level UI
// and of the result screen lies inside the safe area, the backgrounds
// stretched back to the screen edges cover the notch and home-indicator
// bands, and the banner's backdrop lies under the banner, below the controls.
#include "app/check_levels.h"

#include "game/settlement.h"

#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/scene/engine.h"
#include "platform/scene/stages.h"
#include "platform/sdk/publisher_sdk.h"
#include "platform/ui/ui.h"

#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

class LevelLayoutTest : public ::testing::TestWithParam<const char*> {
 protected:
  LevelLayoutTest() {
    EngineOptions options = testing_support::GameEngineOptions(user_);
    options.device = GetParam();
    engine_ = std::make_unique<Engine>(options);
  }
  ~LevelLayoutTest() override {
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(user_, ignored);
  }

  void Frames(int n) { engine_->RunFrames(n, 1.0f / 60); }

  // The texts and buttons drawn now that do not lie inside the safe area.
  static std::vector<std::string> OutsideTheSafeArea() {
    const Rect safe = Screen::SafeArea();
    std::vector<std::string> outside;
    ForEachGraphic([&](const UiVisit& v) {
      const SceneObject* object = v.graphic.GetSceneObject();
      const bool control = dynamic_cast<const Text*>(&v.graphic) != nullptr || object->GetComponent<Button>();
      if (!control || v.state.alpha <= 0) return;
      const Rect r = v.state.frame.ScreenRect();
      constexpr float kSlack = 0.5f;
      if (r.XMin() < safe.XMin() - kSlack || r.XMax() > safe.XMax() + kSlack || r.YMin() < safe.YMin() - kSlack ||
          r.YMax() > safe.YMax() + kSlack)
        outside.push_back(object->Name());
    });
    return outside;
  }
  static Rect ScreenRectOf(const char* name) {
    return SceneObject::Find(name)->GetComponent<RectTransform>()->GetScreenRect();
  }
  static bool CoversTheScreenHeight(const char* name) {
    const Rect r = SceneObject::Find(name)->GetComponent<RectTransform>()->GetScreenRect();
    return r.YMin() <= 0.5f && r.YMax() >= static_cast<float>(Screen::Height()) - 0.5f;
  }

  std::filesystem::path user_ = testing_support::MakeTempFolder("lipstick-layout");
  std::unique_ptr<Engine> engine_;
};

TEST_P(LevelLayoutTest, EveryTextAndButtonOfTheLevelAndItsResultScreenIsInsideTheSafeArea) {
  for (int level = 0; level < engine_->GetStages().StageCount() - 1; ++level) {
    SCOPED_TRACE(engine_->GetStages().BuildList()[static_cast<size_t>(level)]);
    engine_->GetStages().Load(level);
    Frames(2);
    EXPECT_EQ(OutsideTheSafeArea(), std::vector<std::string>{});
    const Rect band = SceneObject::Find("HeaderBand")->GetComponent<RectTransform>()->GetScreenRect();
    EXPECT_NEAR(band.YMax(), static_cast<float>(Screen::Height()), 0.5f) << "the header band runs up into the notch";

    // The banner strip sits on the safe area's bottom edge; its backdrop reaches past it.
    ASSERT_TRUE(OrvoBanners::IsShown());
    const Rect safe = Screen::SafeArea();
    const auto bannerTop = safe.YMin() + static_cast<float>(OrvoBanners::GetHeight());
    const Rect backdrop = ScreenRectOf("BannerBackdrop");
    EXPECT_LT(backdrop.YMin(), safe.YMin());
    EXPECT_GT(backdrop.YMax(), bannerTop);
    EXPECT_NEAR(backdrop.width, static_cast<float>(Screen::Width()), 0.5f);
    EXPECT_GE(ScreenRectOf("FinishButton").YMin(), backdrop.YMax()) << "the finish button stays clear of the banner";
  }

  // Finish the last level played and follow it to its result screen.
  Input::Queue(InputEvent::KeyDown(Key::Space));
  Frames(1);
  Input::Queue(InputEvent::KeyUp(Key::Space));
  Settlement* result = nullptr;
  for (int i = 0; i < 600 && result == nullptr; ++i) {
    Frames(1);
    for (Settlement* s : app::StageComponents<Settlement>())
      if (s->GetSceneObject()->ActiveInHierarchy()) result = s;
  }
  ASSERT_NE(result, nullptr);
  Frames(30);  // the popup has shown
  EXPECT_EQ(OutsideTheSafeArea(), std::vector<std::string>{});
  EXPECT_TRUE(CoversTheScreenHeight("UnAnimRoot")) << "the result's backdrop fills the screen";
}

TEST_P(LevelLayoutTest, TheTestStagesTitleAndButtonsAreInsideTheSafeArea) {
  engine_->GetStages().Load("SampleScene");
  Frames(2);
  EXPECT_EQ(OutsideTheSafeArea(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Phones, LevelLayoutTest, ::testing::Values("iphone-x", "iphone-14", "pixel-7"));

}  // namespace
