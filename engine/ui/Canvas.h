// A canvas: the root of a UI tree drawn over the 3D view. Overlay canvases span the screen and use
// screen pixels as world space; camera canvases sit `planeDistance` in front of `worldCamera`, span
// its view and are drawn and ray-cast through it (world-to-screen goes through the camera). A
// CanvasScaler on the same object sets the scale factor; without one it is 1.
//
// Several canvases draw over each other by sortingOrder (higher on top). A canvas nested under
// another is part of its parent's tree unless overrideSorting, which makes it a layer of its own.
#pragma once
#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/math/Vector2.h"

namespace pw::engine::ui {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

class Canvas : public core::Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    core::Ref<core::Camera> worldCamera;  // for ScreenSpaceCamera; overlay when missing
    float planeDistance = 100.0f;
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases: draw as a separate layer

    static void Reflect(core::Fields<Canvas>& f);

    RectTransform* rectTransform() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;       // the top-most enabled canvas above (this one when root)
    // The camera the canvas is drawn by; null for overlay (or camera mode without a live camera).
    core::Camera* eventCamera() const;
    float scaleFactor() const { return scaleFactor_; }
    // Canvas units per screen pixel inverse: a canvas unit is scaleFactor() pixels.
    math::Vector2 canvasSize() const;
    // Enable order, a tie breaker for equal sorting orders.
    uint64_t enableSerial() const { return enableSerial_; }

    // Places and sizes the root rect for a screen of the given size (UISystem::UpdateLayout); a new
    // size lays out the whole tree, an unchanged one nothing.
    void ApplyScreen(int screenWidth, int screenHeight);

    // Enabled canvases (every one, nested too) in enable order.
    static const std::vector<Canvas*>& all() { return enabled_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1.0f;
    uint64_t enableSerial_ = 0;
    static inline std::vector<Canvas*> enabled_{};
    static inline uint64_t serial_ = 0;
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

// How a canvas scales with the screen: with ScaleWithScreenSize the canvas is laid out at the
// reference resolution and scaled by 2^lerp(log2(w/refW), log2(h/refH), matchWidthOrHeight)
// (0 follows the width, 1 the height); Expand takes the smaller ratio, Shrink the larger.
class CanvasScaler : public core::Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    math::Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;  // ConstantPixelSize

    static void Reflect(core::Fields<CanvasScaler>& f);
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
};

}  // namespace pw::engine::ui

PW_ENUM_NAMES(pw::engine::ui::RenderMode, {"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1})
PW_ENUM_NAMES(pw::engine::ui::ScaleMode, {"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1})
PW_ENUM_NAMES(pw::engine::ui::ScreenMatchMode, {"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2})
