// What a GL context is, from the version it reports, and what the shaders
// then begin with. Plain text handling: testable without a context.
#pragma once

#include <string_view>

namespace platform::gl {

// What a context reports itself as (glGetString(GL_VERSION)): "4.5 (Core
// Profile) Mesa 22.3.6" or "OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0
// Chromium))". A version that cannot be read is 0.0.
struct ContextVersion {
  bool es = false;
  int major = 0;
  int minor = 0;

  static ContextVersion Parse(std::string_view text);
  // The shaders need OpenGL 3.3 or OpenGL ES 3.0.
  bool Enough() const;
  // What goes before each shader: "#version 330 core", or for ES
  // "#version 300 es" with the default precision its fragment shaders need
  // (high, as the desktop computes).
  const char* ShaderHeader() const;
};

}  // namespace platform::gl
