// Vectors, quaternions, matrices, colours and rectangles of the engine layer.
//
// Coordinates: Y is up, X is right and forward is +Z (a left-handed world).
// Rotations use the standard quaternion formulas, so 90 degrees about +Y turns
// (0, 0, 1) into (1, 0, 0) and 90 degrees about +X turns it into (0, -1, 0).
// Euler angles are degrees applied about z first, then x, then y.
// Matrices are column-major (OpenGL layout); the projections produce OpenGL
// clip space for a right-handed eye looking down -Z, so a camera's view matrix
// has to flip Z when it turns the world into eye space.
//
// Out-of-range indices wrap (operator[], operator(), GetColumn) and float to
// int conversions saturate, so no call here has undefined behaviour.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <ostream>

namespace platform {

namespace math_detail {

// Saturating float to int; NaN gives 0.
inline int ToIntSaturated(float value) {
  constexpr float kLimit = 2147483648.0f;  // 2^31, exact in float
  if (std::isnan(value)) return 0;
  if (value >= kLimit) return std::numeric_limits<int>::max();
  if (value <= -kLimit) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

constexpr int AddSaturated(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

// Writes "(a, b, ...)" with a fixed number of decimals, leaving the stream's
// own formatting state alone.
inline std::ostream& WriteTuple(std::ostream& out, const char* prefix, std::initializer_list<float> values,
                                int decimals) {
  out << prefix << '(';
  const char* separator = "";
  for (const float value : values) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    out << separator << text;
    separator = ", ";
  }
  return out << ')';
}

// Below this length a vector or quaternion counts as zero when normalised.
inline constexpr float kNormalizeEpsilon = 1e-5f;

}  // namespace math_detail

namespace Mathf {

constexpr float PI = 3.14159265358979f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive normal float.
constexpr float Epsilon = 1.17549435e-38f;

constexpr float Clamp(float value, float min, float max) { return value < min ? min : value > max ? max : value; }
constexpr int Clamp(int value, int min, int max) { return value < min ? min : value > max ? max : value; }
// NaN clamps to 0 so that callers converting the result to an integer stay defined.
constexpr float Clamp01(float value) { return value >= 1.0f ? 1.0f : value > 0.0f ? value : 0.0f; }
constexpr float Min(float a, float b) { return a < b ? a : b; }
constexpr float Max(float a, float b) { return a > b ? a : b; }
constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }

inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// Wraps t into [0, length]; a zero length gives 0.
inline float Repeat(float t, float length) {
  if (length == 0.0f) return 0.0f;
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

inline float PingPong(float t, float length) {
  const float wrapped = Repeat(t, length * 2.0f);
  return length - std::fabs(wrapped - length);
}

constexpr float SmoothStep(float from, float to, float t) {
  const float s = Clamp01(t);
  const float eased = -2.0f * s * s * s + 3.0f * s * s;
  return to * eased + from * (1.0f - eased);
}

// Halves round away from zero.
inline int RoundToInt(float value) { return math_detail::ToIntSaturated(std::round(value)); }
inline int FloorToInt(float value) { return math_detail::ToIntSaturated(std::floor(value)); }
inline int CeilToInt(float value) { return math_detail::ToIntSaturated(std::ceil(value)); }

}  // namespace Mathf

struct Vector2 {
  float x = 0, y = 0;

  static constexpr Vector2 Zero() { return {0, 0}; }
  static constexpr Vector2 One() { return {1, 1}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  friend constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
  constexpr bool operator==(const Vector2&) const = default;

  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }

  constexpr float SqrMagnitude() const { return Dot(*this, *this); }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vector2 Normalized() const {
    const float length = Magnitude();
    return length < math_detail::kNormalizeEpsilon ? Zero() : *this / length;
  }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Down() { return {0, -1, 0}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Left() { return {-1, 0, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Back() { return {0, 0, -1}; }

  // 0 is x, 1 is y and any other index is z.
  constexpr float& operator[](int index) { return index == 0 ? x : index == 1 ? y : z; }
  constexpr float operator[](int index) const { return index == 0 ? x : index == 1 ? y : z; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  friend constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
  constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  constexpr Vector3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vector3&) const = default;

  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Min(Vector3 a, Vector3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  // Degrees from 0 to 180; atan2 stays accurate for nearly parallel vectors
  // where acos of the dot product would not. A zero vector gives 0.
  static float Angle(Vector3 from, Vector3 to) {
    return std::atan2(Cross(from, to).Magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
  }
  // A negative maxDistance moves away from the target.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    const Vector3 toTarget = target - current;
    const float sqrDistance = toTarget.SqrMagnitude();
    if (sqrDistance == 0.0f || (maxDistance >= 0.0f && sqrDistance <= maxDistance * maxDistance)) return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDistance;
  }
  // Zero when onNormal is zero.
  static constexpr Vector3 Project(Vector3 vector, Vector3 onNormal) {
    const float sqrLength = onNormal.SqrMagnitude();
    return sqrLength < Mathf::Epsilon ? Zero() : onNormal * (Dot(vector, onNormal) / sqrLength);
  }

  constexpr float SqrMagnitude() const { return Dot(*this, *this); }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vector3 Normalized() const {
    const float length = Magnitude();
    return length < math_detail::kNormalizeEpsilon ? Zero() : *this / length;
  }
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr Vector4() = default;
  constexpr Vector4(float xValue, float yValue, float zValue, float wValue)
      : x(xValue), y(yValue), z(zValue), w(wValue) {}
  constexpr Vector4(Vector3 v, float wValue) : x(v.x), y(v.y), z(v.z), w(wValue) {}

  constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
  friend constexpr Vector4 operator*(float s, Vector4 v) { return v * s; }
  constexpr bool operator==(const Vector4&) const = default;

  static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
};

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

  // The identity for a zero axis.
  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    const Vector3 unit = axis.Normalized();
    if (unit == Vector3::Zero()) return Identity();
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const Vector3 v = unit * std::sin(half);
    return {v.x, v.y, v.z, std::cos(half)};
  }

  // About z first, then x, then y.
  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees) {
    return AngleAxis(yDegrees, Vector3::Up()) * AngleAxis(xDegrees, Vector3::Right()) *
           AngleAxis(zDegrees, Vector3::Forward());
  }
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

  // The rotation that turns +Z to `forward` and +Y as near to `up` as it can.
  // A zero forward gives the identity; an up parallel to forward gives the
  // shortest turn from +Z.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up()) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) return Identity();
    const Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r == Vector3::Zero()) {
      const Vector3 axis = Vector3::Cross(Vector3::Forward(), f);
      if (axis.Magnitude() < math_detail::kNormalizeEpsilon)
        return f.z > 0.0f ? Identity() : AngleAxis(180.0f, Vector3::Up());
      return AngleAxis(Vector3::Angle(Vector3::Forward(), f), axis);
    }
    return FromBasis(r, Vector3::Cross(f, r), f);
  }

  static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  // The identity for a zero quaternion.
  static constexpr Quaternion Inverse(Quaternion q) {
    const float sqrLength = Dot(q, q);
    if (sqrLength == 0.0f) return Identity();
    return {-q.x / sqrLength, -q.y / sqrLength, -q.z / sqrLength, q.w / sqrLength};
  }

  // Degrees from 0 to 180 between two rotations.
  static float Angle(Quaternion a, Quaternion b) {
    const Quaternion d = Conjugate(a) * b;
    const float vectorLength = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(vectorLength, std::fabs(d.w)) * Mathf::Rad2Deg;
  }

  // Along the shorter arc; t is clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float cosine = Dot(a, b);
    if (cosine < 0.0f) {
      b = {-b.x, -b.y, -b.z, -b.w};
      cosine = -cosine;
    }
    float weightA = 1.0f - t;
    float weightB = t;
    // Nearly equal rotations: the sine below vanishes, and a straight blend is exact enough.
    if (cosine < 0.9995f) {
      const float theta = std::acos(cosine);
      const float sine = std::sin(theta);
      weightA = std::sin((1.0f - t) * theta) / sine;
      weightB = std::sin(t * theta) / sine;
    }
    return Quaternion{a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB, a.z * weightA + b.z * weightB,
                      a.w * weightA + b.w * weightB}
        .Normalized();
  }

  constexpr Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }

  // Rotates a vector (q v q^-1 for a unit quaternion).
  constexpr Vector3 operator*(Vector3 v) const {
    const Vector3 u{x, y, z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }

  constexpr bool operator==(const Quaternion&) const = default;

  // The identity when the length is nearly zero.
  Quaternion Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    if (length < math_detail::kNormalizeEpsilon) return Identity();
    return {x / length, y / length, z / length, w / length};
  }

  // Degrees in [0, 360) such that Euler(EulerAngles()) is this rotation. x is
  // taken from [-90, 90] (stored as [0, 90] and [270, 360)); looking straight
  // up or down, z is 0 and y carries the whole turn.
  Vector3 EulerAngles() const {
    // Rotation matrix entries (row, column) of the normalised quaternion, in
    // double so that angles near the poles keep their precision.
    const double n = std::sqrt(static_cast<double>(Dot(*this, *this)));
    if (n < math_detail::kNormalizeEpsilon) return Vector3::Zero();
    const double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    const double m00 = 1 - 2 * (qy * qy + qz * qz);
    const double m02 = 2 * (qx * qz + qw * qy);
    const double m10 = 2 * (qx * qy + qw * qz);
    const double m11 = 1 - 2 * (qx * qx + qz * qz);
    const double m12 = 2 * (qy * qz - qw * qx);
    const double m20 = 2 * (qx * qz - qw * qy);
    const double m22 = 1 - 2 * (qx * qx + qy * qy);
    // For R = Ry * Rx * Rz: m12 = -sin x, and (m10, m11) and (m02, m22) are
    // cos x times (sin z, cos z) and (sin y, cos y).
    const double cosX = std::sqrt(m10 * m10 + m11 * m11);
    const double angleX = std::atan2(-m12, cosX);
    double angleY = 0, angleZ = 0;
    constexpr double kGimbalLock = 1e-4;
    if (cosX > kGimbalLock) {
      angleY = std::atan2(m02, m22);
      angleZ = std::atan2(m10, m11);
    } else {
      angleY = std::atan2(-m20, m00);
    }
    return {WrapDegrees(angleX), WrapDegrees(angleY), WrapDegrees(angleZ)};
  }

 private:
  static constexpr Quaternion Conjugate(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }

  static float WrapDegrees(double radians) {
    double degrees = std::fmod(radians * (180.0 / 3.14159265358979323846), 360.0);
    if (degrees < 0) degrees += 360.0;
    const auto wrapped = static_cast<float>(degrees);
    // Adding zero turns -0 into 0; a value just below 360 may round up to it.
    return wrapped >= 360.0f ? 0.0f : wrapped + 0.0f;
  }

  // From an orthonormal basis: the images of +X, +Y and +Z.
  static Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    const float m00 = r.x, m10 = r.y, m20 = r.z;
    const float m01 = u.x, m11 = u.y, m21 = u.z;
    const float m02 = f.x, m12 = f.y, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
      const float s = std::sqrt(trace + 1.0f) * 2.0f;
      q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
      const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
      q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
      const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
      q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
      const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
      q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
  }
};

// Column-major: element (row r, column c) is m[c * 4 + r]. Default is all zero.
struct Matrix4x4 {
  float m[16] = {};

  // Row and column indices wrap modulo 4.
  constexpr float& operator()(int row, int col) { return m[(col & 3) * 4 + (row & 3)]; }
  constexpr float operator()(int row, int col) const { return m[(col & 3) * 4 + (row & 3)]; }

  static constexpr Matrix4x4 Identity() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

  static constexpr Matrix4x4 Translate(Vector3 t) {
    Matrix4x4 result = Identity();
    result(0, 3) = t.x;
    result(1, 3) = t.y;
    result(2, 3) = t.z;
    return result;
  }

  static constexpr Matrix4x4 Scale(Vector3 s) {
    Matrix4x4 result;
    result(0, 0) = s.x;
    result(1, 1) = s.y;
    result(2, 2) = s.z;
    result(3, 3) = 1;
    return result;
  }

  // Expects a unit quaternion.
  static constexpr Matrix4x4 Rotate(Quaternion q) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 result = Identity();
    result(0, 0) = 1 - 2 * (yy + zz);
    result(0, 1) = 2 * (xy - wz);
    result(0, 2) = 2 * (xz + wy);
    result(1, 0) = 2 * (xy + wz);
    result(1, 1) = 1 - 2 * (xx + zz);
    result(1, 2) = 2 * (yz - wx);
    result(2, 0) = 2 * (xz - wy);
    result(2, 1) = 2 * (yz + wx);
    result(2, 2) = 1 - 2 * (xx + yy);
    return result;
  }

  // Scale first, then rotation, then translation.
  static constexpr Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 result = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
      result(row, 0) *= scale.x;
      result(row, 1) *= scale.y;
      result(row, 2) *= scale.z;
    }
    result(0, 3) = position.x;
    result(1, 3) = position.y;
    result(2, 3) = position.z;
    return result;
  }

  // Like glm::perspective: the eye looks down -Z and depth maps to [-1, 1].
  // Expects fovYDegrees in (0, 180), a positive aspect and nearPlane != farPlane.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    const float focal = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    const float depth = nearPlane - farPlane;
    Matrix4x4 result;
    result(0, 0) = focal / aspect;
    result(1, 1) = focal;
    result(2, 2) = (farPlane + nearPlane) / depth;
    result(2, 3) = 2.0f * farPlane * nearPlane / depth;
    result(3, 2) = -1.0f;
    return result;
  }

  // Like glm::ortho; expects non-empty ranges.
  static constexpr Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Matrix4x4 result = Identity();
    result(0, 0) = 2.0f / (right - left);
    result(1, 1) = 2.0f / (top - bottom);
    result(2, 2) = -2.0f / (farPlane - nearPlane);
    result(0, 3) = -(right + left) / (right - left);
    result(1, 3) = -(top + bottom) / (top - bottom);
    result(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return result;
  }

  constexpr Matrix4x4 operator*(const Matrix4x4& o) const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, col);
        result(row, col) = sum;
      }
    return result;
  }

  constexpr Vector4 operator*(Vector4 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
  }

  // With the perspective divide; a point mapped to w = 0 is returned undivided.
  constexpr Vector3 MultiplyPoint(Vector3 p) const {
    const Vector4 h = *this * Vector4(p, 1.0f);
    const Vector3 v{h.x, h.y, h.z};
    return h.w == 0.0f ? v : v / h.w;
  }

  // Affine transforms only: ignores the bottom row.
  constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
    const Vector4 h = *this * Vector4(p, 1.0f);
    return {h.x, h.y, h.z};
  }

  // Directions: no translation.
  constexpr Vector3 MultiplyVector(Vector3 v) const {
    const Vector4 h = *this * Vector4(v, 0.0f);
    return {h.x, h.y, h.z};
  }

  constexpr Vector4 GetColumn(int col) const {
    const int c = col & 3;
    return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]};
  }

  constexpr Matrix4x4 Transpose() const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col) result(col, row) = (*this)(row, col);
    return result;
  }

  // Cofactor expansion through 2x2 minors of the top and bottom row pairs.
  // A singular matrix (determinant exactly 0) gives the all-zero matrix.
  constexpr Matrix4x4 Inverse() const {
    const Matrix4x4& a = *this;
    const float s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    const float s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    const float s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    const float s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    const float s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    const float s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    const float c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    const float c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    const float c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    const float c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    const float c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    const float c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    Matrix4x4 b;
    if (det == 0.0f) return b;
    const float k = 1.0f / det;
    b(0, 0) = (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3) * k;
    b(0, 1) = (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3) * k;
    b(0, 2) = (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3) * k;
    b(0, 3) = (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3) * k;
    b(1, 0) = (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1) * k;
    b(1, 1) = (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1) * k;
    b(1, 2) = (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1) * k;
    b(1, 3) = (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1) * k;
    b(2, 0) = (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0) * k;
    b(2, 1) = (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0) * k;
    b(2, 2) = (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0) * k;
    b(2, 3) = (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0) * k;
    b(3, 0) = (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0) * k;
    b(3, 1) = (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0) * k;
    b(3, 2) = (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0) * k;
    b(3, 3) = (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0) * k;
    return b;
  }
};

// A float colour, channels nominally from 0 to 1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }

  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  friend constexpr Color operator*(float s, Color c) { return c * s; }
  constexpr bool operator==(const Color&) const = default;

  static constexpr Color Lerp(Color from, Color to, float t) { return from + (to - from) * Mathf::Clamp01(t); }
};

// An 8-bit RGBA colour, packed into 32 bits with r in the lowest byte.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;

  constexpr std::uint32_t Packed() const {
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16 |
           static_cast<std::uint32_t>(a) << 24;
  }
  static constexpr Color32 FromPacked(std::uint32_t packed) {
    return {static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
            static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 24)};
  }
  constexpr bool operator==(const Color32&) const = default;
};

// Each channel divided by 255.
constexpr Color ToColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

// Each channel clamped to [0, 1] (NaN to 0), scaled by 255 and rounded to
// nearest, halves up; ToColor32(ToColor(c)) == c for every c.
constexpr Color32 ToColor32(Color c) {
  auto channel = [](float value) { return static_cast<std::uint8_t>(Mathf::Clamp01(value) * 255.0f + 0.5f); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  constexpr float XMin() const { return x; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMin() const { return y; }
  constexpr float YMax() const { return y + height; }
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 Size() const { return {width, height}; }

  // Min edges inside, max edges outside, so rectangles that tile share no point.
  constexpr bool Contains(Vector2 point) const {
    return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
  }
  // Rectangles that only touch do not overlap.
  constexpr bool Overlaps(Rect o) const {
    return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
  }
  constexpr bool operator==(const Rect&) const = default;
};

struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;

  constexpr int XMin() const { return x; }
  // Saturate rather than overflow.
  constexpr int XMax() const { return math_detail::AddSaturated(x, width); }
  constexpr int YMin() const { return y; }
  constexpr int YMax() const { return math_detail::AddSaturated(y, height); }
  constexpr bool operator==(const RectInt&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, Vector2 v) {
  return math_detail::WriteTuple(out, "", {v.x, v.y}, 2);
}
inline std::ostream& operator<<(std::ostream& out, Vector3 v) {
  return math_detail::WriteTuple(out, "", {v.x, v.y, v.z}, 2);
}
inline std::ostream& operator<<(std::ostream& out, Vector4 v) {
  return math_detail::WriteTuple(out, "", {v.x, v.y, v.z, v.w}, 2);
}
inline std::ostream& operator<<(std::ostream& out, Quaternion q) {
  return math_detail::WriteTuple(out, "", {q.x, q.y, q.z, q.w}, 5);
}
// Three decimals tell neighbouring 8-bit levels apart (1/255 is about 0.004).
inline std::ostream& operator<<(std::ostream& out, Color c) {
  return math_detail::WriteTuple(out, "RGBA", {c.r, c.g, c.b, c.a}, 3);
}
inline std::ostream& operator<<(std::ostream& out, Rect r) {
  char text[160];
  std::snprintf(text, sizeof text, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", static_cast<double>(r.x),
                static_cast<double>(r.y), static_cast<double>(r.width), static_cast<double>(r.height));
  return out << text;
}
inline std::ostream& operator<<(std::ostream& out, Color32 c) {
  return out << "RGBA(" << unsigned{c.r} << ", " << unsigned{c.g} << ", " << unsigned{c.b} << ", " << unsigned{c.a}
             << ')';
}

}  // namespace platform
