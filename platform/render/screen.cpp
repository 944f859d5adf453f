/*
 * Holds the screen's size and the sources of its safe area in one state per engine. Every Screen
 * method goes through State(), which fills that state from the engine's options on first use, so a
 * setter called early is not overwritten later by those options.
 */
#include "platform/render/screen.h"

#include "platform/base/log.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

struct ScreenState {
  int width = 0;
  int height = 0;
  std::optional<DeviceProfile> device;
  std::optional<Rect> hostSafeArea;
  bool initialised = false;
};

// The screen is drawn into a buffer of its size: bounded as textures are.
int ScreenSize(int size, const char* what) {
  const int clamped = std::clamp(size, 1, Texture2D::kMaxSize);
  // An out-of-range size is logged and replaced, not refused: 0 becomes 1.
  if (clamped != size) Log::Error("Screen: {} {} is outside 1..{}; using {}", what, size, Texture2D::kMaxSize, clamped);
  return clamped;
}

ScreenState& State() {
  auto& state = Engine::Current().Service<ScreenState>();
  if (!state.initialised) {
    const EngineOptions& options = Engine::Current().Options();
    state.width = ScreenSize(options.screenWidth, "width");
    state.height = ScreenSize(options.screenHeight, "height");
    if (!options.device.empty()) {
      // A known device overrides the size from the options; an unknown name leaves that size and
      // no profile.
      state.device = FindDeviceProfile(options.device);
      if (state.device) {
        state.width = state.device->width;
        state.height = state.device->height;
      }
    }
    state.initialised = true;
  }
  return state;
}

// Safe areas as the phones report them in portrait: the notch and the home
// indicator take the top and the bottom.
constexpr std::array kProfiles = {
    DeviceProfile{"iphone-x", 1125, 2436, Rect{0, 102, 1125, 2202}},
    DeviceProfile{"iphone-14", 1170, 2532, Rect{0, 102, 1170, 2289}},
    DeviceProfile{"pixel-7", 1080, 2400, Rect{0, 0, 1080, 2282}},
};

}  // namespace

std::optional<DeviceProfile> FindDeviceProfile(std::string_view name) {
  for (const auto& profile : kProfiles)
    if (name == profile.name) return profile;
  return std::nullopt;
}

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }

Rect Screen::SafeArea() {
  const ScreenState& s = State();
  if (s.hostSafeArea) return *s.hostSafeArea;
  if (!s.device) return Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
  // The profile keeps its own size while SetSize changes the screen's, and the ratio scales the
  // safe area. For \"iphone-x\" resized to 1125 x 1218, sy is 0.5, so y goes from 102 to 51 and
  // the height from 2202 to 1101.
  const float sx = static_cast<float>(s.width) / static_cast<float>(s.device->width);
  const float sy = static_cast<float>(s.height) / static_cast<float>(s.device->height);
  const Rect& r = s.device->safeArea;
  return Rect{r.x * sx, r.y * sy, r.width * sx, r.height * sy};
}

void Screen::SetSize(int width, int height) {
  ScreenState& s = State();
  s.width = ScreenSize(width, "width");
  s.height = ScreenSize(height, "height");
}

void Screen::SetHostSafeArea(std::optional<Rect> area) { State().hostSafeArea = area; }

void Screen::SetDevice(const DeviceProfile& profile) {
  ScreenState& s = State();
  s.device = profile;
  // Screen and stored profile get the same bounded size, so SafeArea starts at a scale of 1.
  s.device->width = s.width = ScreenSize(profile.width, "width");
  s.device->height = s.height = ScreenSize(profile.height, "height");
}

}  // namespace platform
