/*
 * Destroys the children of a transform and merges the boxes of the components below an object,
 * with one template serving renderers and colliders alike.
 */
#include "utility/HierarchyUtilities.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace Tandrel::Utility::GenericUtilities::Extensions {

using namespace pw::engine;

namespace {
template <class C, class F>
math::Bounds Cumulative(const core::GameObject& go, F&& boundsOf) {
    // The callback covers the one difference between the component types, worldBounds() against
    // bounds().
    std::vector<C*> all = go.GetComponentsInChildren<C>();
    if (all.empty()) return math::Bounds{};
    // The first box seeds the result; with a zero box as the seed, the origin would be included as
    // well.
    math::Bounds b = boundsOf(*all.front());
    for (size_t i = 1; i < all.size(); ++i) b.Encapsulate(boundsOf(*all[i]));
    return b;
}
}  // namespace

// Relies on childCount() not shrinking during the loop: with immediate removal, index 1 would skip
// the child that had moved into place 0.
void DestroyAllChildren(core::Transform& transform) {
    // The scene defers destruction, so the children stay in place and the index advances.
    for (int i = 0; i < transform.childCount(); ++i)
        transform.gameObject().scene().Destroy(&transform.GetChild(i)->gameObject());
}

math::Bounds CalculateCumulativeBoundsByRenderer(const core::GameObject& sceneObject) {
    return Cumulative<render::MeshRenderer>(sceneObject,
                                            [](const render::MeshRenderer& r) { return r.worldBounds(); });
}

math::Bounds CalculateCumulativeBoundsByCollider(const core::GameObject& sceneObject) {
    return Cumulative<physics::Collider>(sceneObject, [](const physics::Collider& c) { return c.bounds(); });
}

}  // namespace Tandrel::Utility::GenericUtilities::Extensions
