// The screen: its size in pixels and the device's safe area (the part not
// covered by notches and rounded corners), origin at the bottom left. The
// safe area is the one the window's host gives (a browser's), else a device
// profile's, else the whole screen.
#pragma once

#include "platform/base/math.h"

#include <optional>
#include <string_view>

namespace platform {

struct DeviceProfile {
  const char* name;
  int width;
  int height;
  Rect safeArea;  // pixels, origin bottom left
};

// Known phones for --device, e.g. "iphone-x" (1125 x 2436, notched portrait).
std::optional<DeviceProfile> FindDeviceProfile(std::string_view name);

class Screen {
 public:
  static int Width();
  static int Height();
  static Rect SafeArea();
  // The window (or headless target) was resized; the safe area is rescaled
  // from the profile, or is the whole screen.
  static void SetSize(int width, int height);
  static void SetDevice(const DeviceProfile& profile);
  // The safe area the window's host leaves on the screen (a phone's browser
  // knows its notch), kept until the next call; nullopt: the profile's, or
  // the whole screen.
  static void SetHostSafeArea(std::optional<Rect> area);
};

}  // namespace platform
