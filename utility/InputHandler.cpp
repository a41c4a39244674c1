/*
 * Turns touch 0 into mouse-style input: once a frame Update records where and when the press began
 * and last moved, then derives the frame's movement, the joystick and, on release, a swipe. The
 * static drag and joystick functions read that shared state, so their values are current once
 * Update has run. Inch settings become pixels through ScreenDPI, and pixel drags become inches the
 * same way. The ray functions send the live pointer through GameCamera, and the delta functions
 * compare each result with points stored by earlier calls.
 */
#include "utility/InputHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/EventSystem.h"
#include "utility/DebugUtilities.h"
#include "utility/InputHandlerTypes.h"

namespace Tandrel::Utility::GenericUtilities {

using pw::engine::core::Time;
using pw::engine::input::Input;
using pw::engine::input::TouchPhase;
using pw::engine::math::Clamp;
using pw::engine::physics::LayerMask;
using pw::engine::physics::Physics;

namespace {
constexpr float kFallbackDPI = 326;
}

void InputHandler::Reflect(pw::engine::core::Fields<InputHandler>& f) {
    f.Field("distanceType", &InputHandler::distanceType)
        .Field("useCustomDPI", &InputHandler::useCustomDPI)
        .Field("customDPI", &InputHandler::customDPI)
        .Field("swipeThresholdInches", &InputHandler::swipeThresholdInches)
        .Field("swipeThresholdPixels", &InputHandler::swipeThresholdPixels)
        .Field("isActiveJoystickVisual", &InputHandler::isActiveJoystickVisual)
        .Field("isFloatingJoystickCenterPoint", &InputHandler::isFloatingJoystickCenterPoint)
        .Field("joystickDragThresholdInches", &InputHandler::joystickDragThresholdInches)
        .Field("joystickMaxDistanceInches", &InputHandler::joystickMaxDistanceInches)
        .Field("joystickDragThresholdPixels", &InputHandler::joystickDragThresholdPixels)
        .Field("joystickMaxDistancePixels", &InputHandler::joystickMaxDistancePixels);
}

void RegisterInputHandlerTypes() {
    pw::engine::core::TypeRegistry::Register<InputHandler>("Tandrel.Utility.GenericUtilities.InputHandler");
    pw::engine::core::TypeRegistry::Register<SwipeDirection>(
        "Tandrel.Utility.GenericUtilities.SwipeDirection");
}

// ---- registration and the per-frame step ----

InputHandler* InputHandler::Instance() {
    return _instance.get();
}

// The result is always positive and finite, so callers may divide by it: the screen's own density
// wins, then fallback, then 326.
float InputHandler::DensityOr(float fallback) {
    float dpi = pw::engine::core::Screen::dpi();
    if (dpi > 0 && std::isfinite(dpi)) return dpi;
    return fallback > 0 && std::isfinite(fallback) ? fallback : kFallbackDPI;
}

void InputHandler::OnCreate() {
    // A second instance asks the scene to destroy it and returns before touching the shared state,
    // so the first one stays registered.
    if (InputHandler* other = Instance(); other && other != this) {
        gameObject().scene().Destroy(this);
        return;
    }
    _instance = this;
    ScreenDPI = DensityOr(customDPI);
    GameCamera = Camera::main();
    // The joystick flag is static and may still be set from an earlier instance.
    DisableJoystick();
    if (auto* engine = pw::engine::core::Engine::Current())
        engine->GetOrAddService<pw::engine::input::InputService>();
}

// The check matters for a rejected duplicate: its destruction must not unregister the instance in
// use.
void InputHandler::OnDestroy() {
    if (Instance() == this) _instance.Reset();
}

void InputHandler::Update() {
    // A duplicate must not run the step: a second pass in the same frame would find
    // _lastMousePosition already at the pointer and set DeltaMousePosition to zero.
    if (Instance() != this) return;
    Vector3 pointer = GetMousePosition();
    // Down is tested first because GetMouseButton is also true in the frame a press begins.
    if (GetMouseButtonDown()) {
        _firstMousePosition = pointer;
        _lastMousePosition = pointer;
        DeltaMousePosition = Vector2::zero();
        _mouseDownTime = Time::time();
        _dragTime = _mouseDownTime;  // a new press starts with no drag time
        ComputeJoystick();
    } else if (GetMouseButton() || GetMouseButtonUp()) {
        DeltaMousePosition = Vector2(pointer.x - _lastMousePosition.x, pointer.y - _lastMousePosition.y);
        _lastMousePosition = pointer;
        _dragTime = Time::time();
        if (GetMouseButtonUp()) {
            // Ends a DeltaScreenPositionWithRay drag even if nobody calls that function in the
            // release frame.
            _isActiveDeltaScreenPositionWithRay = false;
            DisableJoystick();
        } else {
            ComputeJoystick();
        }
    } else {
        // With no touch the pointer reads as zero, so the stored positions and times are left
        // alone; DragVector and the velocities still describe the last press.
        DeltaMousePosition = Vector2::zero();
        DisableJoystick();
    }

    // A swipe lasts one frame: the value is cleared on each step and set again just on release.
    SwipeDirection = GenericUtilities::SwipeDirection::None;
    if (GetMouseButtonUp()) {
        // The unit setting picks velocity and threshold together. With the default inches, 652
        // pixels dragged right in 0.5 s at 326 dpi is 2 inches, or 4 inches per second, which
        // passes the threshold of 3 and gives Right.
        bool pixels = distanceType == DistanceType::Pixels;
        Vector2 v = pixels ? DragVelocityPixels() : DragVelocityInches();
        float threshold = pixels ? swipeThresholdPixels : swipeThresholdInches;
        if (v.Magnitude() > threshold) {
            if (std::fabs(v.x) > std::fabs(v.y))
                SwipeDirection = v.x > 0 ? GenericUtilities::SwipeDirection::Right
                                         : GenericUtilities::SwipeDirection::Left;
            else
                SwipeDirection =
                    v.y > 0 ? GenericUtilities::SwipeDirection::Up : GenericUtilities::SwipeDirection::Down;
        }
    }
    if (pw::engine::core::Application::isDebugBuild()) DrawJoystickDebugView();
}

// ---- pointer queries ----

bool InputHandler::GetMouseButtonDown() {
    return Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
}

bool InputHandler::GetMouseButton() {
    if (Input::touchCount() == 0) return false;
    TouchPhase p = Input::GetTouch(0).phase;
    return p == TouchPhase::Began || p == TouchPhase::Moved || p == TouchPhase::Stationary;
}

// A cancelled touch counts as a release, so it too can end in a swipe.
bool InputHandler::GetMouseButtonUp() {
    if (Input::touchCount() == 0) return false;
    TouchPhase p = Input::GetTouch(0).phase;
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

InputHandler::Vector3 InputHandler::GetMousePosition() {
    if (Input::touchCount() == 0) return Vector3::zero();
    return Vector3(Input::GetTouch(0).position, 0);
}

void InputHandler::SetPointerOverUIQuery(std::function<bool()> query) {
    _pointerOverUI = std::move(query);
}

bool InputHandler::IsPointerOverWorldObject() {
    if (!GetMouseButton()) return false;
    if (_pointerOverUI) return !_pointerOverUI();
    // No hook: ask the UI event system whether a ray-cast target lies under the touch.
    if (!pw::engine::ui::EventSystem::current()) return true;
    return !pw::engine::ui::EventSystem::IsPointOverGameObject(Input::GetTouch(0).position);
}

// ---- drag values ----

InputHandler::Vector2 InputHandler::DragVector() {
    return {_lastMousePosition.x - _firstMousePosition.x, _lastMousePosition.y - _firstMousePosition.y};
}

// _dragTime is stamped in each held frame and at release, then stops, so the result stays fixed
// until the next press.
float InputHandler::DragMovementTime() {
    return _dragTime - _mouseDownTime;
}

InputHandler::Vector2 InputHandler::DragVelocityPixels() {
    float t = DragMovementTime();
    // In the press frame both times are equal, and the test on t avoids dividing by zero.
    return t > 0 ? DragVector() / t : Vector2::zero();
}

InputHandler::Vector2 InputHandler::DragVelocityInches() {
    float t = DragMovementTime();
    return t > 0 ? DragVector() / ScreenDPI / t : Vector2::zero();
}

InputHandler::Vector2 InputHandler::DeltaMouseInchesPosition() {
    return DeltaMousePosition / ScreenDPI;
}

// ---- joystick ----

void InputHandler::ComputeJoystick() {
    InputHandler* self = Instance();
    if (!self) return;
    Vector3 p = GetMousePosition();
    Vector2 pointer{p.x, p.y};
    // The first call of a press puts the centre under the finger and fixes the radius in pixels,
    // by default 0.5 * 326 = 163 at 326 dpi. Changed settings wait for the next press. After a
    // DisableJoystick in mid-press, the next call starts again from the current pointer.
    if (!IsActiveJoystick) {
        JoystickCenter = pointer;
        IsActiveJoystick = true;
        self->_currentMaxDistance = self->distanceType == DistanceType::Pixels
                                        ? self->joystickMaxDistancePixels
                                        : self->joystickMaxDistanceInches * ScreenDPI;
    }
    float radius = self->_currentMaxDistance;
    JoystickPosition = pointer;
    Vector2 v = JoystickPosition - JoystickCenter;
    // A floating centre is pulled along behind the pointer: with radius 163 and the pointer 263
    // pixels to the right, it moves 100 to the right. A fixed centre stays, and the clamp below
    // holds the knob 163 pixels out.
    if (self->isFloatingJoystickCenterPoint && v.Magnitude() > radius)
        JoystickCenter = JoystickPosition - v.Normalized() * radius;
    v = Vector2::ClampMagnitude(JoystickPosition - JoystickCenter, radius);
    JoystickPosition = JoystickCenter + v;
}

void InputHandler::UpdateJoystick() {
    if (GetMouseButton()) ComputeJoystick();
}

void InputHandler::DisableJoystick() {
    IsActiveJoystick = false;
}

InputHandler::Vector2 InputHandler::GetJoystickInput() {
    InputHandler* self = Instance();
    if (!self || !IsActiveJoystick || self->_currentMaxDistance <= 0) return Vector2::zero();
    float deadZone = self->distanceType == DistanceType::Pixels
                         ? self->joystickDragThresholdPixels
                         : self->joystickDragThresholdInches * ScreenDPI;
    Vector2 v = JoystickPosition - JoystickCenter;
    // The dead zone is not subtracted: at 326 dpi it is 0.05 * 326 = 16.3 pixels, and just past it
    // the input jumps from 0 to 16.3 / 163 = 0.1. The negated comparison also turns a NaN distance
    // into zero.
    if (!(v.Magnitude() > deadZone)) return Vector2::zero();
    return Vector2::ClampMagnitude(v / self->_currentMaxDistance, 1.0f);
}

float InputHandler::GetHorizontal() {
    return Clamp(Input::GetAxisRaw("Horizontal") + GetJoystickInput().x, -1.0f, 1.0f);
}
float InputHandler::GetVertical() {
    return Clamp(Input::GetAxisRaw("Vertical") + GetJoystickInput().y, -1.0f, 1.0f);
}
// Each axis is limited on its own, so a diagonal can be longer than 1: both axes at full give (1,
// 1), a length of about 1.41.
InputHandler::Vector2 InputHandler::GetInput() {
    return {GetHorizontal(), GetVertical()};
}
InputHandler::Vector3 InputHandler::Get3DInput() {
    return {GetHorizontal(), 0, GetVertical()};
}

bool InputHandler::JoystickDebugCircles(Vector2& center, float& radius, Vector2& knob, float& knobRadius) {
    InputHandler* self = Instance();
    if (!self || !self->isActiveJoystickVisual || !IsActiveJoystick) return false;
    center = JoystickCenter;
    radius = self->_currentMaxDistance;
    knob = JoystickPosition;
    knobRadius = radius / 5;
    return true;
}

void InputHandler::DrawJoystickDebugView() {
    Vector2 center, knob;
    float radius = 0, knobRadius = 0;
    if (!JoystickDebugCircles(center, radius, knob, knobRadius)) return;
    // The main camera stands in when GameCamera is empty; ray casts have no such fallback.
    Camera* cam = GameCamera ? GameCamera.get() : Camera::main();
    if (!cam) return;
    // Screen-space circles on a plane just beyond the near clip plane.
    const float depth = cam->nearClipPlane + 0.01f;
    const Vector3 normal = cam->transform().forward();
    auto circle = [&](Vector2 c, float r, pw::engine::math::Color color) {
        // A pixel radius has no fixed world size, so a rim point r pixels to the right is
        // projected at the same depth and its distance becomes the radius.
        Vector3 middle = cam->ScreenToWorldPoint({c.x, c.y, depth});
        Vector3 rim = cam->ScreenToWorldPoint({c.x + r, c.y, depth});
        TandrelHelpers::Debug::DrawCircle(middle, normal, (rim - middle).Magnitude(), color, 0, 32);
    };
    circle(center, radius, pw::engine::math::Color::white());
    circle(knob, knobRadius, pw::engine::math::Color::yellow());
}

// ---- camera ----

void InputHandler::SetGameCamera(Camera* camera) {
    GameCamera = camera;
}

// Asks the screen again on each call, so the result can differ from ScreenDPI, which OnCreate
// stored.
float InputHandler::GetScreenDPI() {
    InputHandler* self = Instance();
    return DensityOr(self ? self->customDPI : kFallbackDPI);
}

// ---- ray casts ----

InputHandler::Ray InputHandler::RayForRaycastWithMousePosition(Vector3 offset) {
    Camera* cam = GameCamera.get();
    if (!cam) return Ray();
    // Offsets are inches: 0.5 in y adds 163 pixels at 326 dpi, and z has no effect.
    Vector3 p = GetMousePosition() + offset * ScreenDPI;
    return cam->ScreenPointToRay(Vector2{p.x, p.y});
}

namespace {
// A pointer ray cast may run: the pointer is pressed, held or released this frame and a live,
// active camera exists.
bool CanCast() {
    auto* cam = InputHandler::GameCamera.get();
    bool pointer = InputHandler::GetMouseButtonDown() || InputHandler::GetMouseButton() ||
                   InputHandler::GetMouseButtonUp();
    return pointer && cam && cam->IsActiveAndEnabled();
}
}  // namespace

bool InputHandler::RaycastWithMousePosition(float distance, uint32_t layerMask, Vector3 offset) {
    RaycastHit hit;
    return RaycastWithMousePosition(hit, distance, layerMask, offset);
}

bool InputHandler::RaycastWithMousePosition(Vector3 offset, RaycastHit& hit, float distance) {
    return RaycastWithMousePosition(offset, hit, distance, LayerMask::kDefaultRaycastLayers,
                                    QueryTriggerInteraction::UseGlobal);
}

bool InputHandler::RaycastWithMousePosition(RaycastHit& hit, float distance, Vector3 offset) {
    return RaycastWithMousePosition(offset, hit, distance);
}

// The layer mask overloads all end here. The hit is reset first and filled only on success, so a
// miss never leaves an old result in it.
bool InputHandler::RaycastWithMousePosition(Vector3 offset, RaycastHit& hit, float distance,
                                            uint32_t layerMask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    if (!CanCast()) return false;
    RaycastHit found;
    if (!Physics::Raycast(RayForRaycastWithMousePosition(offset), found, distance, layerMask, triggers))
        return false;
    hit = found;
    return true;
}

bool InputHandler::RaycastWithMousePosition(RaycastHit& hit, float distance, uint32_t layerMask,
                                            Vector3 offset) {
    return RaycastWithMousePosition(offset, hit, distance, layerMask, QueryTriggerInteraction::UseGlobal);
}

bool InputHandler::RaycastWithMousePosition(RaycastHit& hit, float distance, Collider* collider,
                                            Vector3 offset) {
    hit = RaycastHit{};
    if (!CanCast() || !collider) return false;
    RaycastHit found;
    if (!collider->Raycast(RayForRaycastWithMousePosition(offset), found, distance)) return false;
    hit = found;
    return true;
}

// ---- drags measured by rays ----

bool InputHandler::DeltaWorld(Vector3& delta, bool hitNow, const RaycastHit& hit) {
    // The press frame sets both points to the hit, giving zero. While held only the last point
    // moves, so hits at x = 2 and then 5 give 3. The release frame moves neither and returns the
    // total so far.
    if (hitNow) {
        if (GetMouseButtonDown()) {
            _firstRayWorldPosition = hit.point;
            _lastRayWorldPosition = hit.point;
        } else if (GetMouseButton()) {
            _lastRayWorldPosition = hit.point;
        }
        delta = _lastRayWorldPosition - _firstRayWorldPosition;
        return true;
    }
    // A miss while the pointer is held keeps both points and still answers true, so a drag
    // survives leaving the target for a while.
    if (!GetMouseButton()) {
        delta = Vector3::zero();
        return false;
    }
    delta = _lastRayWorldPosition - _firstRayWorldPosition;
    return true;
}

// Measures from the previous hit, not from the press: hits at x = 2, 5 and 6 give 3, then 1. Each
// call uses up the movement, so a second one with the same hit in that frame gives zero. The
// stored points are shared with DeltaWorld.
bool InputHandler::DeltaWorldForFrame(Vector3& delta, bool hitNow, const RaycastHit& hit) {
    delta = Vector3::zero();
    if (!hitNow) return false;
    if (GetMouseButtonDown()) {
        _firstRayWorldPosition = hit.point;
        _lastRayWorldPosition = hit.point;
        return false;
    }
    delta = hit.point - _lastRayWorldPosition;
    _lastRayWorldPosition = hit.point;
    return true;
}

// Only the press frame needs a hit. After that the drag follows the pointer in pixels, even off
// the target, until release.
bool InputHandler::DeltaScreen(Vector3& delta, bool hitNow) {
    delta = Vector3::zero();
    Vector3 pointer = GetMousePosition();
    if (GetMouseButtonDown()) {
        if (!hitNow) return false;
        _isActiveDeltaScreenPositionWithRay = true;
        _lastRayMousePosition = pointer;
        return false;
    }
    if (!_isActiveDeltaScreenPositionWithRay) return false;
    if (!GetMouseButton()) {  // released (or gone): the drag ends
        _isActiveDeltaScreenPositionWithRay = false;
        return false;
    }
    delta = pointer - _lastRayMousePosition;
    _lastRayMousePosition = pointer;
    return true;
}

// The hit describes the current frame only, so it may be empty while the result is true and delta
// holds the drag so far.
bool InputHandler::DeltaWorldPositionWithRay(Vector3& delta, RaycastHit& hit, float distance,
                                             uint32_t layerMask) {
    bool h = RaycastWithMousePosition(hit, distance, layerMask);
    return DeltaWorld(delta, h, hit);
}

bool InputHandler::DeltaWorldPositionWithRay(Vector3& delta, RaycastHit& hit, float distance,
                                             Collider* collider) {
    bool h = RaycastWithMousePosition(hit, distance, collider);
    return DeltaWorld(delta, h, hit);
}

bool InputHandler::DeltaWorldPositionWithRayForFrame(Vector3& delta, RaycastHit& hit, float distance,
                                                     uint32_t layerMask) {
    bool h = RaycastWithMousePosition(hit, distance, layerMask);
    return DeltaWorldForFrame(delta, h, hit);
}

bool InputHandler::DeltaWorldPositionWithRayForFrame(Vector3& delta, RaycastHit& hit, float distance,
                                                     Collider* collider) {
    bool h = RaycastWithMousePosition(hit, distance, collider);
    return DeltaWorldForFrame(delta, h, hit);
}

// The cast runs on each call to fill hit, though DeltaScreen looks at its result just when the
// press begins.
bool InputHandler::DeltaScreenPositionWithRay(Vector3& delta, RaycastHit& hit, float distance,
                                              uint32_t layerMask) {
    bool h = RaycastWithMousePosition(hit, distance, layerMask);
    return DeltaScreen(delta, h);
}

bool InputHandler::DeltaScreenPositionWithRay(Vector3& delta, RaycastHit& hit, float distance,
                                              Collider* collider) {
    bool h = RaycastWithMousePosition(hit, distance, collider);
    return DeltaScreen(delta, h);
}

}  // namespace Tandrel::Utility::GenericUtilities
