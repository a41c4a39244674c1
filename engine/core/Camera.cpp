/*
 * Projects world points to the screen and turns screen points back into rays or world positions.
 * Going out, a point passes through the view matrix, the projection and then the viewport's pixel
 * rectangle; the way back rebuilds the view-space point from the field of view or orthographic
 * size and applies the camera's pose. The static list of enabled cameras, kept by OnEnable and
 * OnDisable, feeds main and allCameras.
 */
#include "engine/core/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Types.h"

namespace pw::engine::core {

using namespace pw::engine::math;

void Camera::Reflect(Fields<Camera>& f) {
    f.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("rect", &Camera::rect)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor);
}

void Camera::OnEnable() { enabled_.push_back(this); }
void Camera::OnDisable() { std::erase(enabled_, this); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = enabled_;
    // The stable sort works on a copy, so cameras of equal depth stay in the order they were
    // enabled and enabled_ is untouched.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : allCameras()) {
        if (c->gameObject().tag() == "MainCamera") return c;
        if (!best) best = c;
    }
    return best;
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Orthographic(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The pose is built with scale one, so scaling the camera's object does not change the view.
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one()).Inverse();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    // Keeps the division finite for a point level with the camera, where perspective w is about 0.
    float w = std::fabs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Ray Camera::ViewportPointToRay(Vector2 vp) const {
    float nx = vp.x * 2.0f - 1.0f, ny = vp.y * 2.0f - 1.0f;
    Matrix4x4 toWorld = Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one());
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        Vector3 originView{nx * w, ny * h, nearClipPlane};
        return Ray(toWorld.MultiplyPoint3x4(originView), transform().forward());
    }
    float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    Vector3 dirView{nx * t * aspect(), ny * t, 1.0f};
    Vector3 dir = toWorld.MultiplyVector(dirView).Normalized();
    // Starts the ray on the near plane: a slanted ray must travel further to reach it, so with
    // near 0.3 and a direction 60 degrees off the axis it starts 0.6 from the camera.
    Vector3 origin = transform().position() + dir * (nearClipPlane / Vector3::Dot(dir, transform().forward()));
    return Ray(origin, dir);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    Rect r = pixelRect();
    // With the viewport at x 100 and 200 pixels wide, screen x 150 gives 0.25; a viewport with no
    // width or height falls back to its centre.
    Vector2 vp{r.width > 0 ? (screen.x - r.x) / r.width : 0.5f, r.height > 0 ? (screen.y - r.y) / r.height : 0.5f};
    return ViewportPointToRay(vp);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Rect r = pixelRect();
    Vector2 vp{r.width > 0 ? (screen.x - r.x) / r.width : 0.5f, r.height > 0 ? (screen.y - r.y) / r.height : 0.5f};
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        Vector3 view{(vp.x * 2 - 1) * w, (vp.y * 2 - 1) * h, screen.z};
        return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one()).MultiplyPoint3x4(view);
    }
    float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    // Half the view's height at depth z is t * z: with a 60 degree field, z 10 and a square
    // viewport, the right edge lies 5.77 from the axis.
    Vector3 view{(vp.x * 2 - 1) * t * aspect() * screen.z, (vp.y * 2 - 1) * t * screen.z, screen.z};
    Matrix4x4 toWorld = Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one());
    return toWorld.MultiplyPoint3x4(view);
}

}  // namespace pw::engine::core
