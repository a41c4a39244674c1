// A camera: perspective or orthographic projection, clipping planes, a normalised viewport, depth
// (draw order), a culling mask by layer and how it clears. Screen points are pixels with the origin
// at the bottom left, as touches are; z of a screen point is the distance along the view axis.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

namespace pw::engine::core {

enum class CameraClear { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
public:
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    math::Rect rect{0, 0, 1, 1};    // viewport, normalised
    float depth = 0;                // lower draws first
    uint32_t cullingMask = 0xFFFFFFFFu;
    CameraClear clearFlags = CameraClear::Skybox;
    math::Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    static void Reflect(Fields<Camera>& f);

    // The enabled camera tagged "MainCamera" (else the enabled one of lowest depth); null when none.
    static Camera* main();
    // Enabled cameras ordered by depth.
    static std::vector<Camera*> allCameras();

    math::Rect pixelRect() const;   // the viewport in screen pixels
    float aspect() const;
    math::Matrix4x4 projectionMatrix() const;
    math::Matrix4x4 worldToCameraMatrix() const;  // view matrix (left-handed, looks along +Z)

    math::Vector3 WorldToScreenPoint(math::Vector3 world) const;
    math::Vector3 ScreenToWorldPoint(math::Vector3 screen) const;  // z: distance from the camera
    math::Vector3 WorldToViewportPoint(math::Vector3 world) const;
    math::Ray ScreenPointToRay(math::Vector2 screen) const;
    math::Ray ViewportPointToRay(math::Vector2 viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<Camera*> enabled_{};
};

}  // namespace pw::engine::core

PW_ENUM_NAMES(pw::engine::core::CameraClear, {"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4})
