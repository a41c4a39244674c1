// The record of one pointer (a finger, the mouse, a scripted touch) as the event system tracks it
// and hands it to handlers. Object references are liveness-checked: a handler that destroys its
// object leaves a null behind, never a dangling pointer.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RaycastResult.h"

namespace pw::engine::core {
class Camera;
}

namespace pw::engine::ui {

struct PointerEventData {
    int pointerId = 0;           // finger id; -1 is the hovering mouse
    math::Vector2 position;      // screen pixels, origin bottom left
    math::Vector2 pressPosition;
    math::Vector2 delta;         // since the last event of this pointer

    core::Ref<core::GameObject> pointerEnter;     // the object under the pointer (hit or its handler)
    core::Ref<core::GameObject> pointerPress;     // the object that took the press
    core::Ref<core::GameObject> rawPointerPress;  // the hit object at the press
    core::Ref<core::GameObject> pointerDrag;      // the object receiving drag events
    core::Ref<core::GameObject> pointerClick;     // the object a click went to (on release)
    RaycastResult pointerCurrentRaycast;          // what is under the pointer now
    RaycastResult pointerPressRaycast;            // what was under it at the press

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;  // a drag starts only after moving pixelDragThreshold
    bool pressed = false;          // between down and up
    int clickCount = 0;            // presses in quick succession on the same object
    float clickTime = 0;           // real time of the last press

    // The camera of the canvas under the pointer (null for overlay canvases): what screen-to-local
    // conversions need.
    core::Camera* enterEventCamera = nullptr;
    core::Camera* pressEventCamera = nullptr;

    // Handlers set this to stop the event going further (to other components of the object).
    bool used = false;

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
};

}  // namespace pw::engine::ui
