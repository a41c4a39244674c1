// Matrices: TRS and its inverse, transforming points and directions, perspective and orthographic
// projection, the view matrix.
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"

using namespace pw::engine::math;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

void ExpectIdentity(const Matrix4x4& m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.at(r, c), r == c ? 1.0f : 0.0f, 1e-4f) << r << "," << c;
}

}  // namespace

// The point is scaled first, to (0.6, -0.5, 12), then rotated, then moved by t.
TEST(MatrixTRS, ScalesThenRotatesThenTranslates) {
    Vector3 t{1, 2, 3};
    Quaternion r = Quaternion::Euler(10, 70, 25);
    Vector3 s{2, 0.5f, 3};
    Matrix4x4 m = Matrix4x4::TRS(t, r, s);
    Vector3 p{0.3f, -1, 4};
    ExpectNear(m.MultiplyPoint3x4(p), t + r * Vector3::Scale(s, p));
    // MultiplyPoint also divides by w, which is 1 for a matrix without projection, so both calls
    // agree.
    ExpectNear(m.MultiplyPoint(p), t + r * Vector3::Scale(s, p));
    // A direction has no place, so the translation is left out.
    ExpectNear(m.MultiplyVector(p), r * Vector3::Scale(s, p));
    ExpectNear(m.GetPosition(), t);
    // Products act from right to left, so the scale stands last.
    Matrix4x4 composed = Matrix4x4::Translate(t) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(s);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(composed.m[i], m.m[i], 1e-5f);
}

TEST(MatrixInverse, TimesItselfIsIdentity) {
    Matrix4x4 m = Matrix4x4::TRS({4, -2, 9}, Quaternion::Euler(33, -120, 5), {1.5f, 2, 0.25f});
    ExpectIdentity(m * m.Inverse());
    ExpectIdentity(m.Inverse() * m);
    // A projection has a bottom row other than 0, 0, 0, 1, so an inverse made for scale, rotation
    // and translation alone would fail here.
    Matrix4x4 p = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
    ExpectIdentity(p * p.Inverse());
    Vector3 q{1, 2, 3};
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(q)), q);
    ExpectIdentity(m.Transpose().Transpose() * m.Inverse());
}

TEST(MatrixProjection, PerspectiveMapsTheFrustumToClipSpace) {
    const float fov = 60, aspect = 2, n = 0.5f, f = 50;
    Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
    ExpectNear(p.MultiplyPoint({0, 0, n}), {0, 0, -1});
    ExpectNear(p.MultiplyPoint({0, 0, f}), {0, 0, 1}, 1e-3f);
    // Half the height of the near plane: 0.5 * tan(30 degrees), about 0.289. Times the aspect of 2
    // this gives a half width of about 0.577, the corner that must land on (1, 1).
    float halfH = n * std::tan(fov * 0.5f * kDeg2Rad);
    ExpectNear(p.MultiplyPoint({halfH * aspect, halfH, n}), {1, 1, -1});
    // Depth increases with distance (left-handed: +Z is away from the eye).
    EXPECT_LT(p.MultiplyPoint({0, 0, 2}).z, p.MultiplyPoint({0, 0, 10}).z);
}

TEST(MatrixProjection, OrthographicMapsTheBoxToClipSpace) {
    Matrix4x4 o = Matrix4x4::Orthographic(-4, 4, -2, 2, 0.1f, 10);
    ExpectNear(o.MultiplyPoint({-4, -2, 0.1f}), {-1, -1, -1});
    ExpectNear(o.MultiplyPoint({4, 2, 10}), {1, 1, 1});
    // 5.05 is halfway between 0.1 and 10, and orthographic depth is linear, so it maps to 0.
    ExpectNear(o.MultiplyPoint({0, 0, 5.05f}), {0, 0, 0});
}

TEST(MatrixLookAt, PutsTheTargetStraightAhead) {
    Vector3 eye{3, 4, -5}, target{0, 1, 2};
    Matrix4x4 view = Matrix4x4::LookAt(eye, target, Vector3::up());
    // The eye is the origin of view space and looks along +Z, so the target lies at its distance,
    // the root of 67 or about 8.19.
    ExpectNear(view.MultiplyPoint3x4(target), {0, 0, Vector3::Distance(eye, target)});
    ExpectNear(view.MultiplyPoint3x4(eye), {0, 0, 0});
    EXPECT_GT(view.MultiplyPoint3x4(eye + Vector3::up()).y, 0.0f);
}
