// The lenient JSON reader of the save text: parses a whole text into a tree of values (objects keep
// their members in text order, numbers are doubles). Beyond strict JSON it accepts: carriage returns
// and line feeds anywhere (dropped, also inside strings); a comma before a closing brace or bracket
// and repeated commas; true/false/null in any letter case; a bare word that is no number or literal
// as text; NaN, Infinity and -Infinity; a backslash before any character as that character; and a
// repeated member name, whose later value replaces the earlier one. It refuses unbalanced brackets,
// unterminated strings, missing colons or commas, text after the root and nesting deeper than
// kMaxDepth.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tandrel::Utility::GenericUtilities {

struct SaveJsonMember;

struct SaveJsonNode {
    enum class Type : unsigned char { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    bool isInteger = false;  // a Number written as a plain whole number that fits 64 bits
    int64_t integer = 0;     // its exact value then
    std::string text;                                           // String
    std::vector<SaveJsonNode> items;                            // Array
    std::vector<SaveJsonMember> members;  // Object, in text order

    bool IsNull() const { return type == Type::Null; }
    bool IsObject() const { return type == Type::Object; }
    bool IsArray() const { return type == Type::Array; }
    bool IsNumber() const { return type == Type::Number; }
    bool IsString() const { return type == Type::String; }
    bool IsBool() const { return type == Type::Bool; }
    // The member named `name` of an object (exact match), or null.
    const SaveJsonNode* Find(std::string_view name) const;
    // A string's own text; any other value as compact JSON (numbers in their shortest exact form):
    // what a text member receives when it is given a number, a boolean, an object or an array.
    std::string ToText() const;
};

struct SaveJsonMember {
    std::string name;
    SaveJsonNode value;
};

class SaveJsonReader {
public:
    static constexpr int kMaxDepth = 512;
    // The tree of `text`, or nullopt with the reason (and the offset) in `error`.
    static std::optional<SaveJsonNode> Parse(std::string_view text, std::string& error);
};

}  // namespace Tandrel::Utility::GenericUtilities
