// One hit of a UI ray cast: the graphic's object, the graphic, its canvas, the screen point and its
// place in the draw order (higher is nearer the viewer).
#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace pw::engine::core {
class GameObject;
}

namespace pw::engine::ui {

class Canvas;
class Graphic;

struct RaycastResult {
    core::GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;   // the layer canvas the graphic is drawn in
    math::Vector2 screenPosition;
    int sortingOrder = 0;       // of the layer canvas
    int depth = 0;              // draw index within the canvas
    bool isValid() const { return gameObject != nullptr; }
};

}  // namespace pw::engine::ui
