#include "engine/core/Math.h"

namespace fc {

namespace {
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 359.9995f) d = 0;
  return d + 0.0f;  // no negative zero
}
}  // namespace

Vec3 Quat::eulerAngles() const {
  // Rotation matrix entries of yaw * pitch * roll.
  float m12 = 2 * (y * z - w * x);
  float m02 = 2 * (x * z + w * y), m22 = 1 - 2 * (x * x + y * y);
  float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
  float sinPitch = std::clamp(-m12, -1.0f, 1.0f);
  // atan2 rather than asin: asin loses half the digits near straight up or down.
  float pitch = std::atan2(sinPitch, std::sqrt(m02 * m02 + m22 * m22)), yaw, roll;
  if (std::fabs(sinPitch) < 0.99999f) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {  // looking straight up or down: fold the roll into the yaw
    float m20 = 2 * (x * z - w * y), m00 = 1 - 2 * (y * y + z * z);
    yaw = std::atan2(-m20, m00);
    roll = 0;
  }
  return {Wrap360(pitch * kRad2Deg), Wrap360(yaw * kRad2Deg), Wrap360(roll * kRad2Deg)};
}

Vec3 Slerp(Vec3 a, Vec3 b, float t) {
  t = Clamp01(t);
  float la = a.length(), lb = b.length();
  if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
  Vec3 da = a / la, db = b / lb;
  float angle = Angle(da, db);
  float length = la + (lb - la) * t;
  if (angle < 1e-4f) return Lerp(da, db, t).normalized() * length;
  Vec3 axis = Cross(da, db);
  if (axis.sqrLength() < 1e-12f) {  // opposite directions: turn about any axis across them
    axis = Cross(da, Vec3::up());
    if (axis.sqrLength() < 1e-12f) axis = Cross(da, Vec3::right());
  }
  return (Quat::AngleAxis(angle * t, axis) * da).normalized() * length;
}

Quat LookRotation(Vec3 direction) {
  Vec3 d = direction.normalized();
  float yaw = std::atan2(d.x, d.z) * kRad2Deg;
  float pitch = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRad2Deg;  // positive looks down
  return Quat::Euler(pitch, yaw, 0);
}

}  // namespace fc
