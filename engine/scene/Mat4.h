// A 4 x 4 matrix in OpenGL's column-major order, for the renderer's transforms.
//
// Depends on engine/core.
#pragma once
#include "engine/core/Math.h"

namespace fc {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[column * 4 + row]

  float& at(int row, int column) { return m[column * 4 + row]; }
  float at(int row, int column) const { return m[column * 4 + row]; }
  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; c++)
      for (int rw = 0; rw < 4; rw++) {
        float s = 0;
        for (int k = 0; k < 4; k++) s += at(rw, k) * o.at(k, c);
        r.at(rw, c) = s;
      }
    return r;
  }
  Vec3 TransformPoint(Vec3 p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    return w != 0 ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
  }

  // Translation * rotation * scale.
  static Mat4 TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    const Vec3 cx = q * Vec3{s.x, 0, 0}, cy = q * Vec3{0, s.y, 0}, cz = q * Vec3{0, 0, s.z};
    r.at(0, 0) = cx.x; r.at(1, 0) = cx.y; r.at(2, 0) = cx.z;
    r.at(0, 1) = cy.x; r.at(1, 1) = cy.y; r.at(2, 1) = cy.z;
    r.at(0, 2) = cz.x; r.at(1, 2) = cz.y; r.at(2, 2) = cz.z;
    r.at(0, 3) = t.x; r.at(1, 3) = t.y; r.at(2, 3) = t.z;
    return r;
  }
  // World to camera space for a camera at `position` turned by `rotation` (camera space keeps
  // the engine's axes: +x right, +y up, +z forward).
  static Mat4 View(Vec3 position, Quat rotation) {
    const Quat inv = rotation.inverse();
    Mat4 r = TRS({}, inv, Vec3::one());
    const Vec3 t = inv * (-position);
    r.at(0, 3) = t.x; r.at(1, 3) = t.y; r.at(2, 3) = t.z;
    return r;
  }
  // Perspective projection of camera space (+z forward) to OpenGL clip space; depth -1 at the
  // near plane, +1 at the far plane.
  static Mat4 Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
    Mat4 r;
    const float f = 1.0f / std::tan(verticalFovDegrees * kDeg2Rad * 0.5f);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    r.at(2, 3) = -2 * farPlane * nearPlane / (farPlane - nearPlane);
    r.at(3, 2) = 1;
    r.at(3, 3) = 0;
    return r;
  }
  // Screen pixels (origin bottom-left) to clip space.
  static Mat4 Ortho(float width, float height) {
    Mat4 r;
    r.at(0, 0) = 2 / width;
    r.at(1, 1) = 2 / height;
    r.at(2, 2) = -1;
    r.at(0, 3) = -1;
    r.at(1, 3) = -1;
    return r;
  }
};

}  // namespace fc
