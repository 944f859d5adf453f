/*
 * Pins down the conventions of the math types with known answers: the direction and order of
 * rotations, the layout of matrices, the range of projected depth, the byte order of packed
 * colours and the edges of rectangles. Inexact results are compared within a tolerance, many of
 * them through the two ExpectNear helpers. Cases that differ just in their numbers are tables fed
 * to one parameterised test. The tests share no state, so they can run in any order.
 */
#include "platform/base/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>

namespace platform {
namespace {

constexpr float kTolerance = 1e-5f;

// Compares the length of the difference with a strict less-than, so a tolerance of 0 would fail
// even for equal vectors. The matrix overload below accepts 0 as an exact match.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = kTolerance) {
  EXPECT_LT((actual - expected).Magnitude(), tolerance) << actual << " expected " << expected;
}

void ExpectNear(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance = kTolerance) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

// Distance between two angles in degrees, around the circle.
float AngleGap(float a, float b) {
  // The plain difference would set 359.9999 and 0 almost a full turn apart; going the shorter way
  // round gives 0.0001.
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::fmin(d, 360.0f - d);
}

struct EulerCase {
  Vector3 input;
  Vector3 expected;
};

std::ostream& operator<<(std::ostream& out, const EulerCase& c) { return out << c.input << " -> " << c.expected; }

class EulerRoundTrip : public testing::TestWithParam<EulerCase> {};

// Several triples of angles can describe one rotation, so the result is checked against the
// expected stored form and then rebuilt into a rotation to compare with the first.
TEST_P(EulerRoundTrip, GivesAnglesInRangeThatRebuildTheSameRotation) {
  const auto [input, expected] = GetParam();
  const Quaternion rotation = Quaternion::Euler(input);
  const Vector3 angles = rotation.EulerAngles();
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_GE(angles[axis], 0.0f) << angles;
    EXPECT_LT(angles[axis], 360.0f) << angles;
    EXPECT_LT(AngleGap(angles[axis], expected[axis]), 1e-3f) << angles << " expected " << expected;
  }
  EXPECT_LT(Quaternion::Angle(Quaternion::Euler(angles), rotation), 1e-3f);
}

// Angles wrap into 0 to 360: 400 becomes 40 and -30 becomes 330. At x = 90 the y and z turns share
// an axis and their difference is what counts, so 30 and 20 come back as y = 10 and z = 0.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{0, 180, 0}, {0, 180, 0}},
                                         EulerCase{{90, 0, 0}, {90, 0, 0}}, EulerCase{{270, 0, 0}, {270, 0, 0}},
                                         EulerCase{{30, 45, 60}, {30, 45, 60}}, EulerCase{{-30, -90, 0}, {330, 270, 0}},
                                         EulerCase{{400, 0, 720}, {40, 0, 0}}, EulerCase{{80, 10, 350}, {80, 10, 350}},
                                         // x beyond 90 is stored the other way round.
                                         EulerCase{{180, 0, 0}, {0, 180, 180}},
                                         // Looking straight down, y carries the turn about z.
                                         EulerCase{{90, 30, 20}, {90, 10, 0}}));

TEST(QuaternionTest, EulerTurnsForwardAsTheAxesPrescribe) {
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
  ExpectNear(Quaternion::Euler(0, 180, 0) * Vector3::Forward(), Vector3::Back());
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
  ExpectNear(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(), Vector3::Right());
}

// The order shows because x first would leave right where it is, and z would then turn it up
// instead of forward.
TEST(QuaternionTest, EulerAppliesZThenXThenY) {
  // Right turns to up about z, then to forward about x; y of 0 leaves it.
  ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3::Right(), Vector3::Forward());
  const Quaternion composed = Quaternion::AngleAxis(45, Vector3::Up()) * Quaternion::AngleAxis(30, Vector3::Right()) *
                              Quaternion::AngleAxis(60, Vector3::Forward());
  EXPECT_LT(Quaternion::Angle(Quaternion::Euler(30, 45, 60), composed), 1e-3f);
}

TEST(QuaternionTest, LookRotationFacesTheDirectionWithUpKept) {
  // Built without a z turn, since a direction carries no roll for LookRotation to recover.
  const Vector3 direction = Quaternion::Euler(30, 45, 0) * Vector3::Forward();
  EXPECT_LT(Quaternion::Angle(Quaternion::LookRotation(direction), Quaternion::Euler(30, 45, 0)), 1e-2f);
  const Quaternion sideways = Quaternion::LookRotation(Vector3::Right());
  ExpectNear(sideways * Vector3::Forward(), Vector3::Right());
  ExpectNear(sideways * Vector3::Up(), Vector3::Up());
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
}

// Looking along up leaves no sideways axis to derive from the two vectors, so a fallback has to
// choose the roll. Down and up must then match a plain pitch of 90 and -90.
TEST(QuaternionTest, LookRotationAlongUpTakesTheShortestTurn) {
  EXPECT_LT(Quaternion::Angle(Quaternion::LookRotation(Vector3::Down()), Quaternion::Euler(90, 0, 0)), 1e-2f);
  EXPECT_LT(Quaternion::Angle(Quaternion::LookRotation(Vector3::Up()), Quaternion::Euler(-90, 0, 0)), 1e-2f);
  ExpectNear(Quaternion::LookRotation(Vector3::Back(), Vector3::Back()) * Vector3::Forward(), Vector3::Back());
}

TEST(QuaternionTest, SlerpClampsAndHalvesTheTurn) {
  const Quaternion a = Quaternion::Identity();
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)), 1e-3f);
  EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, b, 2.0f), b), 1e-3f);
  EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, b, -1.0f), a), 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
  const Quaternion q = Quaternion::Euler(30, 45, 60);
  ExpectNear(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3});
  // A zero quaternion has no inverse, so identity stands in for a division by zero length.
  EXPECT_EQ(Quaternion::Inverse({0, 0, 0, 0}), Quaternion::Identity());
}

// Vectors too short to normalise and zero vectors in Angle and Project give zero instead of a
// division by zero. MoveTowards stops at its target, and Lerp clamps 1.5 to 1. Projecting {2, 3,
// 4} on {0, 5, 0} gives 15 / 25 * 5 = 3 along y.
TEST(Vector3Test, MeasuresAndMovesAsExpected) {
  EXPECT_EQ((Vector3{1e-6f, 0, 0}).Normalized(), Vector3::Zero());
  ExpectNear((Vector3{3, 0, 4}).Normalized(), {0.6f, 0, 0.8f});
  EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90.0f, 1e-4f);
  EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Right()), 0.0f);
  EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), (Vector3{3, 0, 0}));
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), (Vector3{1, 0, 0}));
  EXPECT_EQ(Vector3::Project({2, 3, 4}, {0, 5, 0}), (Vector3{0, 3, 0}));
  EXPECT_EQ(Vector3::Project({2, 3, 4}, Vector3::Zero()), Vector3::Zero());
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 1.5f), (Vector3{2, 4, 6}));
}

// Element (row, column) lives at m[row + 4 * column], so (1, 3) is m[13] and the translation fills
// m[12] to m[14].
TEST(Matrix4x4Test, IsColumnMajor) {
  const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t.m[13], 2.0f);
  EXPECT_EQ(t.m[14], 3.0f);
  EXPECT_EQ(t(1, 3), 2.0f);
  EXPECT_EQ(t.GetColumn(3), (Vector4{1, 2, 3, 1}));
}

TEST(Matrix4x4Test, TRSScalesThenRotatesThenTranslates) {
  const Vector3 position{1, 2, 3};
  const Quaternion rotation = Quaternion::Euler(30, 45, 60);
  // Unequal scales make a swapped order of scale and rotation visible; {0.5, -1, 2} scales to {1,
  // -3, 8} before it is turned. MultiplyVector then leaves the translation out.
  const Vector3 scale{2, 3, 4};
  const Matrix4x4 trs = Matrix4x4::TRS(position, rotation, scale);
  const Vector3 point{0.5f, -1, 2};
  ExpectNear(trs.MultiplyPoint3x4(point), position + rotation * Vector3::Scale(scale, point));
  ExpectNear(trs.MultiplyVector(point), rotation * Vector3::Scale(scale, point));
  ExpectNear(trs, Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(scale));
}

TEST(Matrix4x4Test, InverseTimesMatrixIsIdentity) {
  const Matrix4x4 trs = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(30, 45, 60), {2, 3, 4});
  ExpectNear(trs * trs.Inverse(), Matrix4x4::Identity());
  ExpectNear(trs.Inverse() * trs, Matrix4x4::Identity());
  const Matrix4x4 projection = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
  ExpectNear(projection * projection.Inverse(), Matrix4x4::Identity(), 1e-4f);
  ExpectNear(trs.Transpose().Transpose(), trs, 0);
}

TEST(Matrix4x4Test, InverseOfSingularIsAllZero) {
  const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
  ExpectNear(flat.Inverse(), Matrix4x4{}, 0);
}

TEST(Matrix4x4Test, PerspectiveMapsNearAndFarPlanesToDepthLimits) {
  const float nearPlane = 0.3f, farPlane = 100.0f;
  const Matrix4x4 projection = Matrix4x4::Perspective(60, 16.0f / 9.0f, nearPlane, farPlane);
  // The view looks along -z, so the near plane lies at z = -0.3. MultiplyPoint is needed here
  // because it divides by w, which a perspective matrix makes 0.3 at that plane.
  ExpectNear(projection.MultiplyPoint({0, 0, -nearPlane}), {0, 0, -1});
  ExpectNear(projection.MultiplyPoint({0, 0, -farPlane}), {0, 0, 1}, 1e-4f);
  // The top edge of the field of view lands on y = 1.
  const float top = nearPlane * std::tan(30.0f * Mathf::Deg2Rad);
  EXPECT_NEAR(projection.MultiplyPoint({0, top, -nearPlane}).y, 1.0f, 1e-5f);
}

// Depth is negated as in the perspective matrix: with near at -1, the near plane is z = 1, which
// maps to -1.
TEST(Matrix4x4Test, OrthoMapsTheBoxToTheUnitCube) {
  const Matrix4x4 ortho = Matrix4x4::Ortho(0, 800, 0, 600, -1, 1);
  ExpectNear(ortho.MultiplyPoint({0, 0, 1}), {-1, -1, -1});
  ExpectNear(ortho.MultiplyPoint({800, 600, -1}), {1, 1, 1});
}

TEST(Color32Test, PacksRedIntoTheLowestByte) {
  constexpr Color32 colour{0x11, 0x22, 0x33, 0x44};
  static_assert(colour.Packed() == 0x44332211u);
  EXPECT_EQ(Color32::FromPacked(0x44332211u), colour);
  EXPECT_EQ(Color32::FromPacked(0x000000FFu), (Color32{255, 0, 0, 0}));
}

TEST(Color32Test, ConvertsToFloatByDividingBy255) {
  const Color c = ToColor(Color32{255, 0, 51, 128});
  EXPECT_EQ(c, (Color{1.0f, 0.0f, 51 / 255.0f, 128 / 255.0f}));
}

TEST(Color32Test, ConvertsFromFloatByClampingAndRoundingToNearest) {
  // Scaled by 255, these are 127.5, 126.99, 0.51 and 0.255, which round to 128, 127, 1 and 0.
  EXPECT_EQ(ToColor32({0.5f, 0.498f, 0.002f, 0.001f}), (Color32{128, 127, 1, 0}));
  // NaN makes ordered comparisons false, so a plain clamp could let it through to the integer
  // conversion; it has to come out as 0.
  EXPECT_EQ(ToColor32({-0.5f, 2.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f}), (Color32{0, 255, 0, 255}));
  for (int level = 0; level < 256; ++level) {
    const auto byte = static_cast<std::uint8_t>(level);
    const Color32 original{byte, byte, byte, byte};
    EXPECT_EQ(ToColor32(ToColor(original)), original);
  }
}

struct ContainsCase {
  Vector2 point;
  bool inside;
};

class RectContains : public testing::TestWithParam<ContainsCase> {};

// The rectangle is x, y, width, height, so its max edges are 10 + 30 = 40 and 20 + 40 = 60.
// Leaving them out keeps a point on a shared edge from belonging to two neighbours.
TEST_P(RectContains, IncludesMinEdgesAndExcludesMaxEdges) {
  const Rect rect{10, 20, 30, 40};
  EXPECT_EQ(rect.Contains(GetParam().point), GetParam().inside) << GetParam().point;
}

INSTANTIATE_TEST_SUITE_P(Edges, RectContains,
                         testing::Values(ContainsCase{{10, 20}, true}, ContainsCase{{25, 40}, true},
                                         ContainsCase{{39.99f, 59.99f}, true}, ContainsCase{{40, 30}, false},
                                         ContainsCase{{20, 60}, false}, ContainsCase{{9.99f, 30}, false},
                                         ContainsCase{{20, 19.99f}, false}));

TEST(RectTest, AccessorsAndOverlap) {
  const Rect rect = Rect::MinMaxRect(10, 20, 40, 60);
  EXPECT_EQ(rect, (Rect{10, 20, 30, 40}));
  EXPECT_EQ(rect.XMax(), 40.0f);
  EXPECT_EQ(rect.YMax(), 60.0f);
  EXPECT_EQ(rect.Center(), (Vector2{25, 40}));
  EXPECT_TRUE(rect.Overlaps({39, 59, 5, 5}));
  EXPECT_FALSE(rect.Overlaps({40, 20, 5, 5}));  // touching only
}

TEST(RectIntTest, MaxEdgesSaturateInsteadOfOverflowing) {
  // The sum is 9 past the largest int, and signed overflow is undefined in C++.
  const RectInt rect{std::numeric_limits<int>::max() - 1, -5, 10, 20};
  EXPECT_EQ(rect.XMax(), std::numeric_limits<int>::max());
  EXPECT_EQ(rect.YMax(), 15);
}

struct ApproximatelyCase {
  float a, b;
  bool equal;
};

class MathfApproximately : public testing::TestWithParam<ApproximatelyCase> {};

// The tolerance grows with the values: a gap of 0.5 passes at a million but 2 does not, while
// 0.00001 is too much at 1. Near zero a tiny absolute limit takes over, between 1e-40 and 1e-30.
TEST_P(MathfApproximately, ToleratesRelativeErrorAndTinyAbsoluteError) {
  const auto [a, b, equal] = GetParam();
  EXPECT_EQ(Mathf::Approximately(a, b), equal) << a << " vs " << b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MathfApproximately,
    testing::Values(ApproximatelyCase{1.0f, 1.0f, true}, ApproximatelyCase{1.0f, 1.0f + 1e-7f, true},
                    ApproximatelyCase{1.0f, 1.00001f, false}, ApproximatelyCase{1e6f, 1e6f + 0.5f, true},
                    ApproximatelyCase{1e6f, 1e6f + 2.0f, false}, ApproximatelyCase{0.0f, 1e-40f, true},
                    ApproximatelyCase{0.0f, 1e-30f, false}, ApproximatelyCase{-1.0f, 1.0f, false}));

// Repeat wraps upwards, so -1 over 3 gives 2, and a length of 0 gives 0. PingPong(3.5, 2) is on
// its way back from 2: 4 - 3.5 = 0.5. Halves round away from zero. Values outside int saturate and
// NaN gives 0, because converting them directly is undefined.
TEST(MathfTest, WrapsRoundsAndSaturates) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2);
  EXPECT_FLOAT_EQ(Mathf::Repeat(7, 3), 1);
  EXPECT_EQ(Mathf::Repeat(5, 0), 0);
  EXPECT_FLOAT_EQ(Mathf::PingPong(3.5f, 2), 0.5f);
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 3);
  EXPECT_EQ(Mathf::RoundToInt(-2.5f), -3);
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(0.1f), 1);
  EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
  EXPECT_EQ(Mathf::FloorToInt(-1e20f), std::numeric_limits<int>::min());
  EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0);
  EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10);
  EXPECT_EQ(Mathf::Sign(0), 1);
}

// Colour bytes have to print as numbers, although a stream writes a plain 8-bit integer as a
// character.
TEST(MathPrintTest, WritesTwoDecimals) {
  std::ostringstream out;
  out << Vector3{1, 2, 3} << ' ' << Vector2{-0.5f, 0} << ' ' << Color32{255, 0, 1, 2};
  EXPECT_EQ(out.str(), "(1.00, 2.00, 3.00) (-0.50, 0.00) RGBA(255, 0, 1, 2)");
}

}  // namespace
}  // namespace platform
