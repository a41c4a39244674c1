// The game's own static helpers in Tandrel::Helper: bounds of objects, debug boxes, rotation about
// a pivot, grid rows and columns, a front-to-back shuffle and compact JSON text of registered
// records (the engine's JSON utility over the type registry's field tables).
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/json/JsonFields.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "utility/GridUtilities.h"

namespace Tandrel::Helper {

using pw::engine::math::Bounds;
using pw::engine::math::Quaternion;
using pw::engine::math::Vector3;

// Box around every mesh renderer of the objects (in order) and their active descendants; centre
// and size zero when there is none.
Bounds CalculateCumulativeBounds(const std::vector<pw::engine::core::GameObject*>& gameObjects);
void DrawDebugBounds(const Bounds& bounds, pw::engine::math::Color color, float duration);
Vector3 RotatePointAroundPivot(Vector3 point, Vector3 pivot, Quaternion rotation);
Vector3 RotatePointAroundPivot(Vector3 point, Vector3 pivot, Vector3 angles);
// Turns a pivot-relative offset: RotatePointAroundPivot(point + pivot, pivot, rotation) - pivot.
Vector3 RotateLocalPointAroundPivot(Vector3 point, Vector3 pivot, Quaternion rotation);
Vector3 RotateLocalPointAroundPivot(Vector3 point, Vector3 pivot, Vector3 angles);

template <class T>
std::vector<T> GetRow(const Utility::GenericUtilities::Grid2D<T>& grid, size_t row) {
    return Utility::GenericUtilities::Extensions::GetRowCopy(grid, row);
}
template <class T>
std::vector<T> GetColumn(const Utility::GenericUtilities::Grid2D<T>& grid, size_t column) {
    return Utility::GenericUtilities::Extensions::GetColumnCopy(grid, column);
}

// Front to back: for i in order, k in [i, count), swap i and k (one number per element).
template <class T>
void Shuffle(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
        const int k = pw::engine::core::Random::Range(i, count);
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(k)]);
    }
}

// Compact JSON text of a registered value (its fields in declaration order).
template <class T>
std::string Serialize(const T& toSerialize) {
    return pw::engine::json::Write(toSerialize).dump();
}

// A new T read from JSON text; nullopt (error logged) when the text is not JSON or does not fit T.
template <class T>
std::optional<T> Deserialize(const std::string& toDeserialize) {
    auto parsed = pw::engine::json::json::parse(toDeserialize, nullptr, false);
    if (parsed.is_discarded()) {
        pw::engine::core::Log::Error("Helper.Deserialize: the text is not JSON.");
        return std::nullopt;
    }
    T value{};
    pw::engine::json::ReadContext ctx;
    ctx.file = "Helper.Deserialize";
    if (!pw::engine::json::ReadInto(value, parsed, ctx) || ctx.errors > 0) return std::nullopt;
    return value;
}

}  // namespace Tandrel::Helper
