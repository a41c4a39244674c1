/*
 * Loads saved values into live fields by reflection: the text is parsed into a node tree, object
 * members are matched by name with a type's fields, and each value is converted according to its
 * field's kind. A conversion takes two passes over the same node: a probe that changes no field
 * and can fail with the path of the bad place, then an apply that relies on the probe's answer.
 * The two passes must therefore choose the same cases, and apply must not follow a failed probe.
 * Nested records recurse through both passes, while the top object's members are probed and
 * applied one after another.
 */
#include "utility/SaveSystemDeserializer.h"

#include <charconv>
#include <cmath>
#include <unordered_set>

#include "engine/core/Log.h"
#include "utility/SavePath.h"

namespace Tandrel::Utility::GenericUtilities {

using pw::engine::core::FieldInfo;
using pw::engine::core::TypeDesc;
namespace math = pw::engine::math;
using Conversion = SaveSystemDeserializer::Conversion;
using Type = SaveJsonNode::Type;

namespace {

// Infinity has to be ruled out first, because its floor equals itself. 5.0 passes; 5.5 and NaN do
// not.
bool IsWhole(double v) {
    return std::isfinite(v) && std::floor(v) == v;
}

// The result is a view of the caller's characters and must not outlive them. Only spaces and tabs
// are dropped, so a line break stays and makes a number parse fail.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A decimal integer with an optional sign, spaces around it allowed.
template <class I>
bool ParseInteger(std::string_view s, I& out) {
    s = Trim(s);
    // from_chars accepts a leading minus but not a plus, so the plus is taken off here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used and the value must fit I: for an int32_t, "12" passes while
    // "12a" and "3000000000" do not. After "12a" the result is false but `out` already holds 12,
    // so callers must test the result before using it.
    return ec == std::errc() && p == s.data() + s.size();
}

// Gives a number in every case and reports no error. A text counts only if all of it is a number
// once trimmed: " 1.5 " gives 1.5, "1.5m" gives 0.
float ComponentValue(const SaveJsonNode& obj, std::string_view key) {
    const SaveJsonNode* c = obj.IsObject() ? obj.Find(key) : nullptr;
    if (!c) return 0;
    if (c->IsNumber()) return static_cast<float>(c->number);
    if (c->IsString()) {
        std::string_view s = Trim(c->text);
        double v = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (!s.empty() && ec == std::errc() && p == s.data() + s.size()) return static_cast<float>(v);
    }
    return 0;
}

// Relies on the order of SaveKind: whatever is declared from Vector2 to Bounds counts as
// geometric, so a new kind placed between them would too.
bool IsGeometric(SaveKind k) {
    return k >= SaveKind::Vector2 && k <= SaveKind::Bounds;
}

// An element (or map value) that converts to no value (a null) is stored absent where its kind
// allows it: optional and untyped values hold nothing, and texts, sequences, maps and records, which
// have no empty state of their own here, are stored empty (default made).
bool ElementMayBeAbsent(SaveKind k) {
    return SaveKindAllowsAbsence(k) || k == SaveKind::String || k == SaveKind::List || k == SaveKind::Map ||
           k == SaveKind::Record;
}

// An object is the normal form of a map, so map fields, plain or inside one optional, must bypass
// the object cases of the member rule and reach the general conversion.
bool IsMapField(const TypeDesc& d) {
    SaveKind k = SaveKindOf(d);
    return k == SaveKind::Map || (k == SaveKind::Optional && SaveKindOf(*d.element) == SaveKind::Map);
}

SaveAny Untyped(const SaveJsonNode& n) {
    switch (n.type) {
        case Type::Null:
            return nullptr;
        case Type::Bool:
            return n.boolean;
        case Type::Number:
            // A whole number keeps its exact value; any other number is a double.
            if (n.isInteger) return n.integer;
            return n.number;
        case Type::String:
            return n.text;
        case Type::Array: {
            SaveAny a = SaveAny::array();
            for (const SaveJsonNode& e : n.items) a.push_back(Untyped(e));
            return a;
        }
        case Type::Object: {
            SaveAny o = SaveAny::object();
            // Assigning by key means that if a name occurs twice, the later value replaces the
            // earlier one.
            for (auto& [k, v] : n.members) o[k] = Untyped(v);
            return o;
        }
    }
    return nullptr;
}

// Probe decides what the conversion of a value gives (and whether it fails) without touching
// anything; Apply then converts a value that Probe accepted and cannot fail. `deep` probes the
// contents of sequences, maps and records too.
class Reader {
public:
    // Written only by Fail, so it has meaning only after a probe has returned Failed.
    std::string error;

    Conversion Probe(const SaveJsonNode& n, const TypeDesc& d, const SavePath& path, bool deep) {
        // Null is tested before the kind, so it gives no value even to an optional: a null in the
        // text does not clear a member, it leaves it alone.
        if (n.IsNull()) return Conversion::NoValue;
        SaveKind kind = SaveKindOf(d);
        switch (kind) {
            case SaveKind::Untyped:
                return Conversion::Value;
            case SaveKind::Bool:
                return Gives(n.IsBool());
            case SaveKind::Int:
                // Both int32_t limits are exact as doubles, so 2147483647 passes and 2147483648
                // gives no value. This check is what keeps the cast in ApplyValue within range.
                return Gives(n.IsNumber() && IsWhole(n.number) && n.number >= -2147483648.0 &&
                             n.number <= 2147483647.0);
            case SaveKind::Byte:
                return Gives(n.IsNumber() && IsWhole(n.number) && n.number >= 0 && n.number <= 255);
            case SaveKind::Long:
                // The value travels as a double, and every whole number below 1e15 in size is
                // exact there. 1e15 itself already gives no value.
                return Gives(n.IsNumber() && IsWhole(n.number) && std::fabs(n.number) < 1e15);
            case SaveKind::Float:
            case SaveKind::Double:
                return Gives(n.IsNumber());
            case SaveKind::String:
                // Any value except null becomes text, through ToText in ApplyValue.
                return Conversion::Value;
            case SaveKind::Char:
                // The size is in bytes, so a character that takes several bytes in UTF-8 gives no
                // value. ApplyValue reads text[0] on the strength of this test.
                return Gives(n.IsString() && n.text.size() == 1);
            case SaveKind::Enum:
                return ProbeEnum(n, d, path);
            case SaveKind::Vector2:
            case SaveKind::Vector3:
            case SaveKind::Vector4:
            case SaveKind::Quaternion:
            case SaveKind::Color:
            case SaveKind::Rect:
            case SaveKind::Bounds:
                return Gives(n.IsObject());
            case SaveKind::Optional:
                // The path is passed on unchanged, because an optional adds no step of its own to
                // the place named in an error.
                return Probe(n, *d.element, path, deep);
            case SaveKind::List:
                // A shallow probe accepts any value but null here, even one that is not an array.
                // That is enough for the apply pass, whose input has already been probed deeply.
                return deep ? ProbeList(n, d, path) : Conversion::Value;
            case SaveKind::Map:
                return deep ? ProbeMap(n, d, path) : Conversion::Value;
            case SaveKind::Record:
                return deep && !ProbeFields(n, d, false, path) ? Conversion::Failed : Conversion::Value;
            case SaveKind::Unsupported:
                return Conversion::NoValue;
        }
        return Conversion::NoValue;
    }

    // The member rule, probed: what giving `n` to a field of kind `d` that holds `p` would do.
    Conversion ProbeMember(const SaveJsonNode& n, const TypeDesc& d, const void* p, const SavePath& path) {
        // These cases must match ApplyMember one for one. Both read the present content of `p`, so
        // the field must not change between the two calls.
        if (n.IsObject() && !IsMapField(d)) {
            SaveKind kind = SaveKindOf(d);
            if (IsGeometric(kind)) return Conversion::Value;
            if (kind == SaveKind::String || kind == SaveKind::List) return Conversion::NoValue;
            // An object fills an untyped field only while that field holds null; other values
            // replace its content through the general conversion.
            if (kind == SaveKind::Untyped && !static_cast<const SaveAny*>(p)->is_null())
                return Conversion::NoValue;
            if (kind == SaveKind::Record)
                return ProbeFields(n, d, false, path) ? Conversion::Value : Conversion::Failed;
            // An optional that holds a value is treated like a plain field of its inner kind. An
            // empty one falls through to Probe, so an object given to an empty optional text is
            // stored as text, while a filled one keeps what it has.
            if (kind == SaveKind::Optional && d.optHas(p)) {
                SaveKind inner = SaveKindOf(*d.element);
                if (inner == SaveKind::Record)
                    return ProbeFields(n, *d.element, false, path) ? Conversion::Value : Conversion::Failed;
                if (inner == SaveKind::String || inner == SaveKind::List || inner == SaveKind::Untyped)
                    return Conversion::NoValue;
            }
        }
        return Probe(n, d, path, true);
    }

    bool ProbeFields(const SaveJsonNode& n, const TypeDesc& d, bool statics, const SavePath& path) {
        // A value that is not an object names no fields, so nothing in it can fail.
        if (!n.IsObject()) return true;
        for (auto& [name, value] : n.members) {
            const FieldInfo* f = Field(d, name, statics);
            // Names without a matching field are passed over, so a text may still carry members
            // the type no longer has.
            if (!f) continue;
            // A record's own fields are probed as they stand now; a new record is default made,
            // which is probed the same way since only its kind matters for failure.
            if (ProbeKindOnly(value, *f->type, path.Member(name)) == Conversion::Failed) return false;
        }
        return true;
    }

    // Call only after the value was probed without failure, directly or as part of an enclosing
    // record. It goes back to ApplyFields for nested records, which in turn calls it for each of
    // their fields.
    void ApplyMember(const SaveJsonNode& n, const TypeDesc& d, void* p) {
        if (n.IsObject() && !IsMapField(d)) {
            SaveKind kind = SaveKindOf(d);
            if (IsGeometric(kind)) return ApplyValue(n, d, p);
            if (kind == SaveKind::String || kind == SaveKind::List) return;
            if (kind == SaveKind::Untyped && !static_cast<const SaveAny*>(p)->is_null()) return;
            if (kind == SaveKind::Record) return ApplyFields(n, d, p, false);
            if (kind == SaveKind::Optional && d.optHas(p)) {
                SaveKind inner = SaveKindOf(*d.element);
                if (inner == SaveKind::Record) return ApplyFields(n, *d.element, d.optGet(p), false);
                if (inner == SaveKind::String || inner == SaveKind::List || inner == SaveKind::Untyped)
                    return;
            }
        }
        // The probe is repeated because a nested field may have been accepted with no value: an
        // int field given 5.5 inside a record did not fail the record, and is left as it is here.
        if (Probe(n, d, SavePath{}, false) == Conversion::Value) ApplyValue(n, d, p);
    }

    // Unlike DeserializeObject, this does not stop or report: the enclosing probe has already
    // ruled out failures for the whole object.
    void ApplyFields(const SaveJsonNode& n, const TypeDesc& d, void* owner, bool statics) {
        if (!n.IsObject()) return;
        for (auto& [name, value] : n.members)
            if (const FieldInfo* f = Field(d, name, statics)) ApplyMember(value, *f->type, f->Of(owner));
    }

    // Expects that Probe gave Value for this node and type; the casts and the text access below do
    // no checking of their own.
    void ApplyValue(const SaveJsonNode& n, const TypeDesc& d, void* p) {
        switch (SaveKindOf(d)) {
            case SaveKind::Untyped:
                *static_cast<SaveAny*>(p) = Untyped(n);
                return;
            case SaveKind::Bool:
                *static_cast<bool*>(p) = n.boolean;
                return;
            case SaveKind::Int:
                *static_cast<int32_t*>(p) = static_cast<int32_t>(n.number);
                return;
            case SaveKind::Byte:
                *static_cast<uint8_t*>(p) = static_cast<uint8_t>(n.number);
                return;
            case SaveKind::Long:
                *static_cast<int64_t*>(p) = static_cast<int64_t>(n.number);
                return;
            case SaveKind::Float:
                *static_cast<float*>(p) = static_cast<float>(n.number);
                return;
            case SaveKind::Double:
                *static_cast<double*>(p) = n.number;
                return;
            case SaveKind::String:
                *static_cast<std::string*>(p) = n.ToText();
                return;
            case SaveKind::Char:
                *static_cast<char*>(p) = n.text[0];
                return;
            case SaveKind::Enum:
                // EnumValue is dereferenced untested, since ProbeEnum answers Value only when it
                // returned something.
                d.enumSet(p, *EnumValue(n, d));
                return;
            case SaveKind::Vector2:
                *static_cast<math::Vector2*>(p) = SaveSystemDeserializer::DeserializeVector2(n);
                return;
            case SaveKind::Vector3:
                *static_cast<math::Vector3*>(p) = SaveSystemDeserializer::DeserializeVector3(n);
                return;
            case SaveKind::Vector4:
                *static_cast<math::Vector4*>(p) = SaveSystemDeserializer::DeserializeVector4(n);
                return;
            case SaveKind::Quaternion:
                *static_cast<math::Quaternion*>(p) = SaveSystemDeserializer::DeserializeQuaternion(n);
                return;
            case SaveKind::Color:
                *static_cast<math::Color*>(p) = SaveSystemDeserializer::DeserializeColor(n);
                return;
            case SaveKind::Rect:
                *static_cast<math::Rect*>(p) = SaveSystemDeserializer::DeserializeRect(n);
                return;
            case SaveKind::Bounds:
                *static_cast<math::Bounds*>(p) = SaveSystemDeserializer::DeserializeBounds(n);
                return;
            case SaveKind::Optional:
                // The inner value is written straight into the storage that optEmplace hands back.
                ApplyValue(n, *d.element, d.optEmplace(p));
                return;
            case SaveKind::List: {
                // Emptying first makes the elements new ones. Without it, an old element would
                // survive wherever the text has a null: over a list of texts, ["a", null] must
                // give "a" and an empty text.
                d.listResize(p, 0);
                // A value such as 5 leaves the list empty. An object given to a plain list field
                // does not get this far, because the member rule skips it.
                if (!n.IsArray()) return;
                d.listResize(p, n.items.size());
                for (size_t i = 0; i < n.items.size(); ++i)
                    if (Probe(n.items[i], *d.element, SavePath{}, false) == Conversion::Value)
                        ApplyValue(n.items[i], *d.element, d.listAt(p, i));
                return;
            }
            case SaveKind::Map: {
                // The map is replaced, not merged: keys missing from the text are gone afterwards,
                // and a value that is not an object leaves it empty.
                d.mapClear(p);
                if (!n.IsObject()) return;
                bool intKeys = SaveKindOf(*d.key) == SaveKind::Int;
                for (auto& [name, value] : n.members) {
                    void* slot;
                    if (intKeys) {
                        int32_t k = 0;
                        // The result can be ignored because ProbeMap has already refused any name
                        // that does not parse.
                        ParseInteger(name, k);
                        slot = d.mapInsert(p, &k);
                    } else {
                        // mapInsert takes the key by address, so the pointer must be to the map's
                        // own key type. ProbeMap lets only int and text keys through when there
                        // are members, so here it is a std::string.
                        slot = d.mapInsert(p, &name);
                    }
                    // The key is inserted before the value is looked at, so a null value still
                    // leaves its key in the map with the value mapInsert made.
                    if (Probe(value, *d.value, SavePath{}, false) == Conversion::Value)
                        ApplyValue(value, *d.value, slot);
                }
                return;
            }
            // A value that is not an object, such as 5, comes here too: the record is reset and no
            // field is then applied.
            case SaveKind::Record:
                // A new record with its defaults, then the object's members (a member holding a
                // record and given an object is updated in place by the member rule instead).
                if (d.recordReset) d.recordReset(p);
                ApplyFields(n, d, p, false);
                return;
            case SaveKind::Unsupported:
                return;
        }
    }

    // Names must match exactly, including letter case. Constant fields are not found, so a text
    // cannot write to them.
    static const FieldInfo* Field(const TypeDesc& d, const std::string& name, bool statics) {
        for (const FieldInfo& f : d.fields)
            if (f.name == name && f.isStatic == statics && !f.isConst) return &f;
        return nullptr;
    }

private:
    static Conversion Gives(bool yes) { return yes ? Conversion::Value : Conversion::NoValue; }

    // The path is spelled out only here, from frames that are still on the stack, for instance
    // "the member 'Totals[2]' cannot be read: ...".
    Conversion Fail(const SavePath& path, const std::string& why) {
        error = "the member '" + path.ToString() + "' cannot be read: " + why;
        return Conversion::Failed;
    }

    // Probes a field's value when the field's current content is not at hand (nested records):
    // the member rule's in-place cases only ever skip or recurse, so the kind decides failure.
    Conversion ProbeKindOnly(const SaveJsonNode& n, const TypeDesc& d, const SavePath& path) {
        if (n.IsObject() && !IsMapField(d)) {
            SaveKind kind = SaveKindOf(d);
            if (kind == SaveKind::Record)
                return ProbeFields(n, d, false, path) ? Conversion::Value : Conversion::Failed;
            if (kind == SaveKind::Optional && SaveKindOf(*d.element) == SaveKind::Record)
                return ProbeFields(n, *d.element, false, path) ? Conversion::Value : Conversion::Failed;
        }
        // An object for a text or list field can give Value here where the member rule would skip
        // it. ProbeFields does not notice, as it compares only with Failed.
        return Probe(n, d, path, true);
    }

    static std::optional<int64_t> EnumValue(const SaveJsonNode& n, const TypeDesc& d) {
        if (n.IsNumber()) {
            // The limit lies just under 2^63, about 9.223e18, so the cast to int64_t cannot
            // overflow. The number is not compared with the enumeration's members.
            if (IsWhole(n.number) && std::fabs(n.number) < 9.2e18) return static_cast<int64_t>(n.number);
            return std::nullopt;
        }
        if (!n.IsString()) return std::nullopt;
        // Names are tried before digits, so a text is read as an integer only when it names no
        // member.
        if (auto v = d.EnumValue(std::string(Trim(n.text)), true)) return v;
        int64_t v = 0;
        if (ParseInteger(n.text, v)) return v;
        return std::nullopt;
    }

    Conversion ProbeEnum(const SaveJsonNode& n, const TypeDesc& d, const SavePath& path) {
        if (EnumValue(n, d)) return Conversion::Value;
        // A wrong type is milder than a wrong name: 1.5 or true leaves a field as it is, while a
        // text that is neither a member name nor an integer fails the read.
        if (!n.IsString()) return Conversion::NoValue;
        std::string why = "\"" + n.text + "\" names no member of the enumeration " + d.name;
        pw::engine::core::Log::Error("Save text: " + why + " (member '" + path.ToString() + "').");
        return Fail(path, why);
    }

    Conversion ProbeList(const SaveJsonNode& n, const TypeDesc& d, const SavePath& path) {
        // Accepted with nothing to check; ApplyValue then empties the list.
        if (!n.IsArray()) return Conversion::Value;
        bool absentAllowed = ElementMayBeAbsent(SaveKindOf(*d.element));
        for (size_t i = 0; i < n.items.size(); ++i) {
            // `at` points to the caller's `path`, so the chain is valid only during this walk and
            // must not be stored.
            SavePath at = path.Index(i);
            Conversion c = Probe(n.items[i], *d.element, at, true);
            if (c == Conversion::Failed) return c;
            // Elements are stricter than fields: 5.5 is skipped for an int field, but in a list of
            // ints it fails the read, because the list has no way to hold a missing int.
            if (c == Conversion::NoValue && !absentAllowed)
                return Fail(at, "the element " + n.items[i].ToText() + " gives no " + d.element->name);
        }
        return Conversion::Value;
    }

    Conversion ProbeMap(const SaveJsonNode& n, const TypeDesc& d, const SavePath& path) {
        // An object without members is accepted before the key kind is looked at, so it can clear
        // a map whose keys could not be read.
        if (!n.IsObject() || n.members.empty()) return Conversion::Value;
        SaveKind keyKind = SaveKindOf(*d.key);
        if (keyKind != SaveKind::Int && keyKind != SaveKind::String)
            return Fail(path, "maps keyed by " + d.key->name + " cannot be read");
        bool absentAllowed = ElementMayBeAbsent(SaveKindOf(*d.value));
        std::unordered_set<int32_t> seen;
        for (auto& [name, value] : n.members) {
            SavePath at = path.Key(name);
            if (keyKind == SaveKind::Int) {
                int32_t k = 0;
                if (!ParseInteger(name, k)) return Fail(at, "\"" + name + "\" is not an int key");
                // Different names can parse to one int: "5" and "+5" both give 5, and the second
                // would otherwise overwrite the first.
                if (!seen.insert(k).second) return Fail(at, "two names give the key " + std::to_string(k));
            }
            Conversion c = Probe(value, *d.value, at, true);
            if (c == Conversion::Failed) return c;
            if (c == Conversion::NoValue && !absentAllowed)
                return Fail(at, "the value " + value.ToText() + " gives no " + d.value->name);
        }
        return Conversion::Value;
    }
};

// Parses `text` and reads its root with `read`; a text that does not parse fails as not readable.
template <class Read>
SaveReadResult ReadText(const std::string& text, Read read) {
    SaveReadResult r;
    // Parsing finishes before any field is touched, so a text that does not parse changes nothing.
    auto root = SaveJsonReader::Parse(text, r.error);
    if (!root) {
        r.ok = false;
        r.error = "the text is not readable: " + r.error;
        return r;
    }
    r.ok = read(*root, r.error);
    return r;
}

}  // namespace

SaveReadResult SaveSystemDeserializer::Deserialize(const std::string& jsonString,
                                                   const TypeDesc& saveClassType) {
    return ReadText(jsonString, [&](const SaveJsonNode& root, std::string& error) {
        // The owner is null because static fields are not reached through an object.
        return DeserializeObject(root, saveClassType, nullptr, true, error);
    });
}

SaveReadResult SaveSystemDeserializer::Deserialize(const std::string& jsonString, const TypeDesc& targetType,
                                                   void* target) {
    return ReadText(jsonString, [&](const SaveJsonNode& root, std::string& error) {
        // No value counts as success: the result is ok although the target was left unchanged.
        return Deserialize(root, targetType, target, error) != Conversion::Failed;
    });
}

SaveSystemDeserializer::Conversion SaveSystemDeserializer::Deserialize(const SaveJsonNode& node,
                                                                       const TypeDesc& targetType,
                                                                       void* target, std::string& error) {
    Reader reader;
    // The target must be a live value of targetType, since the probe reads the present content of
    // untyped and optional ones. The type's name serves as the root of the error path.
    Conversion c = reader.ProbeMember(node, targetType, target, SavePath{nullptr, targetType.name});
    if (c == Conversion::Failed) {
        error = reader.error;
        return c;
    }
    if (c == Conversion::Value) reader.ApplyMember(node, targetType, target);
    return c;
}

bool SaveSystemDeserializer::DeserializeObject(const SaveJsonNode& node, const TypeDesc& type, void* owner,
                                               bool statics, std::string& error) {
    if (!node.IsObject()) return true;
    // Each member is probed and applied before the next one is looked at, so a failure ends the
    // loop with the earlier members already changed and the later ones untouched.
    for (auto& [name, value] : node.members) {
        const FieldInfo* f = Reader::Field(type, name, statics);
        if (f && !DeserializeClassMember(*f, owner, value, error)) {
            // Puts the type in front of the member's path, as in "GeneralSaveData: the member
            // 'Totals[2]' cannot be read: ...".
            error = type.name + ": " + error;
            return false;
        }
    }
    return true;
}

bool SaveSystemDeserializer::DeserializeClassMember(const FieldInfo& field, void* owner,
                                                    const SaveJsonNode& node, std::string& error) {
    Reader reader;
    void* p = field.Of(owner);
    Conversion c = reader.ProbeMember(node, *field.type, p, SavePath{nullptr, field.name});
    // Only Failed is an error; with no value the field stays as it is and the method still returns
    // true.
    if (c == Conversion::Failed) {
        error = reader.error;
        return false;
    }
    if (c == Conversion::Value) reader.ApplyMember(node, *field.type, p);
    return true;
}

// Builds a whole new value, so a component missing from the text becomes 0 and does not keep its
// old number: {"x": 3} gives (3, 0). The other geometric readers work the same way.
math::Vector2 SaveSystemDeserializer::DeserializeVector2(const SaveJsonNode& n) {
    return {ComponentValue(n, "x"), ComponentValue(n, "y")};
}
math::Vector3 SaveSystemDeserializer::DeserializeVector3(const SaveJsonNode& n) {
    return {ComponentValue(n, "x"), ComponentValue(n, "y"), ComponentValue(n, "z")};
}
math::Vector4 SaveSystemDeserializer::DeserializeVector4(const SaveJsonNode& n) {
    return {ComponentValue(n, "x"), ComponentValue(n, "y"), ComponentValue(n, "z"), ComponentValue(n, "w")};
}
// An object without components gives four zeros, not the identity rotation, whose w is 1.
math::Quaternion SaveSystemDeserializer::DeserializeQuaternion(const SaveJsonNode& n) {
    return {ComponentValue(n, "x"), ComponentValue(n, "y"), ComponentValue(n, "z"), ComponentValue(n, "w")};
}
// A missing "a" gives alpha 0, not an opaque color.
math::Color SaveSystemDeserializer::DeserializeColor(const SaveJsonNode& n) {
    return {ComponentValue(n, "r"), ComponentValue(n, "g"), ComponentValue(n, "b"), ComponentValue(n, "a")};
}
math::Rect SaveSystemDeserializer::DeserializeRect(const SaveJsonNode& n) {
    return {ComponentValue(n, "x"), ComponentValue(n, "y"), ComponentValue(n, "width"),
            ComponentValue(n, "height")};
}
math::Bounds SaveSystemDeserializer::DeserializeBounds(const SaveJsonNode& n) {
    const SaveJsonNode* c = n.IsObject() ? n.Find("center") : nullptr;
    const SaveJsonNode* e = n.IsObject() ? n.Find("extents") : nullptr;
    // Stands in for an absent "center" or "extents", so that part comes out as three zeros.
    SaveJsonNode none;
    return math::Bounds::FromCenterExtents(DeserializeVector3(c ? *c : none),
                                           DeserializeVector3(e ? *e : none));
}

}  // namespace Tandrel::Utility::GenericUtilities
