// The frame's UI as screen-space draw items, in canvas order (canvases by sort order, lowest first;
// inside a canvas, depth first in hierarchy order, so later siblings draw over earlier ones).
//
// Coordinates are screen pixels with the origin at the bottom left (as touches are). Two kinds of
// command, interleaved in draw order:
//  - Triangles: a run of `indices` (into `vertices`) drawn with one texture and one clip rect.
//    Consecutive graphics that share texture and clip are merged into one command. Blend with
//    straight (non-premultiplied) alpha unless the texture says premultiplied. No depth test.
//  - Custom: something the renderer draws itself at this place in the order (a 3D mesh on the UI
//    layer under a canvas, a particle system under a UI object). The UI only says where: the
//    object, the matrix from its world space to the screen, its screen rect, clip and alpha.
//    Which objects are custom is decided by the filter given to UISystem::SetCustomDrawFilter.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Texture.h"

namespace pw::engine::core {
class Camera;
class GameObject;
}  // namespace pw::engine::core

namespace pw::engine::ui {

class Canvas;

struct UIColor32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct UIVertex {
    math::Vector2 position;  // screen pixels, origin bottom left
    math::Vector2 uv;        // texture coordinates, origin bottom left
    UIColor32 color;         // final colour: graphic colour x tint x canvas-group alpha
};

enum class UIDrawKind { Triangles, Custom };

struct UIDrawCommand {
    UIDrawKind kind = UIDrawKind::Triangles;

    // Scissor in screen pixels when `clipped` (from RectMask components above the graphic).
    bool clipped = false;
    math::Rect clipRect;

    // Triangles.
    const Texture* texture = nullptr;  // never null for triangles (Texture::White() when untextured)
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;

    // Custom.
    core::GameObject* object = nullptr;
    const Canvas* canvas = nullptr;
    core::Camera* camera = nullptr;     // the canvas's camera; null for an overlay canvas
    // World point of `object`'s space (world coordinates) -> (pixel x, pixel y, depth 0..1).
    // For an overlay canvas world space is already pixels, so this maps x, y unchanged and
    // squeezes z into a thin depth range around the canvas plane.
    math::Matrix4x4 worldToScreen;
    math::Rect screenRect;               // the object's rect on screen (its canvas's when it has none)
    float alpha = 1.0f;                  // canvas-group alpha above the object

    int sortingOrder = 0;  // of the canvas (both kinds; triangles never merge across orders)
};

class UIDrawList {
public:
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UIDrawCommand> commands;
    int screenWidth = 0;
    int screenHeight = 0;

    void Clear();
    bool Empty() const { return commands.empty(); }
    // Appends triangles (indices relative to `verts`), merging into the last command when texture
    // and clip match.
    void AddTriangles(const Texture* texture, const UIVertex* verts, size_t vertexCount, const uint32_t* idx,
                      size_t indexCount, bool clipped, const math::Rect& clip, int sortingOrder = 0);
    void AddCustom(const UIDrawCommand& custom);
};

}  // namespace pw::engine::ui
