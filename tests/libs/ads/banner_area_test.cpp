// The banner area: the backdrop sized to the SDK's banner at two screen
// sizes, the one controller across stage loads, a controller below a root
// (its canvas survives and the backdrop is drawn),
// the editor's start, and the banner safe area on a notched phone, in the
// editor's simulation and on rotation.
#include "support/engine_fixture.h"

#include "libs/ads/banner_background_controller.h"
#include "libs/ads/banner_safe_area.h"

#include "platform/base/system.h"
#include "platform/render/graphics.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"
#include "platform/scene/stages.h"
#include "platform/sdk/publisher_sdk.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;
using FerranoAds::BannerBackgroundController;
using FerranoAds::BannerSafeArea;

namespace {

// A banner canvas as the level stages have it: the controller on the root,
// the safe-area panel below it and the backdrop, inactive, at its bottom.
std::string BannerCanvas(const std::string& name) {
  // The raw string is cut wherever the name goes in. The backdrop's id is the name plus
  // "Backdrop", so "BannerCanvas" gives "BannerCanvasBackdrop", and the controller's reference
  // must be built the same way to find it. The backdrop's anchors meet at the bottom edge, which
  // makes sizeDelta.y its full height, while sizeDelta.x is only added to the parent's width.
  return R"({"name": ")" + name + R"(", "components": [
      {"type": "Canvas", "sortingOrder": 10, "match": 0},
      {"type": "BannerBackgroundController", "backgroundImage": {"ref": ")" +
         name + R"(Backdrop"}}],
    "children": [{"name": "BannerArea", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "BannerSafeArea"}],
      "children": [{"name": "Backdrop", "id": ")" +
         name + R"(Backdrop", "active": false, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "sizeDelta": [0, 0]},
        {"type": "Image"}]}]}]})";
}

// Gives each test two stages with the same banner canvas, so that loading the second brings a
// duplicate controller. The last height, the simulated device and the editor flag are static and
// outlive a test, so they are reset on the way out, and the first two on the way in as well.
class BannerAreaTest : public testing_support::EngineTest {
 protected:
  BannerAreaTest() {
    BannerBackgroundController::backgroundLastHeight = 0;
    BannerSafeArea::Sim = BannerSafeArea::SimDevice::None;
    WriteBuildList(R"({"stages": ["One", "Two"]})");
    // Both stages use the same canvas name, which lets a test count canvases by name to see
    // whether a duplicate stayed.
    WriteStage("One", R"({"objects": [)" + BannerCanvas("BannerCanvas") + "]}");
    WriteStage("Two", R"({"objects": [)" + BannerCanvas("BannerCanvas") + "]}");
    Engine();
  }
  ~BannerAreaTest() override {
    SystemInfo::SetEditor(false);
    BannerBackgroundController::backgroundLastHeight = 0;
    BannerSafeArea::Sim = BannerSafeArea::SimDevice::None;
  }

  // Goes through the controller's Instance, so it follows whichever controller survived the last
  // stage load. It needs a live controller with its image reference resolved.
  static RectTransform& Backdrop() {
    return *BannerBackgroundController::Instance->backgroundImage->GetComponent<RectTransform>();
  }
};

// The input is in screen pixels, the expected height and y in canvas units. The canvas is 720
// units wide, so 150 px on a 1080 px screen is 150 / 1.5 = 100 units. The backdrop is 20 units
// taller than the banner, 120, and its centre sits at half the banner's height, 50, so it reaches
// 10 units beyond the banner above and below. A height of zero or less gives 0 for both, without
// the extra 20.
struct BackdropCase {
  int screenWidth, screenHeight;
  int reported;  // banner height in screen pixels
  float height, y;
  const char* logged;
};

TEST_F(BannerAreaTest, TheBackdropTakesTheBannerHeightInCanvasUnitsAtTwoScreenSizes) {
  const BackdropCase cases[] = {
      {720, 1280, 50, 70, 25, "ShowBannersBackground:: Banner Height:: 70"},
      {720, 1280, 150, 170, 75, "ShowBannersBackground:: Banner Height:: 170"},
      {720, 1280, 0, 0, 0, "ShowBannersBackground:: Banner Height:: 0"},
      {720, 1280, -5, 0, 0, "ShowBannersBackground:: Banner Height:: 0"},
      // 1.5 screen pixels per canvas unit: 150 px is 100 units.
      {1080, 2340, 150, 120, 50, "ShowBannersBackground:: Banner Height:: 120"},
      {1080, 2340, 75, 70, 25, "ShowBannersBackground:: Banner Height:: 70"},
  };
  // The stage is loaded once; the screen is resized under the same controller, so the scale has to
  // be worked out at each event and not kept from Awake.
  Engine().GetStages().Load(0);
  for (const BackdropCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.screenWidth) + " px wide, " + std::to_string(c.reported) + " px reported");
    Screen::SetSize(c.screenWidth, c.screenHeight);
    log_.Clear();
    // Puts the backdrop back to inactive with no height, so a case cannot pass on what the
    // previous one left. The odd x values 12 and -4 would show a handler that overwrote the
    // horizontal part.
    Backdrop().GetSceneObject()->SetActive(false);
    Backdrop().SetSizeDelta({12, 0});
    Backdrop().SetAnchoredPosition({-4, 0});
    // Raises the event directly, without the SDK being set up, and the handler runs inside the
    // call, so no frame is needed before the checks.
    OrvoBanners::StatusChangeEvent().Invoke(c.reported);
    EXPECT_EQ(Backdrop().SizeDelta(), (Vector2{12, c.height})) << "the width is the backdrop's own";
    EXPECT_EQ(Backdrop().AnchoredPosition(), (Vector2{-4, c.y}));
    EXPECT_TRUE(Backdrop().GetSceneObject()->ActiveSelf()) << "activated whatever the height";
    // The stored height is the reported one, unconverted and unclamped: -5 stays -5 although the
    // backdrop gets 0. A later controller converts it again.
    EXPECT_EQ(BannerBackgroundController::backgroundLastHeight, c.reported);
    const auto messages = log_.Messages(LogLevel::Info);
    ASSERT_EQ(messages.size(), 2u);
    // The first message carries the reported pixels and the second the height applied in canvas
    // units, for example 150 and then 120.
    EXPECT_EQ(messages[0], "ShowBannersBackground:: Banner Height:: " + std::to_string(c.reported));
    EXPECT_EQ(messages[1], c.logged);
  }
}

TEST_F(BannerAreaTest, TheSdksBannerSizesTheBackdropUnderItOnANotchedPhone) {
  Screen::SetDevice(*FindDeviceProfile("iphone-x"));
  Engine().GetStages().Load(0);
  OrvoSdk::Setup();
  OrvoBanners::Show();
  Frames(2);
  // 156 px at 1.5625 px per unit, over the safe area's bottom edge at 102 px.
  const Rect backdrop = Backdrop().GetScreenRect();
  // The expected values are in screen pixels, so the 20 extra units become 31.25 px and the height
  // 187.25. The lower edge lies 10 units, 15.625 px, under the safe area's bottom, at 86.375.
  EXPECT_NEAR(backdrop.height, 156 + 20 * 1.5625f, 0.01f);
  EXPECT_NEAR(backdrop.y, 102 - 10 * 1.5625f, 0.01f);
  EXPECT_NEAR(backdrop.width, 1125, 0.01f);
}

TEST_F(BannerAreaTest, OneControllerSurvivesStageLoadsAndALaterOneShowsTheLastHeight) {
  Engine().GetStages().Load(0);
  BannerBackgroundController* first = BannerBackgroundController::Instance.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "Background Controller :: Awake:: Register Event"));
  // Leaves 60 as the last height, which the end of this test relies on after the controller is
  // gone.
  OrvoBanners::StatusChangeEvent().Invoke(60);
  log_.Clear();

  Engine().GetStages().Load(1);
  // The duplicate's removal is finished by the frame, so canvases and subscribers are counted only
  // after it.
  Frames(1);
  EXPECT_EQ(BannerBackgroundController::Instance.Get(), first);
  EXPECT_FALSE(first->IsDestroyed());
  int canvases = 0;
  // Adds the comparison itself, 1 for a matching name and 0 otherwise.
  for (const Canvas* canvas : Canvas::RootCanvases()) canvases += canvas->GetSceneObject()->Name() == "BannerCanvas";
  EXPECT_EQ(canvases, 1) << "the second stage's copy removed its whole scene object";
  EXPECT_FALSE(log_.Contains(LogLevel::Info, "Awake:: Register Event")) << "the copy never subscribed";
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "Background Controller :: OnDestroy:: UnRegister Event"));
  // The duplicate logs that it unregisters although it never subscribed. A count of 1 shows that
  // this did not take away the surviving controller's handler.
  EXPECT_EQ(OrvoBanners::StatusChangeEvent().Count(), 1u);

  log_.Clear();
  // With the survivor destroyed, the next stage's controller becomes the one in use. The static
  // height of 60 is all that carries over, and Awake applies it as 60 + 20 = 80 units on the 720
  // px screen.
  Object::Destroy(first->GetSceneObject());
  Frames(1);
  EXPECT_EQ(OrvoBanners::StatusChangeEvent().Count(), 0u);
  Engine().GetStages().Load(0);
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "Background Controller :: Awake:: Last Height: 60"));
  EXPECT_EQ(Backdrop().SizeDelta().y, 80);
  EXPECT_TRUE(Backdrop().GetSceneObject()->ActiveSelf());
}

// The colour of the screen at a pixel, as drawn.
Color32 ScreenPixel(int x, int y) {
  // Reads a rectangle of one pixel. The y coordinate counts from the bottom of the screen, as the
  // safe areas do.
  auto* pixel = New<Texture2D>(1, 1, TextureFormat::RGBA32);
  Graphics::ReadPixels(nullptr, {x, y, 1, 1}, *pixel, 0, 0);
  return pixel->GetPixel32(0, 0);
}

TEST_F(BannerAreaTest, AControllerBelowARootKeepsItsCanvasAndItsBackdropIsDrawnAfterStageLoads) {
  // Stage files are read at each load. The banner canvas sits below a root of
  // the stage, the controller below the canvas.
  WriteStage("One", R"({"objects": [{"name": "UI", "children": [
      {"name": "BannerCanvas", "components": [{"type": "Canvas", "match": 0}], "children": [
        {"name": "Holder", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "BannerBackgroundController", "backgroundImage": {"ref": "backdrop"}}],
         "children": [{"name": "Backdrop", "id": "backdrop", "active": false, "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "sizeDelta": [0, 0]},
            {"type": "Image", "color": [0, 1, 0, 1]}]}]}]},
      {"name": "Title"}]}]})");
  Screen::SetSize(1080, 2340);  // 1.5 screen pixels per canvas unit
  Engine().GetStages().Load(0);
  Log::SetConsoleEnabled(false);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning,
                            "Background Controller :: Awake:: [Holder] sits below [UI]; its canvas [BannerCanvas] "
                            "moves to the top level"));
  OrvoBanners::StatusChangeEvent().Invoke(150);  // 100 units: the backdrop spans -15 to 165 screen pixels
  // Stage two brings its own banner canvas with a controller, so this load tries both things at
  // once: the moved canvas must outlive stage one, and the newcomer must give way to it.
  Engine().GetStages().Load(1);
  Frames(1);
  Log::SetConsoleEnabled(true);
  ASSERT_TRUE(BannerBackgroundController::Instance);
  const Transform* holder = BannerBackgroundController::Instance->GetTransform();
  ASSERT_NE(holder->Parent(), nullptr);
  EXPECT_EQ(holder->Parent()->GetSceneObject()->Name(), "BannerCanvas") << "still under its canvas";
  EXPECT_EQ(holder->Parent()->Parent(), nullptr);
  EXPECT_EQ(SceneObject::Find("UI"), nullptr) << "the rest of the root went with its stage";
  EXPECT_EQ(SceneObject::Find("Title"), nullptr);
  EXPECT_EQ(Backdrop().SizeDelta().y, 120);
  // The upper edge is at 110 units, 165 px, so 150 lies inside the backdrop and 180 just above it.
  EXPECT_EQ(ScreenPixel(540, 150), (Color32{0, 255, 0, 255})) << "the backdrop is drawn";
  EXPECT_NE(ScreenPixel(540, 180), (Color32{0, 255, 0, 255})) << "and ends 10 units above the banner";
}

TEST_F(BannerAreaTest, InTheEditorTheBackdropStartsShownAtHeightZero) {
  SystemInfo::SetEditor(true);
  Engine().GetStages().Load(0);
  const auto messages = log_.Messages(LogLevel::Info);
  // Takes the first six messages only, since other components log after the controller's Awake.
  // The two height lines are the reported and the applied value, both 0 because the fixture
  // cleared the last height.
  const std::vector<std::string> awake(messages.begin(), messages.begin() + 6);
  EXPECT_EQ(awake, (std::vector<std::string>{
                       "Background Controller :: Enter Awake", "Background Controller :: Awake:: Register Event",
                       "Background Controller :: Awake:: Editor", "ShowBannersBackground:: Banner Height:: 0",
                       "ShowBannersBackground:: Banner Height:: 0", "Background Controller :: Exit Awake"}));
  EXPECT_TRUE(Backdrop().GetSceneObject()->ActiveSelf());
}

TEST_F(BannerAreaTest, TheBannerSafeAreaFollowsTheSafeAreaAndLogsOnlyChanges) {
  Screen::SetDevice(*FindDeviceProfile("iphone-x"));
  Engine().GetStages().Load(0);
  auto* area = SceneObject::Find("BannerArea")->GetComponent<BannerSafeArea>();
  EXPECT_EQ(area->LastSafeArea(), (Rect{0, 102, 1125, 2202}));
  // The anchors are the safe area's edges as fractions of the screen: its top is 102 + 2202 = 2304
  // of 2436.
  EXPECT_NEAR(area->Panel()->AnchorMin().y, 102.0f / 2436, 1e-6f);
  EXPECT_NEAR(area->Panel()->AnchorMax().y, 2304.0f / 2436, 1e-6f);
  EXPECT_TRUE(log_.Contains(LogLevel::Info,
                            "New safe area applied to BannerArea: x=0, y=102, w=1125, h=2202 on full extents w=1125, "
                            "h=2436"));
  log_.Clear();
  Frames(5);
  EXPECT_FALSE(log_.Contains(LogLevel::Info, "New safe area")) << "an unchanged safe area changes nothing";

  // A rotation is a new screen size together with a new safe area. One frame is enough for the
  // panel to notice it, and the whole change adds a single message.
  Screen::SetDevice(DeviceProfile{"landscape", 2436, 1125, Rect{132, 63, 2172, 1062}});
  Frames(1);
  EXPECT_NEAR(area->Panel()->AnchorMin().x, 132.0f / 2436, 1e-6f);
  EXPECT_EQ(log_.Count(LogLevel::Info), 1u);
}

TEST_F(BannerAreaTest, TheEditorSimulatesTheIphoneXSafeArea) {
  SystemInfo::SetEditor(true);
  // The simulated device is chosen before the stage loads, because the area is already applied
  // when the load returns and no frame is run here.
  BannerSafeArea::Sim = BannerSafeArea::SimDevice::iPhoneX;
  Screen::SetSize(1125, 2436);  // a full-screen device, as the editor's game view
  Engine().GetStages().Load(0);
  auto* area = SceneObject::Find("BannerArea")->GetComponent<BannerSafeArea>();
  const Rect applied = area->LastSafeArea();
  // The screen has no notch of its own, so a bottom edge of 102 can only come from the simulation.
  // At this size its proportions give back the phone's own pixels.
  EXPECT_NEAR(applied.y, 102, 1e-3f);
  EXPECT_NEAR(applied.width, 1125, 1e-3f);
  EXPECT_NEAR(applied.height, 2202, 1e-3f);
  EXPECT_NEAR(area->Panel()->AnchorMin().y, 0.04187192f, 1e-6f);
  EXPECT_NEAR(area->Panel()->AnchorMax().x, 1, 1e-6f);
  EXPECT_NEAR(area->Panel()->AnchorMax().y, 0.9458128f, 1e-6f);
}

TEST_F(BannerAreaTest, TheEditorSimulatesTheLandscapeSafeAreaUnlessTheScreenIsTallerThanWide) {
  SystemInfo::SetEditor(true);
  BannerSafeArea::Sim = BannerSafeArea::SimDevice::iPhoneX;
  Screen::SetSize(1000, 1000);  // a square screen is not portrait
  Engine().GetStages().Load(0);
  auto* area = SceneObject::Find("BannerArea")->GetComponent<BannerSafeArea>();
  const Rect applied = area->LastSafeArea();
  // The simulated area is kept as proportions and scaled to the screen, so x is 1000 * 132 / 2436,
  // about 54.2, and y is 1000 * 63 / 1125 = 56.
  EXPECT_NEAR(applied.x, 1000 * 132.0f / 2436, 1e-3f);
  EXPECT_NEAR(applied.y, 1000 * 63.0f / 1125, 1e-3f);
  EXPECT_NEAR(applied.width, 1000 * 2172.0f / 2436, 1e-3f);
  EXPECT_NEAR(applied.height, 1000 * 1062.0f / 1125, 1e-3f);
  // Sim still names a device; leaving the editor is enough to make the next frame use the real
  // safe area.
  SystemInfo::SetEditor(false);
  Frames(1);
  EXPECT_EQ(area->LastSafeArea(), Screen::SafeArea()) << "outside the editor, the device's own";
}

TEST_F(BannerAreaTest, ASafeAreaOfNothingIsNeverApplied) {
  // On a screen of size 0 the anchor fractions would be 0 / 0. The area is skipped instead, so the
  // panel keeps the anchors from the stage file and the last safe area stays at its default.
  Screen::SetDevice(DeviceProfile{"flat", 0, 0, Rect{0, 0, 0, 0}});
  Engine().GetStages().Load(0);
  auto* area = SceneObject::Find("BannerArea")->GetComponent<BannerSafeArea>();
  Frames(2);
  EXPECT_EQ(area->LastSafeArea(), (Rect{}));
  EXPECT_EQ(area->Panel()->AnchorMax(), (Vector2{1, 1}));
  EXPECT_FALSE(log_.Contains(LogLevel::Info, "New safe area"));
}

}  // namespace
