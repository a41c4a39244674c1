// The transform of a UI object: a rectangle placed in its parent's rectangle by anchors (normalised
// points of the parent rect; min and max apart stretch with it), a pivot (normalised point of this
// rect that anchoredPosition places and rotation and scale turn around), anchoredPosition (pivot
// offset from the anchor reference point) and sizeDelta (size beyond what the anchors span).
// offsetMin/offsetMax are the same placement seen as edge distances from the anchor corners.
//
// The local position is derived: every setter lays out this rect and its RectTransform descendants
// at once. What bypasses the setters (a new rect whose fields a template writes, a move to another
// parent) marks the rect dirty, and UISystem::UpdateLayout lays out only the dirty subtrees, so a
// frame where one element moved costs that element, and a steady UI costs nothing. A new screen size
// reaches the canvas' root rect through its setters and so lays out everything. Moving the local
// position (a tween, SetParent keeping the world pose) updates anchoredPosition to match. Local
// rotation and scale stay free and apply around the pivot.
//
// Space: for an overlay canvas world space is screen pixels (origin bottom left); for a canvas
// drawn by a camera it is the 3D world, and screen conversions go through that camera.
#pragma once
#include <array>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/Types.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace pw::engine::core {
class Camera;
}

namespace pw::engine::ui {

using math::Rect;
using math::Vector2;

class Canvas;
class CanvasGroup;
class Graphic;
class MeshEffect;
class RectMask;

// The UI components of one object, as the layout, ray-cast and draw walks need them. Kept by the
// object's RectTransform and refreshed when the object's component list changes.
struct UIComponents {
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    Graphic* graphic = nullptr;
    std::vector<MeshEffect*> effects;
};

class RectTransform : public core::Transform {
public:
    RectTransform();
    ~RectTransform() override;

    // UI objects live on the UI layer (5) unless told otherwise.
    int DefaultLayer() const override { return 5; }
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 offsetMin() const;  // lower-left corner minus the lower-left anchor corner
    Vector2 offsetMax() const;  // upper-right corner minus the upper-right anchor corner
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // anchoredPosition is kept, so the pivot point stays and the rect moves around it.
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Anchors at one point, size and position in the parent's units.
    void SetPointAnchored(Vector2 anchor, Vector2 position, Vector2 size);
    // Anchors spread over the whole parent with the given edge insets (0: fill the parent).
    void SetStretched(float left = 0, float bottom = 0, float right = 0, float top = 0);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // This rect in local space (relative to the pivot): x, y = lower-left corner.
    Rect rect() const { return rect_; }
    Vector2 size() const { return rect_.size(); }
    // Corners in local / world space: lower-left, upper-left, upper-right, lower-right.
    std::array<math::Vector3, 4> GetLocalCorners() const;
    std::array<math::Vector3, 4> GetWorldCorners() const;

    // The canvas this rect is under (nearest), its root canvas, and the camera its root canvas is
    // drawn by (null for overlay canvases, where world space is screen pixels).
    Canvas* canvas() const;
    Canvas* rootCanvas() const;
    core::Camera* eventCamera() const;

    // Screen conversions through this rect's canvas camera.
    Vector2 WorldToScreenPoint(math::Vector3 world) const;
    Vector2 LocalToScreenPoint(Vector2 local) const;
    // The point on this rect's plane under `screen`, in local space; false when the view ray runs
    // parallel to the plane.
    bool ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const;
    bool ScreenPointToWorldPoint(Vector2 screen, math::Vector3& world) const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // Screen-space bounds of the four corners (the rect itself when not rotated).
    Rect ScreenRect() const;
    Vector2 ScreenCenter() const { return LocalToScreenPoint(rect_.center()); }

    // The same with an explicit camera (null: world space is screen pixels).
    static Vector2 WorldToScreenPoint(const core::Camera* cam, math::Vector3 world);
    static bool ScreenPointToLocalPoint(const RectTransform& rt, Vector2 screen, const core::Camera* cam,
                                        Vector2& local);
    static bool ScreenPointToWorldPoint(const RectTransform& rt, Vector2 screen, const core::Camera* cam,
                                        math::Vector3& world);
    static bool ContainsScreenPoint(const RectTransform& rt, Vector2 screen, const core::Camera* cam);

    // Lays out this rect and every RectTransform below it from the current fields.
    void ForceUpdateRect();
    // Lays out the subtrees of every rect marked dirty since the last call (top-most dirty first).
    static void LayOutDirty();
    bool IsLayoutDirty() const { return layoutDirty_; }

    // Every RectTransform alive, and a count that grows whenever one is made or destroyed or moves
    // to another parent: what name look-ups index, and when to index again.
    static const std::vector<RectTransform*>& All() { return all_; }
    static uint64_t HierarchyEpoch() { return hierarchyEpoch_; }

    // This object's UI components (see UIComponents); check enabled() before use.
    const UIComponents& uiComponents() const;
    // The parent as a RectTransform, or null.
    RectTransform* parentRect() const;

    static void Reflect(core::Fields<RectTransform>& f);

protected:
    void OnTransformChanged() override;

private:
    void Recalculate();
    // The parent's rect in the parent's local space; false (and a zero rect) without a rect parent.
    bool ParentRect(Rect& out) const;
    Vector2 AnchorReference(const Rect& parentRect) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};
    Rect rect_{-50, -50, 100, 100};
    math::Vector3 appliedLocal_{};  // the local position layout last set
    bool applying_ = false;
    mutable UIComponents components_;
    mutable size_t componentStampCount_ = static_cast<size_t>(-1);
    mutable uint64_t componentStampLast_ = 0;
    mutable const core::Transform* parentSeen_ = nullptr;
    mutable RectTransform* parentRect_ = nullptr;
    void MarkLayoutDirty();
    const core::Transform* layoutParent_ = nullptr;  // the parent the rect was last laid out under
    bool layoutDirty_ = true;                        // a new rect's fields are not laid out yet
    bool listedDirty_ = false;                       // in dirty_
    size_t allIndex_ = 0;                            // place in all_
    static inline std::vector<RectTransform*> all_{};
    static inline std::vector<RectTransform*> dirty_{};
    static inline uint64_t hierarchyEpoch_ = 0;
};

}  // namespace pw::engine::ui

