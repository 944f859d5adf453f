// Paint lands where the player aims: a lipstick held still with the pointer
// over a point of the plate paints its spot centred under the pointer, a few
// pixels at most away, on the reference screen and on tall phones, while the
// tool itself shows above the pointer; and the level's aim mark sits on that
// spot while the stroke paints.
#include "app/check_levels.h"

#include "game/plate_control.h"
#include "game/stroke_feedback.h"
#include "game/tool_control.h"

#include "platform/base/ray.h"
#include "platform/input/input.h"
#include "platform/paint/paint.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/stages.h"
#include "platform/ui/ui.h"

#include "support/engine_fixture.h"
#include "support/pointer_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace platform;

namespace {

using testing_support::OnScreen;

struct ScreenSetup {
  const char* name;
  int width = 720;
  int height = 1280;
  const char* device = "";
};

void PrintTo(const ScreenSetup& setup, std::ostream* out) { *out << setup.name; }

class ToolAimTest : public ::testing::TestWithParam<ScreenSetup> {
 protected:
  ToolAimTest() {
    EngineOptions options = testing_support::GameEngineOptions(user_);
    options.screenWidth = GetParam().width;
    options.screenHeight = GetParam().height;
    options.device = GetParam().device;
    engine_ = std::make_unique<Engine>(options);
    engine_->GetStages().Load(0);
    Frames(2);
  }
  ~ToolAimTest() override {
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(user_, ignored);
  }

  void Frames(int n) { engine_->RunFrames(n, 1.0f / 60); }
  void Pointer(const InputEvent& event) { testing_support::StepPointer(*engine_, event); }
  // The plate's pixel under a screen point, if the point is over the plate.
  static std::optional<Vector2> PlatePixelUnder(Paintable& plate, Vector2 screen) {
    const Ray ray = Camera::Main()->ScreenPointToRay({screen.x, screen.y, 0});
    for (const RaycastHit& hit : Physics::RaycastAll(ray))
      if (hit.collider != nullptr && hit.collider->GetComponent<Paintable>() == &plate)
        return plate.ToPixel(hit.textureCoord);
    return std::nullopt;
  }

  std::filesystem::path user_ = testing_support::MakeTempFolder("lipstick-aim");
  std::unique_ptr<Engine> engine_;
};

TEST_P(ToolAimTest, TheSpotPaintedLiesUnderThePointerAndTheAimMarkOnIt) {
  ToolControl* tool = app::StageComponents<ToolControl>().front();
  Paintable* plate = app::StageComponents<Paintable>().front();
  Texture2D* paint = plate->PaintTexture();
  ASSERT_NE(paint, nullptr);
  const Vector2 centre = OnScreen(plate->GetTransform()->Position());
  const Vector2 grip = OnScreen(tool->GetTransform()->Position() + Vector3{0, 0.5f, 0});
  const float step = 0.12f * static_cast<float>(Screen::Width());
  const Vector2 aims[] = {centre, centre + Vector2{-step, 0}, centre + Vector2{step, step}, centre + Vector2{0, -step}};
  for (const Vector2 aim : aims) {
    SCOPED_TRACE(std::to_string(aim.x) + ", " + std::to_string(aim.y));
    // Picked up, then taken straight to the point and held there.
    Pointer(InputEvent::PointerDown(grip));
    Pointer(InputEvent::PointerMove(grip + Vector2{0, 20}));
    const std::vector<Color32> before = paint->GetPixels32();
    Pointer(InputEvent::PointerMove(aim));
    Frames(20);

    // The spot: the weighted centre of the pixels this hold changed.
    const std::vector<Color32> after = paint->GetPixels32();
    double sum = 0, sx = 0, sy = 0;
    for (int y = 0; y < paint->Height(); ++y)
      for (int x = 0; x < paint->Width(); ++x) {
        const size_t i = static_cast<size_t>(y * paint->Width() + x);
        const int w = std::abs(before[i].r - after[i].r) + std::abs(before[i].g - after[i].g) +
                      std::abs(before[i].b - after[i].b);
        sum += w, sx += w * (x + 0.5), sy += w * (y + 0.5);
      }
    ASSERT_GT(sum, 0) << "the hold painted nothing";
    const Vector2 spot{static_cast<float>(sx / sum), static_cast<float>(sy / sum)};

    // Texture pixels to screen pixels, from the plate's pixels under the aim and one pixel beside it.
    const auto under = PlatePixelUnder(*plate, aim);
    const auto right = PlatePixelUnder(*plate, aim + Vector2{1, 0});
    const auto up = PlatePixelUnder(*plate, aim + Vector2{0, 1});
    ASSERT_TRUE(under && right && up);
    const Vector2 du = *right - *under, dv = *up - *under;
    const float det = du.x * dv.y - du.y * dv.x;
    ASSERT_GT(std::abs(det), 1e-6f);
    const Vector2 off = spot - *under;
    const Vector2 screenOff{(off.x * dv.y - off.y * dv.x) / det, (du.x * off.y - du.y * off.x) / det};
    EXPECT_LE(screenOff.Magnitude(), 4.0f)
        << "the spot is " << screenOff.x << ", " << screenOff.y << " px from the pointer";

    // The tool shows above the pointer, clear of a finger on it.
    EXPECT_GT(OnScreen(tool->hitBetween->pointA->Position()).y, aim.y + 30);
    // The aim mark sits on the spot.
    const auto* mark = SceneObject::Find("AimMark");
    ASSERT_NE(mark, nullptr) << "no aim mark shows while the tool paints";
    const Rect markRect = mark->GetComponent<RectTransform>()->GetScreenRect();
    EXPECT_NEAR(markRect.x + markRect.width / 2, aim.x, 1.5f);
    EXPECT_NEAR(markRect.y + markRect.height / 2, aim.y, 1.5f);

    Pointer(InputEvent::PointerUp(aim));
    Frames(130);  // home again
    EXPECT_EQ(SceneObject::Find("AimMark"), nullptr) << "the aim mark goes with the stroke";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ToolAimTest,
                         ::testing::Values(ScreenSetup{"reference_720x1280"}, ScreenSetup{"tall_1080x2340", 1080, 2340},
                                           ScreenSetup{"iphone_x", 720, 1280, "iphone-x"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
