/*
 * Fits a canvas to the screen: ApplyScreen picks the view area, asks an enabled CanvasScaler on
 * the same object for the scale, sizes the RectTransform in canvas units and poses it in pixel
 * space or in front of a camera. Values that already match are not written again. OnEnable and
 * OnDisable keep the shared list of enabled canvases, and enabling also makes sure the scene has
 * an EventSystem.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace pw::engine::ui {

using math::Vector2;
using math::Vector3;

namespace {
// Sets only what differs, so a steady screen leaves the tree's cached matrices alone.
void SetPose(RectTransform& rt, Vector3 position, math::Quaternion rotation, Vector3 scale) {
    // The tolerance grows with the distance from the origin, as float rounding does: 1000 units
    // out the squared limit is about 1e-4, so moves below 0.01 are ignored.
    if ((rt.position() - position).SqrMagnitude() > 1e-10f * (1.0f + position.SqrMagnitude())) rt.SetPosition(position);
    const math::Quaternion r = rt.rotation();
    if (std::fabs(r.x - rotation.x) + std::fabs(r.y - rotation.y) + std::fabs(r.z - rotation.z) +
            std::fabs(r.w - rotation.w) > 1e-7f)
        rt.SetRotation(rotation);
    if (!(rt.localScale() == scale)) rt.SetLocalScale(scale);
}
}  // namespace

void Canvas::Reflect(core::Fields<Canvas>& f) {
    f.Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting);
}

void CanvasScaler::Reflect(core::Fields<CanvasScaler>& f) {
    f.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

float CanvasScaler::ComputeScaleFactor(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const float rw = w / referenceResolution.x, rh = h / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(rw, rh);
        case ScreenMatchMode::Shrink: return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // Blending logarithms lets opposite ratios cancel: rw = 2, rh = 0.5 and m = 0.5 give
            // 2^(0.5 - 0.5) = 1, where a plain average gives 1.25.
            return std::exp2(std::log2(rw) * (1 - m) + std::log2(rh) * m);
        }
    }
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Canvas::rootCanvas() const {
    const Canvas* top = this;
    // The walk runs to the top instead of stopping at the first match, so the last enabled canvas
    // found wins and disabled ones in between are passed over.
    for (core::Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) top = c;
    return const_cast<Canvas*>(top);
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

core::Camera* Canvas::eventCamera() const {
    // A nested canvas takes the mode and camera of its root; its own settings for these are
    // ignored here.
    const Canvas* root = rootCanvas();
    if (root->renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    core::Camera* cam = root->worldCamera.get();
    return cam && cam->IsActiveAndEnabled() ? cam : nullptr;
}

Vector2 Canvas::canvasSize() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->size() : Vector2{};
}

void Canvas::ApplyScreen(int screenWidth, int screenHeight) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const float w = static_cast<float>(std::max(1, screenWidth)), h = static_cast<float>(std::max(1, screenHeight));
    core::Camera* cam = eventCamera();
    math::Rect view{0, 0, w, h};
    if (cam) view = {cam->rect.x * w, cam->rect.y * h, cam->rect.width * w, cam->rect.height * h};
    // A camera rect without area would lead to a division by zero below, so the whole screen is
    // used.
    if (view.width <= 0 || view.height <= 0) view = {0, 0, w, h};

    const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
    float s = scaler && scaler->enabled() ? scaler->ComputeScaleFactor(view.width, view.height) : 1.0f;
    // Written as a negation so that NaN is caught too.
    if (!(s > 0) || !std::isfinite(s)) s = 1.0f;
    scaleFactor_ = s;

    // With a reference of 1080x1920 matched by width, a 540x960 view gives s = 0.5 and a size of
    // 1080x1920 units.
    const Vector2 size{view.width / s, view.height / s};
    if (!(rt->anchorMin() == Vector2{}) || !(rt->anchorMax() == Vector2{}) || !(rt->pivot() == Vector2{0.5f, 0.5f}) ||
        !(rt->sizeDelta() == size)) {
        rt->SetAnchors({}, {});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(size);
    }
    if (!cam) {
        SetPose(*rt, {view.x + view.width / 2, view.y + view.height / 2, 0}, math::Quaternion::identity(),
                Vector3{s, s, s});
    } else {
        // Keeps the canvas just beyond the near plane, where it would otherwise be clipped.
        const float d = planeDistance > cam->nearClipPlane ? planeDistance : cam->nearClipPlane + 0.01f;
        const float viewHeight = cam->orthographic
                                     ? 2.0f * cam->orthographicSize
                                     : 2.0f * d * std::tan(cam->fieldOfView * 0.5f * math::kDeg2Rad);
        // World units per screen pixel: an orthographicSize of 5 over 1000 pixels gives 0.01, so
        // at s = 2 one canvas unit spans 0.02.
        const float perPixel = viewHeight / view.height;
        SetPose(*rt, cam->transform().position() + cam->transform().forward() * d, cam->transform().rotation(),
                Vector3::one() * (perPixel * s));
    }
}

void Canvas::OnEnable() {
    // Enabling again takes a new, higher serial and a place at the end of the list, which keeps
    // both in the same order.
    enableSerial_ = ++serial_;
    enabled_.push_back(this);
    if (!rectTransform())
        core::Log::Error("Canvas '" + gameObject().Name() + "' needs a RectTransform; it will not be drawn.");
    EventSystem::Ensure(gameObject().scene());
}

void Canvas::OnDisable() { enabled_.erase(std::remove(enabled_.begin(), enabled_.end(), this), enabled_.end()); }

}  // namespace pw::engine::ui
