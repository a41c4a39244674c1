// Position, rotation and scale of a game object, relative to its parent, with ordered children.
// World values are derived and cached; changing a local value marks the subtree for recomputation.
// Fields are grouped by use: what marking dirty reads, then the local pose with the world rotation,
// then the world matrix (the transform is not over-aligned: making and destroying objects stays cheap).
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace pw::engine::core {

using math::Matrix4x4;
using math::Quaternion;
using math::Vector3;

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    const Matrix4x4& LocalToWorld() const;
    Matrix4x4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return LocalToWorld().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocal().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const { return LocalToWorld().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const { return WorldToLocal().MultiplyVector(v); }

    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());

    // Hierarchy. SetParent(nullptr) makes this a root object. With `keepWorldPose` the world
    // position, rotation and (as far as it can) scale stay as they were.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()) - childHoles_; }
    Transform* GetChild(int index) const;
    // The children in order. Like any vector's, the reference is not to be held across a change
    // of the hierarchy.
    const std::vector<Transform*>& children() const {
        CompactChildren();
        return children_;
    }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    Transform* root();
    bool IsChildOf(const Transform* other) const;
    // Finds a descendant by a path of names separated by '/' ("Body/WheelFL"); null when missing.
    Transform* Find(const std::string& path) const;
    // The path of names from the top-most ancestor down to this one.
    std::string Path() const;
    // The layer a game object made with this kind of transform starts on.
    virtual int DefaultLayer() const { return 0; }
    // Grows whenever any transform's pose or parent changes: lets caches skip work when nothing moved.
    static uint64_t ChangeEpoch() { return changeEpoch_; }

protected:
    // For kinds of transform that override OnTransformChanged; plain ones are spared the call.
    explicit Transform(bool notifiesChanges) : notifiesChanges_(notifiesChanges) {}
    // Called after the local pose changed (RectTransform keeps its layout in step).
    virtual void OnTransformChanged() {}
    void MarkDirty();

private:
    // A child leaves its slot empty (null) rather than shifting its later siblings down, so moving
    // the children of a wide parent one by one stays linear; reading the list closes the gaps.
    void AddChild(Transform* child);
    void RemoveChild(Transform* child);
    void CompactChildren() const;
    void DropChildren();  // of a transform that is being destroyed with its subtree
    // The children whose world pose is computed (and maybe some that turned dirty since), the only
    // ones marking this one dirty has to visit: the first few sit in `clean_`, more in `cleanMore_`.
    Transform*& CleanAt(int i) const {
        return i < kCleanInline ? clean_[i] : cleanMore_[static_cast<size_t>(i - kCleanInline)];
    }
    void ListClean(Transform* child) const;
    void UnlistClean(Transform* child) const;
    Transform* TakeClean() const;  // the last listed child, unlisted

    friend class GameObject;
    friend class Scene;
    // Laid out by what a frame reads (for 64-bit pointers). The component's fields end 16 bytes into
    // the second cache line; the rest of it holds what moving and reading a position touch, so a
    // child followed by its position alone (a trail) costs one line. The third line holds the rest
    // of the local pose and the world rotation, the fourth the world matrix.
    static constexpr int kCleanInline = 2;
    Transform* parent_ = nullptr;
    Vector3 localPosition_{};
    mutable bool dirty_ = true;
    const bool notifiesChanges_ = false;
    mutable int cleanSlot_ = -1;    // this one's place in its parent's clean list
    mutable int cleanCount_ = 0;    // listed clean children
    int notifyingChildren_ = 0;     // children with a change hook: marking dirty visits all children
    mutable int childHoles_ = 0;    // empty slots in children_
    mutable int siblingSlot_ = -1;  // this one's slot in its parent's children_
    alignas(16) Quaternion localRotation_{};  // starts the third line
    Vector3 localScale_ = Vector3::one();
    mutable Quaternion worldRotation_;
    mutable Transform* clean_[kCleanInline] = {};
    mutable Matrix4x4 localToWorld_;
    mutable std::vector<Transform*> children_;
    mutable std::vector<Transform*> cleanMore_;
    static inline uint64_t changeEpoch_ = 0;
};

}  // namespace pw::engine::core
