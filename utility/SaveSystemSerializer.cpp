/*
 * Turns the fields of a described type, or one value, into save text by walking type descriptors.
 * Each public entry point runs a fresh Writer, whose Fields and Object call each other for nested
 * records, while Enumerable, Dictionary and Untyped handle containers. All of them append to one
 * output string and share a count of open containers. The first failure records an error and
 * travels back up as false, and the entry point then returns the error instead of the partial
 * text. The static formatters know nothing of that count, so the Writer checks depth before
 * calling those that emit objects.
 */
#include "utility/SaveSystemSerializer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "utility/SaveJsonReader.h"
#include "utility/SavePath.h"

namespace Tandrel::Utility::GenericUtilities {

using pw::engine::core::FieldInfo;
using pw::engine::core::TypeDesc;
namespace math = pw::engine::math;

namespace {

constexpr int64_t kLongReadLimit = 1'000'000'000'000'000;  // the reader takes longs below 10^15

// Tells whether a value counts as missing, which is possible just for an empty optional or a null
// untyped value. The caller decides what that means: Fields drops the member, while Enumerable and
// Dictionary write null.
bool IsAbsent(SaveKind kind, const TypeDesc& d, const void* p) {
    if (kind == SaveKind::Optional) return !d.optHas(p);
    if (kind == SaveKind::Untyped) return static_cast<const SaveAny*>(p)->is_null();
    return false;
}

// Appends one "name":value pair of a fixed-shape object, with a leading comma unless it is the
// first. The name is not escaped, so it must be a plain literal such as "x".
void Component(std::string& out, const char* name, float v, bool first = false) {
    if (!first) out += ',';
    out += '"';
    out += name;
    out += "\":";
    out += SaveSystemSerializer::FormatFloat(v);
}

// Walks a value, appending its form; stops at the first value that has no readable form.
class Writer {
public:
    // Grows as the walk proceeds and is left cut off in the middle when a write fails, so use it
    // only after Fields or Object returned true.
    std::string out;
    std::string error;

    // Writes the members of one object. With statics set, the save class's static fields are taken
    // and owner may be null; otherwise owner must point at the instance whose fields are read.
    bool Fields(const TypeDesc& type, const void* owner, bool statics, const SavePath& path) {
        if (!Open('{', path)) return false;
        bool first = true;
        for (const FieldInfo& f : type.fields) {
            // Constants are left out in both modes, and the one comparison keeps static and
            // instance fields from mixing.
            if (f.isConst || f.isStatic != statics) continue;
            const void* p = f.Of(owner);
            SaveKind kind = SaveKindOf(*f.type);
            if (IsAbsent(kind, *f.type, p)) continue;
            // The comma is decided after the absent test, so a skipped first member leaves no
            // stray comma: with a absent and b = 1 the result is {"b":1}.
            if (!first) out += ',';
            first = false;
            SaveSystemSerializer::SerializeString(f.name, out);
            out += ':';
            if (!Object(*f.type, p, path.Member(f.name), false)) return false;
        }
        return Close('}');
    }

    // `inCollection`: an element of a sequence or a map value, where the reader refuses what it
    // cannot convert instead of skipping it.
    bool Object(const TypeDesc& d, const void* p, const SavePath& path, bool inCollection) {
        // Each cast below relies on p pointing at the very type that d describes; nothing here can
        // check it.
        SaveKind kind = SaveKindOf(d);
        switch (kind) {
            case SaveKind::Bool:
                SaveSystemSerializer::SerializeBool(*static_cast<const bool*>(p), out);
                return true;
            case SaveKind::Int:
                out += std::to_string(*static_cast<const int32_t*>(p));
                return true;
            case SaveKind::Byte:
                out += std::to_string(*static_cast<const uint8_t*>(p));
                return true;
            case SaveKind::Long: {
                int64_t v = *static_cast<const int64_t*>(p);
                // The limit covers direct elements and map values, also through an optional.
                // 999999999999999 passes, while 10^15 and -10^15 are both refused. A long member
                // of a record inside a list is not held to it, because Fields passes inCollection
                // as false.
                if (inCollection && (v >= kLongReadLimit || v <= -kLongReadLimit))
                    return Fail(path, "a long of 10^15 or more in a sequence or map does not read back");
                out += std::to_string(v);
                return true;
            }
            case SaveKind::Float:
                out += SaveSystemSerializer::FormatFloat(*static_cast<const float*>(p));
                return true;
            case SaveKind::Double:
                out += SaveSystemSerializer::FormatDouble(*static_cast<const double*>(p));
                return true;
            case SaveKind::String:
                SaveSystemSerializer::SerializeString(*static_cast<const std::string*>(p), out);
                return true;
            case SaveKind::Char:
                // A single character is written as a string of length one, so it gets the same
                // escaping as text.
                SaveSystemSerializer::SerializeString(std::string(1, *static_cast<const char*>(p)), out);
                return true;
            case SaveKind::Enum:
                // Enums are stored by number, so renumbering an enum's values changes what
                // existing save text means.
                out += std::to_string(d.enumGet(p));
                return true;
            case SaveKind::Vector2:
                // The math formatters append their braces directly instead of going through Open,
                // so the level they add has to be checked here first.
                if (!Fits(1, path)) return false;
                SaveSystemSerializer::SerializeVector2(*static_cast<const math::Vector2*>(p), out);
                return true;
            case SaveKind::Vector3:
                if (!Fits(1, path)) return false;
                SaveSystemSerializer::SerializeVector3(*static_cast<const math::Vector3*>(p), out);
                return true;
            case SaveKind::Vector4:
                if (!Fits(1, path)) return false;
                SaveSystemSerializer::SerializeVector4(*static_cast<const math::Vector4*>(p), out);
                return true;
            case SaveKind::Quaternion:
                if (!Fits(1, path)) return false;
                SaveSystemSerializer::SerializeQuaternion(*static_cast<const math::Quaternion*>(p), out);
                return true;
            case SaveKind::Color:
                if (!Fits(1, path)) return false;
                SaveSystemSerializer::SerializeColor(*static_cast<const math::Color*>(p), out);
                return true;
            case SaveKind::Rect:
                if (!Fits(1, path)) return false;
                SaveSystemSerializer::SerializeRect(*static_cast<const math::Rect*>(p), out);
                return true;
            case SaveKind::Bounds:
                // Bounds needs two levels: its own object and the center and extents objects
                // inside it.
                if (!Fits(2, path)) return false;
                SaveSystemSerializer::SerializeBounds(*static_cast<const math::Bounds*>(p), out);
                return true;
            case SaveKind::Record:
                return Fields(d, p, false, path);
            case SaveKind::Optional: {
                const void* inner = d.optGet(const_cast<void*>(p));
                // Fields and the containers filter out an empty optional before calling, but a
                // root value given to Serialize arrives unfiltered and becomes null here.
                if (!inner) {
                    out += "null";
                    return true;
                }
                // The optional adds no level of its own: the held value is written in its place
                // and keeps the inCollection rule.
                return Object(*d.element, inner, path, inCollection);
            }
            case SaveKind::List:
                return Enumerable(d, p, path);
            case SaveKind::Map:
                return Dictionary(d, p, path);
            case SaveKind::Untyped:
                return Untyped(*static_cast<const SaveAny*>(p), path, inCollection);
            case SaveKind::Unsupported:
                // Leaves the switch for the failure below, so an unsupported member fails the
                // whole write instead of being dropped silently.
                break;
        }
        return Fail(path, "a value of type '" + d.name + "' has no form in the save text");
    }

private:
    // Raised by Open and lowered by Close. A failed write leaves it raised, which does no harm
    // because the Writer is used for one root value and then discarded.
    int depth_ = 0;  // containers open around the value being written

    // Returns false so that callers can record the error and stop in one return statement.
    bool Fail(const SavePath& path, const std::string& why) {
        error = "the member '" + path.ToString() + "' cannot be written: " + why;
        return false;
    }
    // Whether `levels` more containers stay within what the reader takes.
    bool Fits(int levels, const SavePath& path) {
        // The limit itself is allowed: with depth_ one below kMaxDepth a vector still fits, but a
        // Bounds does not.
        if (depth_ + levels <= SaveJsonReader::kMaxDepth) return true;
        return Fail(path, "it is nested deeper than the " + std::to_string(SaveJsonReader::kMaxDepth) +
                              " levels the reader takes");
    }
    bool Open(char bracket, const SavePath& path) {
        if (!Fits(1, path)) return false;
        ++depth_;
        out += bracket;
        return true;
    }
    bool Close(char bracket) {
        --depth_;
        out += bracket;
        return true;
    }

    // Writes a sequence as an array. Elements go through Object with inCollection set, which turns
    // on the stricter limit for longs.
    bool Enumerable(const TypeDesc& d, const void* p, const SavePath& path) {
        if (!Open('[', path)) return false;
        size_t n = d.listSize(p);
        SaveKind elementKind = SaveKindOf(*d.element);
        for (size_t i = 0; i < n; ++i) {
            if (i) out += ',';
            const void* e = d.listAt(const_cast<void*>(p), i);
            SavePath at = path.Index(i);
            // An absent element must still take its place, or the later ones would move down an
            // index: 1, empty, 3 becomes [1,null,3].
            if (IsAbsent(elementKind, *d.element, e))
                out += "null";
            else if (!Object(*d.element, e, at, true))
                return false;
        }
        return Close(']');
    }

    // Writes a map as an object, in the order mapForEach yields the entries. Integer keys become
    // quoted text, so key 5 is written as "5".
    bool Dictionary(const TypeDesc& d, const void* p, const SavePath& path) {
        SaveKind keyKind = SaveKindOf(*d.key);
        // The key kind matters only when there are entries; an empty map with another key kind is
        // still written as {}.
        if (d.mapSize(p) > 0 && keyKind != SaveKind::Int && keyKind != SaveKind::String)
            return Fail(path,
                        "a map keyed by '" + d.key->name + "' does not read back (keys must be int or text)");
        if (!Open('{', path)) return false;
        bool first = true, ok = true;
        SaveKind valueKind = SaveKindOf(*d.value);
        // The callback has no way to end the iteration, so after a failure ok turns the remaining
        // calls into no-ops and the first error is kept.
        d.mapForEach(p, [&](const void* k, const void* v) {
            if (!ok) return;
            if (!first) out += ',';
            first = false;
            std::string name = keyKind == SaveKind::Int ? std::to_string(*static_cast<const int32_t*>(k))
                                                        : *static_cast<const std::string*>(k);
            SaveSystemSerializer::SerializeString(name, out);
            out += ':';
            if (IsAbsent(valueKind, *d.value, v))
                out += "null";
            else
                ok = Object(*d.value, v, path.Key(name), true);
        });
        if (!ok) return false;
        return Close('}');
    }

    // Writes a value whose kind is known only at run time, recursing through its arrays and
    // objects. Nulls nested inside it are written out, unlike a null untyped member of a record,
    // which Fields omits.
    bool Untyped(const SaveAny& v, const SavePath& path, bool inCollection) {
        switch (v.type()) {
            case SaveAny::value_t::null:
                out += "null";
                return true;
            case SaveAny::value_t::boolean:
                SaveSystemSerializer::SerializeBool(v.get<bool>(), out);
                return true;
            // Each number in the form of the kind it holds: whole numbers exactly, doubles as doubles.
            case SaveAny::value_t::number_integer:
                out += std::to_string(v.get<int64_t>());
                return true;
            // Kept apart from the signed case because values above 2^63 - 1 do not fit int64_t.
            case SaveAny::value_t::number_unsigned:
                out += std::to_string(v.get<uint64_t>());
                return true;
            case SaveAny::value_t::number_float: {
                // A whole double keeps a fraction, so it reads back as a double and not a whole number.
                std::string d = SaveSystemSerializer::FormatDouble(v.get<double>());
                // The letters stand for the forms that need no fraction: an exponent, Infinity and
                // NaN. So 3 becomes 3.0 and -0 becomes -0.0, while 1E+20 is left alone.
                if (d.find_first_of(".EIN") == std::string::npos) d += ".0";
                out += d;
                return true;
            }
            case SaveAny::value_t::string:
                SaveSystemSerializer::SerializeString(v.get_ref<const std::string&>(), out);
                return true;
            case SaveAny::value_t::array: {
                if (!Open('[', path)) return false;
                // Serves both as the comma test and as the index shown in an error path.
                size_t i = 0;
                for (const SaveAny& e : v) {
                    if (i) out += ',';
                    if (!Untyped(e, path.Index(i), true)) return false;
                    ++i;
                }
                return Close(']');
            }
            case SaveAny::value_t::object: {
                if (!Open('{', path)) return false;
                bool first = true;
                for (auto it = v.begin(); it != v.end(); ++it) {
                    if (!first) out += ',';
                    first = false;
                    SaveSystemSerializer::SerializeString(it.key(), out);
                    out += ':';
                    if (!Untyped(it.value(), path.Key(it.key()), true)) return false;
                }
                return Close('}');
            }
            default:
                break;
        }
        (void)inCollection;
        return Fail(path, "an untyped value holding binary data has no form in the save text");
    }
};

}  // namespace

// Static fields need no instance, hence the null owner. The path starts empty, so the type name is
// put in front of the error to show which save class failed.
SaveTextResult SaveSystemSerializer::SerializeType(const TypeDesc& saveClassType) {
    Writer w;
    SaveTextResult r;
    r.ok = w.Fields(saveClassType, nullptr, true, SavePath{});
    if (r.ok)
        r.text = std::move(w.out);
    else
        r.error = saveClassType.name + ": " + w.error;
    return r;
}

// A record starts with an empty path, so errors name its members directly. Any other type has no
// member to name, and its type name becomes the path root.
SaveTextResult SaveSystemSerializer::Serialize(const TypeDesc& type, const void* targetObj) {
    Writer w;
    SaveTextResult r;
    if (SaveKindOf(type) == SaveKind::Record)
        r.ok = w.Fields(type, targetObj, false, SavePath{});
    else
        r.ok = w.Object(type, targetObj, SavePath{nullptr, type.name}, false);
    if (r.ok)
        r.text = std::move(w.out);
    else
        r.error = w.error;
    return r;
}

// The float widens to double exactly, and rounding to 7 digits then hides the binary tail: 0.1f is
// 0.100000001..., written as 0.1.
std::string SaveSystemSerializer::FormatFloat(float value) {
    return FormatGeneral(value, 7);
}
std::string SaveSystemSerializer::FormatDouble(double value) {
    return FormatGeneral(value, 15);
}

// Lets snprintf round in scientific form, then rebuilds the text from the sign, the bare digits
// and the exponent. The 64-byte buffer is ample for the 7 and 15 digits used here.
std::string SaveSystemSerializer::FormatGeneral(double value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // Negative zero compares equal to 0, so signbit is what tells the two apart.
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);  // rounds to `precision` digits
    std::string s(buf);
    bool negative = s[0] == '-';
    size_t ePos = s.find('e');
    // Taken from the rounded text, not from the value, so a carry is counted: 9999999.6 at 7
    // digits prints as 1.000000e+07, giving exponent 7 and the result 1E+07.
    int exponent = std::atoi(s.c_str() + ePos + 1);
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < ePos; ++i)
        if (s[i] != '.') digits += s[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    // Plain notation is used for exponents from -4 up to precision - 1; 0.0001 stays plain and
    // 0.00001 becomes 1E-05.
    if (exponent > -5 && exponent < precision) {
        if (exponent >= 0) {
            size_t intLen = static_cast<size_t>(exponent) + 1;
            // The trimmed zeros may have been part of the integer: 1200 leaves digits "12" with
            // intLen 4, so two zeros are put back.
            if (digits.size() <= intLen) {
                out += digits + std::string(intLen - digits.size(), '0');
            } else {
                // With 12.5 the digits are "125" and intLen is 2, which splits them into "12" and
                // "5".
                out += digits.substr(0, intLen) + "." + digits.substr(intLen);
            }
        } else {
            // For 0.00012 the exponent is -4, so three zeros go between the point and "12".
            out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        }
        return out;
    }
    out += digits.substr(0, 1);
    // A lone digit gets no point, giving 1E-05 and not 1.E-05.
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1);
    }
    char e[16];
    // At least two exponent digits are written and a third when needed, as in E+308.
    std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + e;
}

// Appends the text in quotes, escaping quotes, backslashes and control characters. Other bytes are
// copied unchanged, so UTF-8 sequences pass through and their validity is not checked.
void SaveSystemSerializer::SerializeString(std::string_view text, std::string& out) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += hex[(c >> 4) & 0xF];
                    out += hex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void SaveSystemSerializer::SerializeBool(bool value, std::string& out) {
    out += value ? "true" : "false";
}

void SaveSystemSerializer::SerializeVector2(const math::Vector2& v, std::string& out) {
    out += '{';
    Component(out, "x", v.x, true);
    Component(out, "y", v.y);
    out += '}';
}

void SaveSystemSerializer::SerializeVector3(const math::Vector3& v, std::string& out) {
    out += '{';
    Component(out, "x", v.x, true);
    Component(out, "y", v.y);
    Component(out, "z", v.z);
    out += '}';
}

void SaveSystemSerializer::SerializeVector4(const math::Vector4& v, std::string& out) {
    out += '{';
    Component(out, "x", v.x, true);
    Component(out, "y", v.y);
    Component(out, "z", v.z);
    Component(out, "w", v.w);
    out += '}';
}

void SaveSystemSerializer::SerializeQuaternion(const math::Quaternion& q, std::string& out) {
    out += '{';
    Component(out, "x", q.x, true);
    Component(out, "y", q.y);
    Component(out, "z", q.z);
    Component(out, "w", q.w);
    out += '}';
}

void SaveSystemSerializer::SerializeColor(const math::Color& c, std::string& out) {
    out += '{';
    Component(out, "r", c.r, true);
    Component(out, "g", c.g);
    Component(out, "b", c.b);
    Component(out, "a", c.a);
    out += '}';
}

void SaveSystemSerializer::SerializeRect(const math::Rect& r, std::string& out) {
    out += '{';
    Component(out, "x", r.x, true);
    Component(out, "y", r.y);
    Component(out, "width", r.width);
    Component(out, "height", r.height);
    out += '}';
}

// The nested vectors write their own braces, so this adds only the outer pair and the two names.
void SaveSystemSerializer::SerializeBounds(const math::Bounds& b, std::string& out) {
    out += "{\"center\":";
    SerializeVector3(b.center, out);
    out += ",\"extents\":";
    SerializeVector3(b.extents, out);
    out += '}';
}

}  // namespace Tandrel::Utility::GenericUtilities
