// 4x4 float matrix, column-major (m[column * 4 + row]) as GL expects; vectors are columns.
#pragma once
#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

namespace pw::engine::math {

struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    // Left-handed projections: view space looks along +Z; clip z in [-1, 1].
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
    // World-to-view matrix of an eye at `eye` looking along `forward` (left-handed).
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    Vector3 MultiplyPoint(Vector3 p) const;       // full projective transform (divides by w)
    Vector3 MultiplyPoint3x4(Vector3 p) const;    // affine transform
    Vector3 MultiplyVector(Vector3 v) const;      // direction, no translation
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
};

}  // namespace pw::engine::math
