/*
 * Keeps a local pose per object and derives world values from it on demand. Setters store local
 * values and mark the transform dirty, which spreads down to descendants with computed poses; the
 * next read of a matrix or rotation recomputes up through the dirty ancestors. A recomputed child
 * enters its parent's clean list, so later moves of the parent reach it. World-space setters
 * convert through the parent and end in the local setters. Child slots and clean slots are stored
 * in the child, so removing a child needs no search.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace pw::engine::core {

// A clean transform has clean ancestors (LocalToWorld computes the parent first), so below a
// transform that is dirty already every descendant is dirty too and the walk stops there. Every
// clean child is listed, so only the listed ones are visited, unless a child has a change hook,
// which hears of every change of its parent.
void Transform::MarkDirty() {
    // Counted even when already dirty, since the local pose may have changed again.
    ++changeEpoch_;
    if (!dirty_) {
        dirty_ = true;
        // The loop below reaches every child, so the clean list is simply emptied first; each
        // entry must be unlisted or its slot number would go stale.
        if (notifyingChildren_ > 0) {
            while (cleanCount_ > 0) TakeClean();
            for (Transform* c : children_)
                if (c) c->MarkDirty();
        } else {
            while (cleanCount_ > 0) TakeClean()->MarkDirty();
        }
    }
    if (notifiesChanges_) OnTransformChanged();
}

// The child must not be listed already, or its first entry could no longer be found through its
// slot.
void Transform::ListClean(Transform* child) const {
    child->cleanSlot_ = cleanCount_;
    if (cleanCount_ < kCleanInline)
        clean_[cleanCount_] = child;
    else
        cleanMore_.push_back(child);
    ++cleanCount_;
}

// Fills the gap with the last entry. With A, B, C in slots 0, 1, 2, unlisting A takes C off the
// end and puts it in slot 0. Order in this list has no meaning.
void Transform::UnlistClean(Transform* child) const {
    const int slot = child->cleanSlot_;
    Transform* last = TakeClean();
    if (last != child) {
        CleanAt(slot) = last;
        last->cleanSlot_ = slot;
        child->cleanSlot_ = -1;
    }
}

// Needs a non-empty list. With three listed, the count drops to 2, the entry comes from
// cleanMore_[0], and that vector is popped because two entries sit inline.
Transform* Transform::TakeClean() const {
    Transform* last = CleanAt(--cleanCount_);
    if (cleanCount_ >= kCleanInline) cleanMore_.pop_back();
    last->cleanSlot_ = -1;
    return last;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.Normalized();
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

const Matrix4x4& Transform::LocalToWorld() const {
    if (dirty_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
        // Rotation is composed on its own rather than taken from the matrix, where scale is mixed
        // in.
        worldRotation_ = parent_ ? (parent_->rotation() * localRotation_).Normalized() : localRotation_;
        dirty_ = false;
        // A child that was dirtied directly is still listed by its parent, so the slot check keeps
        // it from being listed twice.
        if (parent_ && cleanSlot_ < 0) parent_->ListClean(const_cast<Transform*>(this));
    }
    return localToWorld_;
}

// A child whose pose is not computed yet takes its position from its parent's matrix and stays as it
// is: things that follow a moving object's children by position alone (trails, for one) neither
// compute a whole pose per child and frame nor make the parent's every move visit those children.
Vector3 Transform::position() const {
    if (dirty_ && parent_) return parent_->LocalToWorld().MultiplyPoint3x4(localPosition_);
    return LocalToWorld().GetPosition();
}

Quaternion Transform::rotation() const {
    // Called for its side effect: it refreshes worldRotation_ when dirty.
    LocalToWorld();
    return worldRotation_;
}

// Multiplies scales per axis up the chain, ignoring rotation, so it is only approximate when a
// rotated child sits under a non-uniform scale. It is not cached; each call walks all ancestors.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::Translate(Vector3 delta, Space space) {
    // Only rotation is applied to the delta, so the distance moved is in world units whatever the
    // scale.
    if (space == Space::Self) delta = TransformDirection(delta);
    SetPosition(position() + delta);
}

void Transform::Rotate(Vector3 euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world
    // axes.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    else
        SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Swings the offset from the point: 180 degrees about the y axis through (1,0,0) takes (3,0,0)
    // to (-1,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is left alone.
    if (d.SqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    // A cycle would make every walk up the parents, such as root(), run forever.
    if (newParent == this || (newParent && newParent->IsChildOf(this))) {
        Log::Error("Transform::SetParent: '" + Path() +
                   "' cannot be parented under itself or its own child.");
        return;
    }
    // The world pose must be read before the parent changes. Reading the rotation also leaves this
    // transform clean, so the MarkDirty at the end does walk down to its descendants.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    Scene& scene = gameObject().scene();
    if (parent_)
        parent_->RemoveChild(this);
    else
        scene.RemoveRoot(&gameObject());
    parent_ = newParent;
    if (parent_)
        parent_->AddChild(this);
    else
        scene.AddRoot(&gameObject());
    if (keepWorldPose) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ =
            parent_ ? (Quaternion::Inverse(parent_->rotation()) * worldRot).Normalized() : worldRot;
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // A world scale of 6 under a parent scale of 2 gives 3; under a parent scale of 0 no local
        // value could restore it, so 6 is kept.
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // Needed even when the local pose is kept, as the cached world values still belong to the old
    // parent.
    MarkDirty();
    gameObject().RefreshActiveInHierarchy();
}

void Transform::AddChild(Transform* child) {
    child->siblingSlot_ = static_cast<int>(children_.size());
    children_.push_back(child);
    if (child->notifiesChanges_) ++notifyingChildren_;
}

void Transform::RemoveChild(Transform* child) {
    const int slot = child->siblingSlot_;
    child->siblingSlot_ = -1;
    // A child whose slot does not point back to it is not in this list, and nothing else is
    // changed.
    if (slot < 0 || slot >= static_cast<int>(children_.size()) ||
        children_[static_cast<size_t>(slot)] != child)
        return;
    if (child->cleanSlot_ >= 0) UnlistClean(child);
    if (child->notifiesChanges_) --notifyingChildren_;
    if (slot + 1 == static_cast<int>(children_.size())) {
        children_.pop_back();
    } else {
        children_[static_cast<size_t>(slot)] = nullptr;
        // With 10 children left, the gaps are closed once there are more than 104.
        ++childHoles_;
    }
    // A parent whose list is never read still stays within a few times its children; closing the
    // gaps rarely keeps the children that stay from being visited again and again.
    if (childHoles_ > 4 * childCount() + 64) CompactChildren();
}

void Transform::DropChildren() {
    children_.clear();  // the children are gone already: their own fields are not touched
    childHoles_ = 0;
    cleanMore_.clear();
    cleanCount_ = 0;
    notifyingChildren_ = 0;
}

// Keeps the order of the children and renumbers their slots, after which a slot equals the sibling
// index.
void Transform::CompactChildren() const {
    if (childHoles_ == 0) return;
    std::erase(children_, nullptr);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->siblingSlot_ = static_cast<int>(i);
    childHoles_ = 0;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children()[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        parent_->CompactChildren();
        return siblingSlot_ < 0 ? 0 : siblingSlot_;
    }
    // Roots have no stored slot, so their index comes from a linear search of the scene's list.
    const auto& list = gameObject().scene().RootTransforms();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        gameObject().scene().SetRootIndex(&gameObject(), index);
        return;
    }
    parent_->CompactChildren();
    auto& list = parent_->children_;
    list.erase(list.begin() + siblingSlot_);
    // The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C. Clamping
    // is what lets SetAsLastSibling pass a huge index.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    for (size_t i = 0; i < list.size(); ++i) list[i]->siblingSlot_ = static_cast<int>(i);
    // Order does not affect the pose, so only the hook is called and nothing is marked dirty.
    OnTransformChanged();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// Each part is matched against direct children, and the first match is final: if it lacks the next
// part, a later sibling of the same name is not tried. Empty parts are skipped, so "A//B" equals
// "A/B" and an empty path returns this transform.
Transform* Transform::Find(const std::string& path) const {
    const Transform* t = this;
    size_t start = 0;
    while (t && start <= path.size()) {
        size_t end = path.find('/', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty()) {
            const Transform* next = nullptr;
            for (Transform* c : t->children_)
                if (c && c->gameObject().Name() == part) {
                    next = c;
                    break;
                }
            t = next;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return const_cast<Transform*>(t);
}

std::string Transform::Path() const {
    std::string p = gameObject().Name();
    for (const Transform* t = parent_; t; t = t->parent_) p = t->gameObject().Name() + "/" + p;
    return p;
}

}  // namespace pw::engine::core
