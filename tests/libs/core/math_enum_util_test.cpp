// MathUtil's tolerance and angle wrapping, and EnumUtil's text to value.
#include "libs/core/enum_util.h"
#include "libs/core/math_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using Brenn::Core::EnumExtensions;
using Brenn::Core::EnumUtil;
using Brenn::Core::MathUtil;

namespace {

// Checks number and text conversions at their edges: bounds that count as inside, values too big
// for simple arithmetic, and input that can't be converted. The functions are static and need no
// engine, so tables of cases drive most checks.
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(MathUtil, ApproximatelyCountsTheBoundAndRefusesNaN) {
  // The difference is exactly 0.5 in binary, so this tests the bound itself without rounding.
  EXPECT_TRUE(MathUtil::Approximately(1, 1.5f, 0.5f));
  EXPECT_FALSE(MathUtil::Approximately(1, 1.5f, 0.49f));
  // With this line and the next, the default tolerance is shown to lie between 0.00005 and 0.001.
  EXPECT_TRUE(MathUtil::Approximately(1, 1.00005f));
  EXPECT_FALSE(MathUtil::Approximately(1, 1.001f));
  EXPECT_FALSE(MathUtil::Approximately(std::nanf(""), std::nanf(""), kInf));
  // Infinity minus infinity is NaN, and a comparison with NaN is false, even against an infinite
  // tolerance.
  EXPECT_FALSE(MathUtil::Approximately(kInf, kInf, kInf));
}

TEST(MathUtil, WrapAngleBringsEveryAngleIntoRangeWithoutLooping) {
  struct Case {
    float angle, wrapped;
  };
  // Both ends of the range are kept with their sign: 540 - 360 is 180, and -540 + 360 is -180. For
  // -1e7 the remainder is -280, and adding 360 gives 80. Near 8589934592 floats are at least 512
  // apart, so repeated steps of 360 could not give the exact 152.
  const Case cases[] = {{190, -170},     {-190, 170}, {540, 180},          {-540, -180},
                        {720, 0},        {180, 180},  {-180, -180},        {0, 0},
                        {359.5f, -0.5f}, {-1e7f, 80}, {8589934592.0f, 152}};
  for (const auto& c : cases) EXPECT_EQ(MathUtil::WrapAngle(c.angle), c.wrapped) << c.angle;
  const float huge = MathUtil::WrapAngle(3e38f);
  EXPECT_TRUE(huge >= -180 && huge <= 180) << huge;
  EXPECT_TRUE(std::isnan(MathUtil::WrapAngle(kInf)));
  EXPECT_TRUE(std::isnan(MathUtil::WrapAngle(-kInf)));
  EXPECT_TRUE(std::isnan(MathUtil::WrapAngle(std::nanf(""))));
}

enum class Mood { Calm = 0, Happy = 3, Cross = -2 };
// Holds 0 to 255, so -1 and 256 below are the nearest numbers that don't fit.
enum class Small : std::uint8_t { Low = 1, High = 200 };

TEST(EnumUtil, NamesMatchExactlyOrIgnoringCaseAndNumbersThatFitAreTaken) {
  struct Case {
    const char* text;
    bool ok;
    Mood value;
  };
  // A number needs no matching name, so "7" is accepted, but it must be the whole text and fit the
  // underlying int, which rules out "3x" and 99999999999.
  const Case cases[] = {{"Happy", true, Mood::Happy},   {"happy", true, Mood::Happy},
                        {" Cross ", true, Mood::Cross}, {"3", true, Mood::Happy},
                        {"-2", true, Mood::Cross},      {"7", true, static_cast<Mood>(7)},
                        {"Sad", false, Mood::Calm},     {"", false, Mood::Calm},
                        {"3x", false, Mood::Calm},      {"99999999999", false, Mood::Calm}};
  for (const auto& c : cases) {
    // Starts from a value other than Calm, which shows that a failed conversion overwrites the
    // result with zero.
    Mood mood = Mood::Cross;
    EXPECT_EQ(EnumUtil::ToEnum(c.text, mood), c.ok) << c.text;
    EXPECT_EQ(mood, c.value) << c.text;
  }
  Small small{};
  EXPECT_TRUE(EnumExtensions::ToEnum("high", small));
  EXPECT_EQ(small, Small::High);
  EXPECT_FALSE(EnumUtil::ToEnum("-1", small)) << "outside the underlying type";
  EXPECT_FALSE(EnumUtil::ToEnum("256", small));
}

}  // namespace
