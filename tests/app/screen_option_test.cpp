// --screen takes what a phone could show: --screen 16384x16384 made the
// headless screen and its copies take gigabytes.
#include "app/app_options.h"

#include "platform/render/texture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace {

TEST(ScreenOptionTest, ASizeIsTakenOnlyWithinWhatAPhoneShows) {
  using Size = std::optional<std::pair<int, int>>;
  const std::pair<const char*, Size> cases[] = {
      {"720x1280", std::pair{720, 1280}}, {"16x16", std::pair{16, 16}},    {"4096x4096", std::pair{4096, 4096}},
      {"16384x16384", std::nullopt},      {"4097x1280", std::nullopt},     {"720x4097", std::nullopt},
      {"15x1280", std::nullopt},          {"720x", std::nullopt},          {"720*1280", std::nullopt},
      {"-720x1280", std::nullopt},        {"99999999999x1", std::nullopt},
  };
  static_assert(platform::Texture2D::kMaxSize == 4096);
  for (const auto& [text, expected] : cases) EXPECT_EQ(app::ParseScreenSize(text), expected) << text;
}

}  // namespace
