// The frame-rate display: placed on a canvas only while its switch is on,
// at the authored position, showing the rate of real time.
#include "libs/core/debug/fps_hud.h"
#include "support/engine_fixture.h"

#include "platform/scene/time.h"
#include "platform/ui/ui.h"

using Brenn::Core::FpsHud;
using platform::SceneObject;

namespace {

// Sets up the two switches as assets, starts the engine, builds a canvas and calls FpsHud::AddTo,
// which returns the display or null. The assets are written before the engine starts, and a change
// to them needs a restart. A canvas belongs to the engine it was made in, so each start gets a new
// one.
class FpsHudTest : public testing_support::EngineTest {
 protected:
  // The two switches go into different assets, master into the settings and hud into the module,
  // so either can be off alone.
  void WriteSwitches(bool master, bool hud) {
    WriteResource("debug/common.asset.json",
                  std::string(R"({"type": "Brenn.Core.CommonDebugData", "settings": {"m_IsFpsHudEnable": )") +
                      (hud ? "true" : "false") + R"(, "m_FPSHudStartPos": [20, -40]}})");
    WriteResource("debug/debug_settings.asset.json",
                  std::string(R"({"type": "Brenn.Core.DebugSettings", "isEnabled": )") + (master ? "true" : "false") +
                      R"(, "moduleDatas": [{"resource": "debug/common"}]})");
  }
  platform::Canvas* MakeCanvas() {
    SceneObject* object = SceneObject::Create("UI");
    object->AddComponent<platform::RectTransform>();
    return object->AddComponent<platform::Canvas>();
  }
};

TEST_F(FpsHudTest, ItShowsTheRateOfRealTimeAtTheAuthoredCorner) {
  WriteSwitches(true, true);
  Engine();
  platform::Canvas* canvas = MakeCanvas();
  FpsHud* hud = FpsHud::AddTo(canvas);
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->GetTransform()->Parent(), canvas->GetTransform());
  auto* rect = hud->GetComponent<platform::RectTransform>();
  // The anchor is the corner at x 0, y 1 of the parent, and the position is an offset from it.
  EXPECT_EQ(rect->AnchorMin(), (platform::Vector2{0, 1}));
  EXPECT_EQ(rect->AnchoredPosition(), (platform::Vector2{20, -40}));

  // At scale 0 the scaled frame time is zero, so a rate worked out from it would have no time to
  // divide by.
  platform::Time::SetTimeScale(0);  // a paused game still shows its frame rate
  // At 60 frames a second, 31 frames cover a little over half a second.
  Frames(31);
  EXPECT_NEAR(hud->FramesPerSecond(), 60, 0.5f);
  // The rate may be off by up to 0.5, but the label shows a whole number and must match exactly.
  EXPECT_EQ(hud->label->GetText(), "60 FPS");
}

TEST_F(FpsHudTest, NothingIsPlacedWhileEitherSwitchIsOff) {
  WriteSwitches(false, true);
  Engine();
  EXPECT_EQ(FpsHud::AddTo(MakeCanvas()), nullptr);
  WriteSwitches(true, false);
  RestartEngine();
  EXPECT_EQ(FpsHud::AddTo(MakeCanvas()), nullptr);
  // Looks for the object by name, as a null result alone would not show that nothing was left in
  // the scene.
  EXPECT_EQ(SceneObject::Find("FpsHud"), nullptr);
}

}  // namespace
