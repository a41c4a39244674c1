// The reader of the save text: parses a text with the lenient SaveJsonReader, then converts the tree
// to the members it names. Numbers convert only when they fit (an int takes 5.0 but not 5.5, "5" or
// true); a value that does not fit its member leaves the member as it is. Enums take a member name
// (any letter case), an integer, or an integer in text form. Reading fails, with an error result and
// never an exception, when the text does not parse, when its root is neither an object nor an array,
// or when a sequence or map holds a value its element kind cannot take (an absent element of a kind
// that cannot be absent, a map name that is not a key, two names giving one key, an enum name that
// names no member). The members applied before a failing one keep their new values; each member is
// checked in full before any of it is applied.
//
// Records: a record member (held by value in C++) is updated in place, so its fields absent from the
// text keep their values; a std::optional record that holds nothing gets a new default record.
#pragma once
#include <string>

#include "engine/core/Types.h"
#include "utility/SaveJsonReader.h"
#include "utility/SaveKinds.h"

namespace Tandrel::Utility::GenericUtilities {

struct SaveReadResult {
    bool ok = true;
    std::string error;
};

class SaveSystemDeserializer {
public:
    using TypeDesc = pw::engine::core::TypeDesc;
    using FieldInfo = pw::engine::core::FieldInfo;

    // Reads the text into the save class's static fields.
    static SaveReadResult Deserialize(const std::string& jsonString, const TypeDesc& saveClassType);
    // Reads the text's root into `target`, a value of `targetType` (a record, a sequence...).
    static SaveReadResult Deserialize(const std::string& jsonString, const TypeDesc& targetType,
                                      void* target);
    template <class T>
    static SaveReadResult Deserialize(const std::string& jsonString, T& target) {
        return Deserialize(jsonString, pw::engine::core::DescOf<T>(), &target);
    }

    // The general conversion of one value to one kind, into `target`.
    enum class Conversion { Value, NoValue, Failed };
    static Conversion Deserialize(const SaveJsonNode& node, const TypeDesc& targetType, void* target,
                                  std::string& error);
    // Applies an object's members by name to the fields of a record (`statics` false) or of a save
    // class (`statics` true, `owner` null). Anything but an object applies nothing.
    static bool DeserializeObject(const SaveJsonNode& node, const TypeDesc& type, void* owner, bool statics,
                                  std::string& error);
    // One field given one value: an object updates a record or a geometric value in place; anything
    // else goes through the general conversion, and no value leaves the field as it is.
    static bool DeserializeClassMember(const FieldInfo& field, void* owner, const SaveJsonNode& node,
                                       std::string& error);

    // Components by key; a missing one, or one neither a number nor a text holding a number, is 0.
    static pw::engine::math::Vector2 DeserializeVector2(const SaveJsonNode& node);
    static pw::engine::math::Vector3 DeserializeVector3(const SaveJsonNode& node);
    static pw::engine::math::Vector4 DeserializeVector4(const SaveJsonNode& node);
    static pw::engine::math::Quaternion DeserializeQuaternion(const SaveJsonNode& node);
    static pw::engine::math::Color DeserializeColor(const SaveJsonNode& node);
    static pw::engine::math::Rect DeserializeRect(const SaveJsonNode& node);
    static pw::engine::math::Bounds DeserializeBounds(const SaveJsonNode& node);
};

}  // namespace Tandrel::Utility::GenericUtilities
