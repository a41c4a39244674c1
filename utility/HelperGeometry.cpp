/*
 * Merges renderer boxes and turns points for the game, leaving the line drawing and the pivot
 * rotation itself to the generic utilities.
 */
#include "utility/HelperGeometry.h"

#include "engine/render/MeshRenderer.h"
#include "utility/DebugUtilities.h"
#include "utility/VectorUtilities.h"

namespace Tandrel::Helper {

using namespace pw::engine;
namespace Helpers = Utility::GenericUtilities::TandrelHelpers;

Bounds CalculateCumulativeBounds(const std::vector<core::GameObject*>& gameObjects) {
    std::vector<render::MeshRenderer*> all;
    for (core::GameObject* go : gameObjects)
        if (go)
            for (render::MeshRenderer* r : go->GetComponentsInChildren<render::MeshRenderer>())
                all.push_back(r);
    if (all.empty()) return Bounds{};
    // Starts from a real box, since growing a zero box would pull the origin into the result.
    Bounds b = all.front()->worldBounds();
    for (size_t i = 1; i < all.size(); ++i) b.Encapsulate(all[i]->worldBounds());
    return b;
}

void DrawDebugBounds(const Bounds& bounds, math::Color color, float duration) {
    Helpers::Debug::DrawBounds(bounds, color, duration);
}

Vector3 RotatePointAroundPivot(Vector3 point, Vector3 pivot, Quaternion rotation) {
    return Helpers::Vector::RotatePointAroundPivot(point, pivot, rotation);
}
Vector3 RotatePointAroundPivot(Vector3 point, Vector3 pivot, Vector3 angles) {
    return Helpers::Vector::RotatePointAroundPivot(point, pivot, angles);
}
Vector3 RotateLocalPointAroundPivot(Vector3 point, Vector3 pivot, Quaternion rotation) {
    // Moves the offset out to the pivot, turns it there and moves it back: offset (1, 0, 0) at
    // pivot (5, 0, 0), turned 180 degrees about y, goes to (6, 0, 0), then (4, 0, 0), then (-1, 0,
    // 0).
    return RotatePointAroundPivot(point + pivot, pivot, rotation) - pivot;
}
Vector3 RotateLocalPointAroundPivot(Vector3 point, Vector3 pivot, Vector3 angles) {
    return RotateLocalPointAroundPivot(point, pivot, Quaternion::Euler(angles));
}

}  // namespace Tandrel::Helper
