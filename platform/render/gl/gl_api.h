// The GL the device speaks: OpenGL 3.3 core through epoxy on the desktop, or
// OpenGL ES 3.0 from emscripten's headers in a browser, where it is WebGL 2.
// One set of shaders serves both: the device puts the version line and the
// precision that its context asks for in front of them (context_version.h).
// Where the two APIs differ beyond the shaders, the build has one of them
// (LIPSTICK_GL_ES): ES uploads and reads only RGBA bytes (no BGRA or packed
// layouts, no RGB reads), clears depth with glClearDepthf and counts no
// samples.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define LIPSTICK_GL_ES 1
#else
#include <epoxy/gl.h>
#define LIPSTICK_GL_ES 0
#endif

namespace platform::gl {

inline constexpr bool kOpenGlEs = LIPSTICK_GL_ES != 0;

inline void ClearDepth(float depth) {
#if LIPSTICK_GL_ES
  glClearDepthf(depth);
#else
  glClearDepth(depth);
#endif
}

}  // namespace platform::gl
