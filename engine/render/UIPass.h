// Draws the UI toolkit's frame draw list over the 3D frame: one upload of every vertex, then one
// draw per command (commands already merge graphics that share texture and clip), with scissor
// clips, leaving out triangles that are fully transparent; custom commands draw the object's meshes
// and particles at their place in canvas order.
#pragma once
#include <unordered_set>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/GpuResources.h"
#include "engine/render/SpriteVertex.h"

namespace pw::engine::core {
class GameObject;
}
namespace pw::engine::ui {
struct UIVertex;
}

namespace pw::engine::render {

class UIPass {
public:
    struct Context {
        Program* lit;
        Program* outline;
        Program* sprite;
        DynamicBuffer* sprites;
        math::Vector3 sunDir;
        math::Vector3 sunColor;
        unsigned frameFbo;  // the frame being drawn (a backdrop blur mid-UI reads and writes it)
    };

    bool Init(std::string& error);
    // Builds the UI's draw list for this frame; objects the UI draws itself are remembered so the
    // 3D pass skips them.
    void Build(int width, int height);
    bool IsUiObject(const core::GameObject& go) const { return customObjects_.count(&go) > 0; }
    // Draws the list built by Build; returns the number of commands, adds draws to `drawCalls`. A
    // backdrop blur that waits for the UI runs before the first canvas of its sorting order or
    // above (after all of the UI when there is none).
    int Draw(int width, int height, const Context& ctx, int& drawCalls);
    // Plain coloured triangles in screen pixels (the debug overlay).
    void DrawVertices(const std::vector<ui::UIVertex>& verts, const std::vector<uint32_t>& idx, int width,
                      int height);

private:
    Program program_, premultiplied_;  // for straight and premultiplied alpha textures
    DynamicBuffer buffer_;
    std::unordered_set<const core::GameObject*> customObjects_;
    const void* list_ = nullptr;
    // This frame's indices without the invisible triangles, and each command's range of them.
    struct Range {
        uint32_t start = 0, count = 0;
    };
    std::vector<uint32_t> indices_;
    std::vector<Range> ranges_;
};

}  // namespace pw::engine::render
