#include "platform/render/gl/driver_warm_up.h"

#include <epoxy/egl.h>

#include <system_error>
#include <thread>

namespace platform::gl {

namespace {

void WarmUp() {
  if (!epoxy_has_egl() || !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_device_enumeration") ||
      !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_device"))
    return;
  EGLDeviceEXT device = nullptr;
  EGLint devices = 0;
  if (eglQueryDevicesEXT(1, &device, &devices) != EGL_TRUE || devices < 1) return;
  EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_DEVICE_EXT, device, nullptr);
  // Kept initialised: the window system's own initialisation finds it so.
  if (display != EGL_NO_DISPLAY) eglInitialize(display, nullptr, nullptr);
}

// The warm-up thread, joined before the device opens or goes (the driver's
// exit handlers, which the warm-up may have installed, must not run while it
// is still starting), and at the latest when the process ends.
struct WarmUpThread {
  std::thread thread;
  ~WarmUpThread() {
    if (thread.joinable()) thread.join();
  }
};

WarmUpThread& Thread() {
  static WarmUpThread warmUp;
  return warmUp;
}

bool& Started() {
  static bool started = false;
  return started;
}

}  // namespace

void StartDriverWarmUp() {
  if (Started()) return;
  Started() = true;
  try {
    Thread().thread = std::thread(WarmUp);
  } catch (const std::system_error&) {
    // No thread to be had: the device opens as it would have, unwarmed.
  }
}

void FinishDriverWarmUp() {
  if (Thread().thread.joinable()) Thread().thread.join();
}

bool DriverWarmingUp() { return Thread().thread.joinable(); }

}  // namespace platform::gl
