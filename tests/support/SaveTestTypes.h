// Records and enums of every kind the save text holds, for the save text and save manager tests.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "utility/SaveKinds.h"

namespace pw::test {

// Supplies sample data whose Reflect functions pair a key with a member pointer for every member,
// so generic code can walk a record field by field. Shade gets its names from the macro after it,
// Inner is the nested record, and EveryKind uses both, alone and inside containers. The simple
// members start from fixed defaults, so a test that sets other values can tell a loaded field from
// an untouched one.
enum class Shade { Red = 0, Green = 1, Blue = 2 };

}  // namespace pw::test

// Uses the qualified name at global scope, which is why pw::test is closed and reopened around it.
PW_ENUM_NAMES(pw::test::Shade, {"Red", 0}, {"Green", 1}, {"Blue", 2})

namespace pw::test {

struct Inner {
    int32_t a = 0;
    std::string label = "inner";
    std::vector<int32_t> values;
    // Compares all members, so vectors of Inner and optional Inner values can be compared whole.
    bool operator==(const Inner&) const = default;
    static void Reflect(engine::core::Fields<Inner>& f) {
        f.Field("a", &Inner::a).Field("label", &Inner::label).Field("values", &Inner::values);
    }
};

struct EveryKind {
    bool flag = false;
    int32_t integer = 0;
    uint8_t byte = 0;
    // Can hold whole numbers past 2^53, such as 9007199254740993, which a double would round.
    int64_t big = 0;
    float single = 0;
    double precise = 0;
    std::string text;
    char letter = 'a';
    Shade shade = Shade::Red;
    engine::math::Vector2 v2;
    engine::math::Vector3 v3;
    engine::math::Vector4 v4;
    engine::math::Quaternion rotation;
    engine::math::Color tint;
    engine::math::Rect area;
    engine::math::Bounds box;
    std::vector<int32_t> ints;
    std::vector<std::optional<std::string>> maybeTexts;
    std::vector<std::vector<float>> grid;
    std::vector<Inner> inners;
    std::vector<Shade> shades;
    // Keys sort as numbers, 2 before 10, while the text keys below put "10" before "2".
    std::map<int32_t, bool> byNumber;
    std::map<std::string, std::vector<int32_t>> byName;
    // Three cases differ: key missing, key with no value, key with a number.
    std::map<std::string, std::optional<int32_t>> maybeByName;
    std::optional<int32_t> maybe;
    std::optional<Inner> maybeInner;
    Inner inner;
    Tandrel::Utility::GenericUtilities::SaveAny any;

    // A new member has to be added here too; the key is separate text, so renaming a member leaves
    // it as it was.
    static void Reflect(engine::core::Fields<EveryKind>& f) {
        f.Field("flag", &EveryKind::flag)
            .Field("integer", &EveryKind::integer)
            .Field("byte", &EveryKind::byte)
            .Field("big", &EveryKind::big)
            .Field("single", &EveryKind::single)
            .Field("precise", &EveryKind::precise)
            .Field("text", &EveryKind::text)
            .Field("letter", &EveryKind::letter)
            .Field("shade", &EveryKind::shade)
            .Field("v2", &EveryKind::v2)
            .Field("v3", &EveryKind::v3)
            .Field("v4", &EveryKind::v4)
            .Field("rotation", &EveryKind::rotation)
            .Field("tint", &EveryKind::tint)
            .Field("area", &EveryKind::area)
            .Field("box", &EveryKind::box)
            .Field("ints", &EveryKind::ints)
            .Field("maybeTexts", &EveryKind::maybeTexts)
            .Field("grid", &EveryKind::grid)
            .Field("inners", &EveryKind::inners)
            .Field("shades", &EveryKind::shades)
            .Field("byNumber", &EveryKind::byNumber)
            .Field("byName", &EveryKind::byName)
            .Field("maybeByName", &EveryKind::maybeByName)
            .Field("maybe", &EveryKind::maybe)
            .Field("maybeInner", &EveryKind::maybeInner)
            .Field("inner", &EveryKind::inner)
            .Field("any", &EveryKind::any);
    }
};

}  // namespace pw::test
