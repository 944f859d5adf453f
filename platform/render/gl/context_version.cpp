/*
 * Reads the major and minor numbers from a version text; they and the ES flag then decide whether
 * the context suffices.
 */
#include "platform/render/gl/context_version.h"

#include <charconv>

namespace platform::gl {

ContextVersion ContextVersion::Parse(std::string_view text) {
  ContextVersion version;
  constexpr std::string_view kEs = "OpenGL ES";
  if (text.substr(0, kEs.size()) == kEs) {
    version.es = true;
    text.remove_prefix(kEs.size());
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  const char* end = text.data() + text.size();
  int major = 0, minor = 0;
  const auto [afterMajor, majorError] = std::from_chars(text.data(), end, major);
  if (majorError != std::errc() || afterMajor == end || *afterMajor != '.') return {version.es, 0, 0};
  // Parsing stops at the first non-digit, so "4.5 (Core" gives minor 5 and the rest is ignored.
  if (std::from_chars(afterMajor + 1, end, minor).ec != std::errc()) return {version.es, 0, 0};
  version.major = major;
  version.minor = minor;
  return version;
}

bool ContextVersion::Enough() const {
  const int needed = es ? 30 : 33;
  // 4.0 becomes 40 and passes 33; an unreadable version becomes 0 and fails either way.
  return major * 10 + minor >= needed;
}

const char* ContextVersion::ShaderHeader() const {
  return es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

}  // namespace platform::gl
