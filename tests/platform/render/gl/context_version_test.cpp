// What the device reads from a context's version: desktop GL or OpenGL ES,
// whether the shaders can run, and the header they begin with.
#include "platform/render/gl/context_version.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::gl::ContextVersion;

// The lowest versions that pass are desktop 3.3 and ES 3.0, so 3.2 is enough on ES but not on
// desktop. Text without a number parses as 0.0, which is never enough, and "OpenGL ES" alone still
// counts as ES.
TEST(ContextVersionTest, TellsDesktopFromEsAndWhatIsEnough) {
  const struct {
    const char* reported;
    bool es;
    int major, minor;
    bool enough;
  } cases[] = {
      {"4.5 (Core Profile) Mesa 22.3.6", false, 4, 5, true},
      {"3.3.0 NVIDIA 535.54", false, 3, 3, true},
      {"3.2.0", false, 3, 2, false},
      {"OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))", true, 3, 0, true},
      {"OpenGL ES 3.2 Mesa 22.3.6", true, 3, 2, true},
      {"OpenGL ES 2.0 (WebGL 1.0)", true, 2, 0, false},
      {"", false, 0, 0, false},
      {"OpenGL ES", true, 0, 0, false},
      {"garbage", false, 0, 0, false},
  };
  for (const auto& c : cases) {
    const ContextVersion version = ContextVersion::Parse(c.reported);
    EXPECT_EQ(version.es, c.es) << c.reported;
    EXPECT_EQ(version.major, c.major) << c.reported;
    EXPECT_EQ(version.minor, c.minor) << c.reported;
    EXPECT_EQ(version.Enough(), c.enough) << c.reported;
  }
}

TEST(ContextVersionTest, EsShadersGetTheirVersionLineAndAFloatPrecision) {
  const std::string desktop = ContextVersion::Parse("4.5 (Core Profile) Mesa").ShaderHeader();
  const std::string es = ContextVersion::Parse("OpenGL ES 3.0 (WebGL 2.0)").ShaderHeader();
  // The context reports 4.5, yet the header asks for 330: it does not follow the reported version.
  EXPECT_EQ(desktop, "#version 330 core\n");
  // Searching backwards from position 0 can match only at the start, where GLSL ES requires the
  // version line.
  EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u);
  // Fragment shaders in GLSL ES have no default float precision, so the header must supply one.
  EXPECT_NE(es.find("precision highp float;"), std::string::npos);
}

}  // namespace
