// The writer of the save text: one line of JSON holding a save class's saved members (its static
// fields, in declaration order) or a record's fields, built member by member. Absent members are
// left out; absent elements of a sequence and absent map values are written as null. A value the
// reader would not read back (a kind it does not know, a map keyed by another kind than int or
// text, a long of 10^15 or more inside a sequence or map) fails the write with an error naming the
// member; nothing is thrown.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Types.h"
#include "utility/SaveKinds.h"

namespace Tandrel::Utility::GenericUtilities {

struct SaveTextResult {
    bool ok = false;
    std::string text;   // the save text when ok
    std::string error;  // why not, naming the member, otherwise
};

class SaveSystemSerializer {
public:
    using TypeDesc = pw::engine::core::TypeDesc;

    // The root object of a save class: its non-constant static fields.
    static SaveTextResult SerializeType(const TypeDesc& saveClassType);
    // The object of one record: its non-constant instance fields.
    static SaveTextResult Serialize(const TypeDesc& type, const void* targetObj);
    template <class T>
    static SaveTextResult Serialize(const T& targetObj) {
        return Serialize(pw::engine::core::DescOf<T>(), &targetObj);
    }

    // Number forms: general format with 7 (float) or 15 (double) significant digits, "." as the
    // separator, exponent form "1E-05" outside -5 < exponent < digits; "NaN", "Infinity".
    static std::string FormatFloat(float value);
    static std::string FormatDouble(double value);
    static std::string FormatGeneral(double value, int significantDigits);

    static void SerializeString(std::string_view text, std::string& out);
    static void SerializeBool(bool value, std::string& out);
    static void SerializeVector2(const pw::engine::math::Vector2& v, std::string& out);
    static void SerializeVector3(const pw::engine::math::Vector3& v, std::string& out);
    static void SerializeVector4(const pw::engine::math::Vector4& v, std::string& out);
    static void SerializeQuaternion(const pw::engine::math::Quaternion& q, std::string& out);
    static void SerializeColor(const pw::engine::math::Color& c, std::string& out);
    static void SerializeRect(const pw::engine::math::Rect& r, std::string& out);
    static void SerializeBounds(const pw::engine::math::Bounds& b, std::string& out);
};

}  // namespace Tandrel::Utility::GenericUtilities
