// The screen size and the safe area of a device profile or of the window's host.
#include "support/engine_fixture.h"

#include "platform/render/screen.h"
#include "platform/render/texture.h"

using namespace platform;

namespace {

class ScreenTest : public testing_support::EngineTest {};

TEST_F(ScreenTest, TheWholeScreenIsSafeWithoutADevice) {
  Engine();
  EXPECT_EQ(Screen::Width(), 720);
  EXPECT_EQ(Screen::Height(), 1280);
  EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 720, 1280}));
}

TEST_F(ScreenTest, ADeviceGivesItsSizeAndItsSafeAreaScaledWithTheScreen) {
  const auto phone = FindDeviceProfile("iphone-x");
  ASSERT_TRUE(phone.has_value());
  Engine();
  Screen::SetDevice(*phone);
  EXPECT_EQ(Screen::Width(), 1125);
  EXPECT_EQ(Screen::Height(), 2436);
  const Rect safe = Screen::SafeArea();
  // Rows count up from the bottom, so the strip below safe.y is at the foot of the screen and the
  // one above YMax at its top.
  EXPECT_GT(safe.y, 0) << "the home indicator";
  EXPECT_LT(safe.YMax(), 2436) << "the notch";
  Screen::SetSize(1125 / 3, 2436 / 3);
  // A third of the size gives a third of the inset; half a pixel is allowed for rounding.
  EXPECT_NEAR(Screen::SafeArea().y, safe.y / 3, 0.5f);
  EXPECT_FALSE(FindDeviceProfile("no-such-phone").has_value());
}

TEST_F(ScreenTest, TheHostsSafeAreaWinsOverTheDevicesUntilItIsTakenBack) {
  Engine();
  Screen::SetDevice(*FindDeviceProfile("iphone-x"));
  const Rect profile = Screen::SafeArea();
  const Rect host{0, 68, 1125, 2200};
  Screen::SetHostSafeArea(host);
  EXPECT_EQ(Screen::SafeArea(), host);
  Screen::SetSize(1125, 2400);
  // A device's area is scaled with the screen, but the host's is used exactly as given, even at
  // another size.
  EXPECT_EQ(Screen::SafeArea(), host) << "the host gives it anew as the window changes";
  Screen::SetHostSafeArea(std::nullopt);
  // The height goes back to the profile's 2436 before comparing, since the device's area would
  // otherwise come back scaled to 2400 rows.
  Screen::SetSize(1125, 2436);
  EXPECT_EQ(Screen::SafeArea(), profile);
}

TEST_F(ScreenTest, ASizeOutsideWhatCanBeDrawnIsBroughtInWithAnError) {
  Engine();
  Log::SetConsoleEnabled(false);
  // One side too small and one too large, so both ends of the range are tried in one call.
  Screen::SetSize(0, 100000);
  Log::SetConsoleEnabled(true);
  EXPECT_EQ(Screen::Width(), 1);
  EXPECT_EQ(Screen::Height(), Texture2D::kMaxSize);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Screen: width 0 is outside 1..4096; using 1"));

  // A device without size keeps a pixel too, and its safe area stays finite.
  Log::SetConsoleEnabled(false);
  Screen::SetDevice(DeviceProfile{"flat", 0, 0, Rect{0, 0, 0, 0}});
  Log::SetConsoleEnabled(true);
  EXPECT_EQ(Screen::Width(), 1);
  EXPECT_EQ(Screen::Height(), 1);
  // Scaling by a profile size of 0 could give infinite or undefined numbers, so an exactly empty
  // rectangle is expected.
  EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 0, 0}));
}

}  // namespace
