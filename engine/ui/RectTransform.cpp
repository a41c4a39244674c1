/*
 * Turns anchors, pivot, anchored position and size delta into a rect and a local position, and
 * converts points between the screen and that rect. Setters write the fields and lay out at once,
 * while new and reparented rects wait on a shared list for LayOutDirty. OnTransformChanged runs
 * the other way, from a moved local position back to anchoredPosition_; applying_ and
 * appliedLocal_ keep the two directions apart. A parent has to be laid out before its children,
 * because they read its rect_.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectMask.h"

namespace pw::engine::ui {

using math::Vector3;

namespace {
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

// layoutDirty_ already starts true, so the constructor just has to put the rect on the list.
RectTransform::RectTransform() : core::Transform(true) {
    allIndex_ = all_.size();
    all_.push_back(this);
    ++hierarchyEpoch_;
    listedDirty_ = true;
    dirty_.push_back(this);
}

RectTransform::~RectTransform() {
    // The last entry fills the gap and learns its new index, so removal needs no search but all_
    // keeps no fixed order. If this is the last entry, both assignments act on itself.
    all_[allIndex_] = all_.back();
    all_[allIndex_]->allIndex_ = allIndex_;
    all_.pop_back();
    ++hierarchyEpoch_;
    // Without this, LayOutDirty would later follow a pointer to a destroyed rect.
    if (listedDirty_) std::erase(dirty_, this);
}

void RectTransform::MarkLayoutDirty() {
    layoutDirty_ = true;
    // The flag keeps a rect from being listed twice.
    if (!listedDirty_) {
        listedDirty_ = true;
        dirty_.push_back(this);
    }
}

void RectTransform::LayOutDirty() {
    if (dirty_.empty()) return;
    std::vector<RectTransform*> list;
    list.swap(dirty_);
    // Flags are reset before any layout starts, so a rect marked during the loop joins the new
    // dirty_ and waits for the next call.
    for (RectTransform* rt : list) rt->listedDirty_ = false;
    for (RectTransform* rt : list) {
        if (!rt->layoutDirty_) continue;  // laid out with a dirty ancestor already
        RectTransform* top = rt;
        // The climb goes on past laid-out parents. With A dirty, its child B not, and B's child C
        // dirty, reaching C lays out from A, which covers C too; A is then skipped at its own
        // turn.
        for (RectTransform* p = rt->parentRect(); p; p = p->parentRect())
            if (p->layoutDirty_) top = p;
        top->ForceUpdateRect();
    }
}

void RectTransform::Reflect(core::Fields<RectTransform>& f) {
    f.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
}

RectTransform* RectTransform::parentRect() const {
    // The cast is repeated only when the parent pointer differs from the one last seen; both
    // cached pointers start null, which suits a rect without a parent.
    if (parent() != parentSeen_) {
        parentSeen_ = parent();
        parentRect_ = dynamic_cast<RectTransform*>(parent());
    }
    return parentRect_;
}

const UIComponents& RectTransform::uiComponents() const {
    const auto& list = gameObject().components();
    const uint64_t last = list.empty() ? 0 : list.back()->InstanceId();
    // The component count and the last component's id stand for the whole list. The stored count
    // starts at the largest size_t, so the first call always fills the cache.
    if (list.size() != componentStampCount_ || last != componentStampLast_) {
        componentStampCount_ = list.size();
        componentStampLast_ = last;
        components_ = UIComponents{};
        for (const auto& c : list) {
            core::Component* comp = c.get();
            // The first canvas, group, mask and graphic win, while mesh effects are all kept, in
            // component order.
            if (auto* cv = dynamic_cast<Canvas*>(comp)) {
                if (!components_.canvas) components_.canvas = cv;
            } else if (auto* g = dynamic_cast<CanvasGroup*>(comp)) {
                if (!components_.group) components_.group = g;
            } else if (auto* m = dynamic_cast<RectMask*>(comp)) {
                if (!components_.mask) components_.mask = m;
            } else if (auto* gr = dynamic_cast<Graphic*>(comp)) {
                if (!components_.graphic) components_.graphic = gr;
            } else if (auto* e = dynamic_cast<MeshEffect*>(comp)) {
                components_.effects.push_back(e);
            }
        }
    }
    return components_;
}

bool RectTransform::ParentRect(Rect& out) const {
    if (const RectTransform* p = parentRect()) {
        out = p->rect_;
        return true;
    }
    out = Rect{};
    return false;
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    // The pivot picks the point between the anchors on each axis. With a parent from x = -100, 200
    // wide, anchors 0.25 and 0.75 and pivot 0, the reference is x = -50.
    return parentRect.min() + Vector2::Scale(parentRect.size(), Lerp2(anchorMin_, anchorMax_, pivot_));
}

void RectTransform::Recalculate() {
    Rect parentRect;
    ParentRect(parentRect);
    // In a parent 200 wide, anchors 0 and 1 with a size delta of -20 give a width of 180, and
    // pivot 0.5 puts the left edge at -90. Without a rect parent the size is sizeDelta_ alone.
    const Vector2 size = Vector2::Scale(anchorMax_ - anchorMin_, parentRect.size()) + sizeDelta_;
    rect_ = Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
    const Vector2 p = AnchorReference(parentRect) + anchoredPosition_;
    // Layout sets x and y and leaves the depth as it was.
    const Vector3 local{p.x, p.y, localPosition().z};
    appliedLocal_ = local;
    if (!(localPosition() == local)) {
        // Makes OnTransformChanged ignore this move, which comes from the fields and must not be
        // written back to them.
        applying_ = true;
        SetLocalPosition(local);
        applying_ = false;
    }
}

void RectTransform::ForceUpdateRect() {
    layoutDirty_ = false;
    // OnTransformChanged compares against this to notice a later change of parent.
    layoutParent_ = parent();
    // Must come before the children, which size themselves from the rect_ set here. A child that
    // is not a RectTransform ends the descent on its branch.
    Recalculate();
    for (core::Transform* c : children())
        if (auto* rt = dynamic_cast<RectTransform*>(c)) rt->ForceUpdateRect();
}

void RectTransform::OnTransformChanged() {
    if (applying_) return;
    // layoutParent_ changes only in ForceUpdateRect, so until that runs, further calls here raise
    // the epoch again.
    if (parent() != layoutParent_) {  // moved to another parent: its rect spans a new one
        ++hierarchyEpoch_;
        MarkLayoutDirty();
    }
    const Vector3 lp = localPosition();
    // An unchanged position, as after a rotation or scale alone, leaves the fields untouched.
    if (lp == appliedLocal_) return;
    // Someone moved the object directly: follow with anchoredPosition.
    Rect parentRect;
    ParentRect(parentRect);
    // Recalculate's sum solved for the offset: a local x of 55 with the reference at 40 gives 15,
    // so the next layout lands on the same spot.
    anchoredPosition_ = Vector2(lp.x, lp.y) - AnchorReference(parentRect);
    appliedLocal_ = lp;
}

// With position 10, size delta 100 and pivot 0.25, offsetMin is -15 and offsetMax is 85; their
// difference is the size delta again.
Vector2 RectTransform::offsetMin() const {
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetAnchorMin(Vector2 v) { anchorMin_ = v; ForceUpdateRect(); }
void RectTransform::SetAnchorMax(Vector2 v) { anchorMax_ = v; ForceUpdateRect(); }
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    ForceUpdateRect();
}
void RectTransform::SetPivot(Vector2 v) { pivot_ = v; ForceUpdateRect(); }
// A rect already marked dirty stays so, since Recalculate does not clear the flag.
void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    Recalculate();  // the size is unchanged, so children keep their places relative to this one
}
void RectTransform::SetSizeDelta(Vector2 v) { sizeDelta_ = v; ForceUpdateRect(); }

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    // Keeps the opposite corner in place. Raising the left offset by 10 at pivot 0.5 cuts the size
    // delta by 10 and moves the pivot by 5, so offsetMax changes by 5 - 5 = 0.
    anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
    ForceUpdateRect();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    // The mirror case: moving the pivot by offset times pivot cancels the growth towards the lower
    // left, so offsetMin holds.
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    ForceUpdateRect();
}

void RectTransform::SetPointAnchored(Vector2 anchor, Vector2 position, Vector2 size) {
    anchorMin_ = anchorMax_ = anchor;
    anchoredPosition_ = position;
    sizeDelta_ = size;
    ForceUpdateRect();
}

void RectTransform::SetStretched(float left, float bottom, float right, float top) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // offsetMin = (left, bottom), offsetMax = (-right, -top).
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // offsetMin solved for the position. Left 10, right 30 and pivot 0.5 give a size delta of -40
    // and a position of -10, from which offsetMax comes out at -30.
    anchoredPosition_ = Vector2{left, bottom} + Vector2::Scale(sizeDelta_, pivot_);
    ForceUpdateRect();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    Rect parentRect;
    ParentRect(parentRect);
    const float parentSize = i == 0 ? parentRect.width : parentRect.height;
    // The part of the size the anchors already supply. In a parent 200 wide, anchors 0 and 0.5
    // span 100, so a wanted 150 leaves a size delta of 50.
    const float span = (i == 0 ? anchorMax_.x - anchorMin_.x : anchorMax_.y - anchorMin_.y) * parentSize;
    (i == 0 ? sizeDelta_.x : sizeDelta_.y) = size - span;
    ForceUpdateRect();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    const bool fromMax = edge == Edge::Top || edge == Edge::Right;
    const float a = fromMax ? 1.0f : 0.0f;
    // The references select the axis to change; the other axis keeps its anchors, size and
    // position.
    float& amin = vertical ? anchorMin_.y : anchorMin_.x;
    float& amax = vertical ? anchorMax_.y : anchorMax_.x;
    amin = amax = a;
    (vertical ? sizeDelta_.y : sizeDelta_.x) = size;
    // The inset counts inwards from either edge. Inset 10, size 50 and pivot 0.5 give 35 from the
    // left edge or -35 from the right, where the rect then spans -60 to -10.
    const float p = vertical ? pivot_.y : pivot_.x;
    (vertical ? anchoredPosition_.y : anchoredPosition_.x) = fromMax ? -inset - size * (1 - p) : inset + size * p;
    ForceUpdateRect();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect_;
    return {Vector3{r.x, r.y, 0}, Vector3{r.x, r.y + r.height, 0}, Vector3{r.x + r.width, r.y + r.height, 0},
            Vector3{r.x + r.width, r.y, 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    const auto& m = LocalToWorld();
    for (auto& v : c) v = m.MultiplyPoint3x4(v);
    return c;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Canvas* RectTransform::rootCanvas() const {
    Canvas* c = canvas();
    return c ? c->rootCanvas() : nullptr;
}

// Null also when there is no canvas above, in which case the conversions treat world space as
// screen pixels.
core::Camera* RectTransform::eventCamera() const {
    Canvas* c = rootCanvas();
    return c ? c->eventCamera() : nullptr;
}

Vector2 RectTransform::WorldToScreenPoint(const core::Camera* cam, Vector3 world) {
    if (!cam) return {world.x, world.y};
    const Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

bool RectTransform::ScreenPointToWorldPoint(const RectTransform& rt, Vector2 screen, const core::Camera* cam,
                                            Vector3& world) {
    Vector3 origin, dir;
    if (cam) {
        const math::Ray ray = cam->ScreenPointToRay(screen);
        origin = ray.origin;
        dir = ray.direction;
    } else {
        origin = {screen.x, screen.y, 0};
        dir = Vector3::forward();
    }
    // The plane passes through the pivot and turns with the rect, so the hit may lie outside the
    // rect's edges.
    const Vector3 normal = rt.rotation() * Vector3::back();
    const float denom = Vector3::Dot(normal, dir);
    if (std::fabs(denom) < 1e-6f) return false;
    const float t = Vector3::Dot(rt.position() - origin, normal) / denom;
    // With a camera, a plane behind the ray's origin is a miss. Without one the ray starts at z =
    // 0, and planes on both sides of it count.
    if (cam && t < 0) return false;
    world = origin + dir * t;
    return true;
}

bool RectTransform::ScreenPointToLocalPoint(const RectTransform& rt, Vector2 screen, const core::Camera* cam,
                                            Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPoint(rt, screen, cam, world)) return false;
    const Vector3 l = rt.InverseTransformPoint(world);
    local = {l.x, l.y};
    // A non-finite result counts as a miss, though local has been written by then.
    return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransform::ContainsScreenPoint(const RectTransform& rt, Vector2 screen, const core::Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPoint(rt, screen, cam, local)) return false;
    const Rect r = rt.rect_;
    // Tested in local space, so a rotated rect is matched by its true shape and not its screen
    // bounds. Edges are inclusive: a point on the border shared by two rects is in both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

// The member versions look the camera up through the canvas on each call; for many points, fetch
// it once and use the static ones, as ScreenRect does.
Vector2 RectTransform::WorldToScreenPoint(Vector3 world) const { return WorldToScreenPoint(eventCamera(), world); }
Vector2 RectTransform::LocalToScreenPoint(Vector2 local) const {
    return WorldToScreenPoint(eventCamera(), TransformPoint({local.x, local.y, 0}));
}
bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const {
    return ScreenPointToLocalPoint(*this, screen, eventCamera(), local);
}
bool RectTransform::ScreenPointToWorldPoint(Vector2 screen, Vector3& world) const {
    return ScreenPointToWorldPoint(*this, screen, eventCamera(), world);
}
bool RectTransform::ContainsScreenPoint(Vector2 screen) const { return ContainsScreenPoint(*this, screen, eventCamera()); }

Rect RectTransform::ScreenRect() const {
    const core::Camera* cam = eventCamera();
    auto corners = GetWorldCorners();
    // Starting from infinities lets the first corner set both bounds. A 100 by 100 overlay rect
    // turned 45 degrees at scale 1 gives bounds about 141 on a side.
    Vector2 mn{INFINITY, INFINITY}, mx{-INFINITY, -INFINITY};
    for (const Vector3& c : corners) {
        const Vector2 s = WorldToScreenPoint(cam, c);
        mn = {std::min(mn.x, s.x), std::min(mn.y, s.y)};
        mx = {std::max(mx.x, s.x), std::max(mx.y, s.y)};
    }
    return Rect::MinMax(mn.x, mn.y, mx.x, mx.y);
}

}  // namespace pw::engine::ui
