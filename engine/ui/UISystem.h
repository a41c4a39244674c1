// The UI's frame-level entry points, used without a window: layout of every active canvas, ray casts
// of the UI at a screen point, and the draw list the renderer draws each frame.
//
//   const UIDrawList& list = UISystem::BuildDrawList(Screen::width(), Screen::height());
//
// Canvases register themselves while enabled; only root canvases (no enabled canvas above them)
// and nested canvases with overrideSorting are drawn as separate layers, by sortingOrder (ties keep
// the order in which they were enabled). Everything is on the main thread.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UIDrawList.h"

namespace pw::engine::core {
class GameObject;
}

namespace pw::engine::ui {

class Canvas;

class UISystem {
public:
    // Lays out every active canvas for a screen of the given size (core::Screen when omitted).
    static void UpdateLayout(int screenWidth, int screenHeight);
    static void UpdateLayout();

    // Lays out, then fills the frame's draw list (see UIDrawList.h). The reference stays valid
    // until the next call.
    static const UIDrawList& BuildDrawList(int screenWidth, int screenHeight);

    // Objects under a canvas for which `filter` returns true become Custom draw commands (the
    // renderer draws them: 3D meshes on the UI layer, particle systems). Null: none.
    static void SetCustomDrawFilter(std::function<bool(const core::GameObject&)> filter);

    // Every ray-cast target under `screenPoint`, top-most first (canvas sort order, then draw order).
    // Targets: active graphics with raycastTarget, not under a canvas group that blocks no ray casts,
    // containing the point (after rotation and scale) and inside every RectMask above them.
    static void RaycastAll(math::Vector2 screenPoint, std::vector<RaycastResult>& results);
    // The top-most target, or an invalid result.
    static RaycastResult RaycastTop(math::Vector2 screenPoint);

    // The screen centre of the active UI object called `name` (or whose path ends with it, for
    // "Panel/Button") that a click would reach: an interactable control, or a ray-cast target
    // graphic. Objects the pointer reaches at their centre win over covered ones, upper canvases
    // over lower. Nullopt when there is none (a non-interactable control, or one under a canvas
    // group that lets the pointer through, does not count).
    // Scripts' `click ui NAME` resolves through this.
    static std::optional<math::Vector2> FindClickTarget(const std::string& name);

    // Layer canvases (root canvases and override-sorting ones) by draw order, lowest first.
    static std::vector<Canvas*> SortedCanvases();
};

}  // namespace pw::engine::ui
