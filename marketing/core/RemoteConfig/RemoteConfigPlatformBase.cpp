/*
 * Converts remote JSON into the static fields of the registered classes, and the fields' current
 * values into a dictionary of defaults. ApplyRemoteValues looks up each field by name, converts
 * the value and writes only after the whole conversion has succeeded, so a bad value leaves its
 * field as it was. Lists can travel as one text joined by the separator character:
 * GetArrayDefaultData writes that form and ParseArrayData reads it.
 */
#include "marketing/core/RemoteConfig/RemoteConfigPlatformBase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "marketing/core/SDKLog.h"

namespace Tandrel::MarketingSDK::Core::RemoteConfig {

namespace core = pw::engine::core;
using core::FieldInfo;
using core::Kind;
using nlohmann::json;

namespace {

// A function-local static is built on first use, so a class can be registered even while other
// units' globals are being initialised.
std::vector<const core::TypeDesc*>& ClassList() {
    static std::vector<const core::TypeDesc*> list;
    return list;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The whole text must be consumed: "12" gives 12, but "12a", "+5", empty text and, for an integer,
// "1.5" give none. For floating-point types "inf" and "nan" do parse, so they are refused
// afterwards.
template <class N>
std::optional<N> ParseNumber(const std::string& text) {
    N value{};
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<N>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// Without a precision to_chars writes the shortest text that reads back as the same value. The
// float overload matters: 0.1f gives "0.1", while its widened double would give
// "0.10000000149011612".
std::string FloatText(double v, bool single) {
    char buf[64];
    auto r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v)) : std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

bool IsScalar(Kind k) {
    return k == Kind::Int || k == Kind::Long || k == Kind::Float || k == Kind::Double || k == Kind::Bool ||
           k == Kind::String;
}

// A remote value as a JSON value of the field's kind; null when it does not convert.
std::optional<json> ConvertScalar(Kind kind, const json& v) {
    switch (kind) {
        case Kind::Int:
        case Kind::Long: {
            // Whole numbers only, and only those a 64-bit integer holds (2^63 and up do not convert).
            constexpr double kLongLimit = 9223372036854775808.0;
            std::optional<int64_t> n;
            // Tested first because is_number_integer() is also true for unsigned numbers, and
            // reading one above INT64_MAX as int64_t would wrap to a negative value.
            if (v.is_number_unsigned()) {
                if (v.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX))
                    n = static_cast<int64_t>(v.get<uint64_t>());
            } else if (v.is_number_integer()) {
                n = v.get<int64_t>();
            } else if (v.is_number_float()) {
                double d = v.get<double>();
                // 3.0 converts to 3 and 3.5 does not. The range is tested before the cast, since
                // casting a double that does not fit is undefined.
                if (std::trunc(d) == d && d >= -kLongLimit && d < kLongLimit) n = static_cast<int64_t>(d);
            } else if (v.is_string()) {
                n = ParseNumber<int64_t>(Trim(v.get<std::string>()));
            }
            if (!n) return std::nullopt;
            // 3000000000 converts for a Long but is refused for an Int instead of wrapping to a
            // negative number.
            if (kind == Kind::Int && (*n < INT32_MIN || *n > INT32_MAX)) return std::nullopt;
            return json(*n);
        }
        case Kind::Float:
        case Kind::Double: {
            std::optional<double> d;
            if (v.is_number()) d = v.get<double>();
            else if (v.is_string()) d = ParseNumber<double>(Trim(v.get<std::string>()));
            if (!d) return std::nullopt;
            // Keeps the later narrowing in WriteScalar within range; 1e39, for example, is refused
            // for a Float but accepted for a Double.
            if (kind == Kind::Float && std::fabs(*d) > std::numeric_limits<float>::max()) return std::nullopt;
            return json(*d);
        }
        case Kind::Bool: {
            if (v.is_boolean()) return v;
            // Only the integers 0 and 1 count as bools; 2 is refused, and so is 1.0, which JSON
            // holds as a float.
            if (v.is_number_integer() && (v.get<int64_t>() == 0 || v.get<int64_t>() == 1)) return json(v.get<int64_t>() == 1);
            if (v.is_string()) {
                std::string s = Lower(Trim(v.get<std::string>()));
                if (s == "1" || s == "true") return json(true);
                if (s == "0" || s == "false") return json(false);
            }
            return std::nullopt;
        }
        case Kind::String:
            if (v.is_string()) return v;
            // The JSON text becomes the value, so 42 gives "42" and true gives "true"; null,
            // arrays and objects are refused.
            if (v.is_number() || v.is_boolean()) return json(v.dump());
            return std::nullopt;
        default: return std::nullopt;
    }
}

// The value must come from ConvertScalar or ConvertPiece for the same kind, and the slot must hold
// that kind: the casts are unchecked, and get throws on a JSON type that does not fit.
void WriteScalar(Kind kind, void* slot, const json& v) {
    switch (kind) {
        case Kind::Int: *static_cast<int32_t*>(slot) = static_cast<int32_t>(v.get<int64_t>()); break;
        case Kind::Long: *static_cast<int64_t*>(slot) = v.get<int64_t>(); break;
        case Kind::Float: *static_cast<float*>(slot) = static_cast<float>(v.get<double>()); break;
        case Kind::Double: *static_cast<double*>(slot) = v.get<double>(); break;
        case Kind::Bool: *static_cast<bool*>(slot) = v.get<bool>(); break;
        case Kind::String: *static_cast<std::string*>(slot) = v.get<std::string>(); break;
        default: break;
    }
}

// One array piece of the element kind: numbers and bools lose all white space first, texts are trimmed.
std::optional<json> ConvertPiece(Kind kind, const std::string& piece) {
    if (kind == Kind::String) return json(Trim(piece));
    std::string compact;
    for (char c : piece)
        if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
    // Stricter than a single Bool value: the piece must be a whole number, and only 1 means true.
    // "0" and "2" give false, while "true" does not convert.
    if (kind == Kind::Bool) {
        auto n = ParseNumber<int64_t>(compact);
        if (!n) return std::nullopt;
        return json(*n == 1);
    }
    return ConvertScalar(kind, json(compact));
}

// Null means the field is not a supported list. Lists of Long or Double are refused too, although
// single values of those kinds convert.
const core::TypeDesc* ArrayElement(const FieldInfo& field) {
    if (!field.type || field.type->kind != Kind::List || !field.type->element) return nullptr;
    Kind k = field.type->element->kind;
    if (k != Kind::Int && k != Kind::Float && k != Kind::Bool && k != Kind::String) return nullptr;
    return field.type->element;
}

}  // namespace

// A class added twice is listed once. The order of registration is kept, as it decides which class
// wins a shared field name.
void RemoteConfigClasses::Add(const core::TypeDesc* type) {
    auto& list = ClassList();
    if (std::find(list.begin(), list.end(), type) == list.end()) list.push_back(type);
}

const std::vector<const core::TypeDesc*>& RemoteConfigClasses::All() { return ClassList(); }

// The pointers refer to entries inside the type descriptions, so they hold only while those field
// lists stay unchanged.
std::vector<const FieldInfo*> RemoteConfigClasses::AllFields() {
    std::vector<const FieldInfo*> out;
    for (const core::TypeDesc* t : ClassList())
        for (const FieldInfo& f : t->fields)
            if (f.isStatic && !f.isConst) out.push_back(&f);
    return out;
}

std::string RemoteConfigPlatformBase::GetArrayDefaultData(const FieldInfo& field) {
    const core::TypeDesc* element = ArrayElement(field);
    if (!element) return "";
    // Registered fields are static, so their address needs no object. The const_cast only
    // satisfies listAt; the elements are just read.
    const void* list = field.address(nullptr);
    size_t n = field.type->listSize(list);
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        const void* e = field.type->listAt(const_cast<void*>(list), i);
        if (i) out += ArraySeperatorChar;
        switch (element->kind) {
            case Kind::Bool: out += *static_cast<const bool*>(e) ? "1" : "0"; break;
            case Kind::Int: out += std::to_string(*static_cast<const int32_t*>(e)); break;
            case Kind::Float: out += FloatText(*static_cast<const float*>(e), true); break;
            case Kind::String: out += Trim(*static_cast<const std::string*>(e)); break;
            default: break;
        }
    }
    return out;
}

std::optional<json> RemoteConfigPlatformBase::ParseArrayData(const FieldInfo& field, const std::string& text,
                                                             std::string* badPiece) {
    const core::TypeDesc* element = ArrayElement(field);
    if (!element) return std::nullopt;
    json out = json::array();
    // Without this test the split below would yield one empty piece, which fails for numbers and
    // gives a text list a single empty entry. A trailing separator does produce such a piece.
    if (text.empty()) return out;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(ArraySeperatorChar, start);
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        auto v = ConvertPiece(element->kind, piece);
        if (!v) {
            if (badPiece) *badPiece = piece;
            return std::nullopt;
        }
        out.push_back(*v);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// Reads what the fields hold now, so it gives the built-in defaults only before remote values are
// applied. Bools become 1 or 0 and lists become joined text, both of which ApplyRemoteValues can
// read back.
nlohmann::ordered_json RemoteConfigPlatformBase::GetDefaultValuesDictionary(const std::vector<const FieldInfo*>& fields) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const FieldInfo* f : fields) {
        if (out.contains(f->name)) {
            SDKLog::Error("Remote config has duplicate field named -> " + f->name, "GetDefaultValuesDictionary");
            continue;
        }
        const void* p = f->address(nullptr);
        switch (f->type->kind) {
            case Kind::List: out[f->name] = GetArrayDefaultData(*f); break;
            case Kind::Bool: out[f->name] = *static_cast<const bool*>(p) ? 1 : 0; break;
            case Kind::String: out[f->name] = *static_cast<const std::string*>(p); break;
            case Kind::Int: out[f->name] = *static_cast<const int32_t*>(p); break;
            case Kind::Long: out[f->name] = *static_cast<const int64_t*>(p); break;
            case Kind::Float: out[f->name] = *static_cast<const float*>(p); break;
            case Kind::Double: out[f->name] = *static_cast<const double*>(p); break;
            default: break;
        }
    }
    return out;
}

// Returns how many fields were written. Remote keys that match no field are passed over without a
// message, and a missing key leaves its field alone.
int RemoteConfigPlatformBase::ApplyRemoteValues(const json& remote) {
    if (!remote.is_object()) {
        SDKLog::Error("Remote config values must be a JSON object; keeping every default.", "ApplyRemoteValues");
        return 0;
    }
    int applied = 0;
    std::set<std::string> seen;
    for (const FieldInfo* f : RemoteConfigClasses::AllFields()) {
        if (!seen.insert(f->name).second) continue;  // a repeated name keeps the first class's field
        auto it = remote.find(f->name);
        if (it == remote.end()) continue;
        const json& v = *it;
        void* slot = f->address(nullptr);
        Kind kind = f->type->kind;
        bool ok = false;
        if (IsScalar(kind)) {
            if (auto c = ConvertScalar(kind, v)) {
                WriteScalar(kind, slot, *c);
                ok = true;
            }
        } else if (const core::TypeDesc* element = ArrayElement(*f)) {
            std::optional<json> items;
            if (v.is_string()) {
                items = ParseArrayData(*f, v.get<std::string>());
            } else if (v.is_array()) {
                items = json::array();
                for (const json& e : v) {
                    // Text elements follow the piece rules and others the scalar rules: for an Int
                    // list [1, "2"] gives 1 and 2, while [1, 2.5] refuses the whole list.
                    auto c = e.is_string() ? ConvertPiece(element->kind, e.get<std::string>()) : ConvertScalar(element->kind, e);
                    if (!c) {
                        items.reset();
                        break;
                    }
                    items->push_back(*c);
                }
            }
            if (items) {
                // The list is resized only once all items have converted, so a bad item cannot
                // leave it half overwritten.
                f->type->listResize(slot, items->size());
                for (size_t i = 0; i < items->size(); ++i) WriteScalar(element->kind, f->type->listAt(slot, i), (*items)[i]);
                ok = true;
            }
        }
        if (ok) {
            ++applied;
        } else {
            SDKLog::Error("Remote config value of key '" + f->name + "' does not convert to the field's kind; keeping its default.",
                          "ApplyRemoteValues");
        }
    }
    return applied;
}

}  // namespace Tandrel::MarketingSDK::Core::RemoteConfig
