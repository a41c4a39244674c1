// The pointer-input component: mouse-style queries over the first touch (pressed this frame, held,
// released this frame, position), per-press drag bookkeeping (drag vector, time, velocity in pixels
// or inches per second), swipes, a joystick emulated from the press, and ray casts from the pointer
// through the game camera. One instance registers per process; its state and queries are static.
//
// The per-frame step runs in Update ahead of ordinary components (ExecutionOrder -900), so queries
// made from other components' Update see this frame's values.
// Screen density: the screen's dpi, or `customDPI` (326) when the screen reports 0.
// Without a live game camera every pointer ray cast reports no hit.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace Tandrel::Utility::GenericUtilities {

enum class SwipeDirection : int32_t { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };

class InputHandler : public pw::engine::core::Component {
public:
    using Vector2 = pw::engine::math::Vector2;
    using Vector3 = pw::engine::math::Vector3;
    using Ray = pw::engine::math::Ray;
    using RaycastHit = pw::engine::physics::RaycastHit;
    using Collider = pw::engine::physics::Collider;
    using Camera = pw::engine::core::Camera;
    using QueryTriggerInteraction = pw::engine::physics::QueryTriggerInteraction;

    enum class DistanceType { Inches = 0, Pixels = 1 };

    // Settings.
    DistanceType distanceType = DistanceType::Inches;
    bool useCustomDPI = true;
    float customDPI = 326;  // the density used when the screen reports none
    float swipeThresholdInches = 3;
    float swipeThresholdPixels = 800;
    bool isActiveJoystickVisual = true;
    bool isFloatingJoystickCenterPoint = true;
    float joystickDragThresholdInches = 0.05f;
    float joystickMaxDistanceInches = 0.5f;
    float joystickDragThresholdPixels = 10;
    float joystickMaxDistancePixels = 250;

    // Global state (pixels).
    static inline float ScreenDPI = 326;
    static inline Vector2 DeltaMousePosition{};
    static inline GenericUtilities::SwipeDirection SwipeDirection = GenericUtilities::SwipeDirection::None;
    static inline pw::engine::core::Ref<Camera> GameCamera{};
    static inline bool IsActiveJoystick = false;
    static inline Vector2 JoystickCenter{}, JoystickPosition{};

    static void Reflect(pw::engine::core::Fields<InputHandler>& f);
    int ExecutionOrder() const override { return -900; }
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

    // Pointer queries over touch 0.
    static bool GetMouseButtonDown();
    static bool GetMouseButton();
    static bool GetMouseButtonUp();
    static Vector3 GetMousePosition();  // (x, y, 0) while pressed, held or released; else zero
    static bool IsPointerOverWorldObject();
    // Replaces how IsPointerOverWorldObject tells whether the pointer is over UI; with no hook set it
    // asks the current UI event system (no event system: nothing is UI).
    static void SetPointerOverUIQuery(std::function<bool()> query);

    // Drag values of the current or last press. A drag time of 0 gives a velocity of 0.
    static Vector2 DragVector();
    static float DragMovementTime();
    static Vector2 DragVelocityPixels();
    static Vector2 DragVelocityInches();
    static Vector2 DeltaMouseInchesPosition();

    // Joystick.
    static Vector2 GetJoystickInput();
    static float GetHorizontal();
    static float GetVertical();
    static Vector2 GetInput();
    static Vector3 Get3DInput();
    static void UpdateJoystick();  // recomputes it now, while the pointer is down
    static void DisableJoystick();
    // The circles a debug view draws while the joystick is active and `isActiveJoystickVisual` is set:
    // the radius around the centre and a fifth of it around the knob. False when there is nothing to draw.
    static bool JoystickDebugCircles(Vector2& center, float& radius, Vector2& knob, float& knobRadius);

    // Camera and density.
    static void SetGameCamera(Camera* camera);
    static float GetScreenDPI();

    // Ray casts from the pointer; offsets are inches (x, y) that shift the point tapped.
    static bool RaycastWithMousePosition(float distance, uint32_t layerMask, Vector3 offset = {});
    static bool RaycastWithMousePosition(Vector3 offset, RaycastHit& hit, float distance);
    static bool RaycastWithMousePosition(RaycastHit& hit, float distance, Vector3 offset = {});
    static bool RaycastWithMousePosition(Vector3 offset, RaycastHit& hit, float distance, uint32_t layerMask,
                                         QueryTriggerInteraction triggers);
    static bool RaycastWithMousePosition(RaycastHit& hit, float distance, uint32_t layerMask,
                                         Vector3 offset = {});
    static bool RaycastWithMousePosition(RaycastHit& hit, float distance, Collider* collider,
                                         Vector3 offset = {});
    // The game camera's ray through the pointer; a default ray (origin, +Z) without a camera.
    static Ray RayForRaycastWithMousePosition(Vector3 offset = {});

    // Drags measured by rays.
    static bool DeltaWorldPositionWithRay(Vector3& delta, RaycastHit& hit, float distance,
                                          uint32_t layerMask);
    static bool DeltaWorldPositionWithRay(Vector3& delta, RaycastHit& hit, float distance,
                                          Collider* collider);
    static bool DeltaWorldPositionWithRayForFrame(Vector3& delta, RaycastHit& hit, float distance,
                                                  uint32_t layerMask);
    static bool DeltaWorldPositionWithRayForFrame(Vector3& delta, RaycastHit& hit, float distance,
                                                  Collider* collider);
    static bool DeltaScreenPositionWithRay(Vector3& delta, RaycastHit& hit, float distance,
                                           uint32_t layerMask);
    static bool DeltaScreenPositionWithRay(Vector3& delta, RaycastHit& hit, float distance,
                                           Collider* collider);

private:
    float _currentMaxDistance = 0;

    static InputHandler* Instance();
    static float DensityOr(float fallback);
    static void ComputeJoystick();
    // In debug runs: the joystick circles, 32 segments each, just in front of the game camera.
    static void DrawJoystickDebugView();
    static bool DeltaWorld(Vector3& delta, bool hitNow, const RaycastHit& hit);
    static bool DeltaWorldForFrame(Vector3& delta, bool hitNow, const RaycastHit& hit);
    static bool DeltaScreen(Vector3& delta, bool hitNow);

    static inline pw::engine::core::Ref<InputHandler> _instance{};
    static inline Vector3 _lastMousePosition{}, _firstMousePosition{};
    static inline Vector3 _lastRayMousePosition{};  // DeltaScreenPositionWithRay's own last position
    static inline Vector3 _lastRayWorldPosition{}, _firstRayWorldPosition{};
    static inline bool _isActiveDeltaScreenPositionWithRay = false;
    static inline float _mouseDownTime = 0, _dragTime = 0;
    static inline std::function<bool()> _pointerOverUI{};
};

}  // namespace Tandrel::Utility::GenericUtilities

PW_ENUM_NAMES(Tandrel::Utility::GenericUtilities::SwipeDirection, {"None", 0}, {"Left", 1}, {"Right", 2},
              {"Up", 3}, {"Down", 4})
PW_ENUM_NAMES(Tandrel::Utility::GenericUtilities::InputHandler::DistanceType, {"Inches", 0}, {"Pixels", 1})
