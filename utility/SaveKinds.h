// The kinds of value a save class may hold, as the save text's writer and reader see them, from the
// type registry's descriptors. Absence (a member that holds no value) is std::optional<T> without a
// value, or an untyped value holding null; every other C++ value is always present.
//
//   bool, int32_t, uint8_t, int64_t, float, double, std::string, char, enums, the math types,
//   std::vector<T>, std::map<int32_t or std::string, V>, std::optional<T>, records (static Reflect),
//   SaveAny (an untyped value: null, bool, number, text, array, object).
#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/Types.h"

namespace Tandrel::Utility::GenericUtilities {

using SaveAny = nlohmann::ordered_json;

enum class SaveKind {
    Bool,
    Int,
    Byte,
    Long,
    Float,
    Double,
    String,
    Char,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Rect,
    Bounds,
    List,
    Map,
    Optional,
    Record,
    Untyped,
    Unsupported
};

inline SaveKind SaveKindOf(const pw::engine::core::TypeDesc& d) {
    using pw::engine::core::Kind;
    switch (d.kind) {
        case Kind::Bool:
            return SaveKind::Bool;
        case Kind::Int:
            return SaveKind::Int;
        case Kind::Byte:
            return SaveKind::Byte;
        case Kind::Long:
            return SaveKind::Long;
        case Kind::Float:
            return SaveKind::Float;
        case Kind::Double:
            return SaveKind::Double;
        case Kind::String:
            return SaveKind::String;
        case Kind::Enum:
            return SaveKind::Enum;
        case Kind::Vector2:
            return SaveKind::Vector2;
        case Kind::Vector3:
            return SaveKind::Vector3;
        case Kind::Vector4:
            return SaveKind::Vector4;
        case Kind::Quaternion:
            return SaveKind::Quaternion;
        case Kind::Color:
            return SaveKind::Color;
        case Kind::Rect:
            return SaveKind::Rect;
        case Kind::Bounds:
            return SaveKind::Bounds;
        case Kind::List:
            return SaveKind::List;
        case Kind::Map:
            return SaveKind::Map;
        case Kind::Optional:
            return SaveKind::Optional;
        case Kind::Record:
            return SaveKind::Record;
        case Kind::ObjectRef:
            return SaveKind::Unsupported;
        case Kind::Other:
            if (d.cppType == typeid(char)) return SaveKind::Char;
            if (d.cppType == typeid(SaveAny)) return SaveKind::Untyped;
            return SaveKind::Unsupported;
    }
    return SaveKind::Unsupported;
}

// A value of this kind may be absent (and so stands as null inside a sequence or a map).
inline bool SaveKindAllowsAbsence(SaveKind k) {
    return k == SaveKind::Optional || k == SaveKind::Untyped;
}

}  // namespace Tandrel::Utility::GenericUtilities
