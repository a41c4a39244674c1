/*
 * Fills C++ values from JSON and turns them back into JSON, steered at run time by a TypeDesc. The
 * public readers wrap either form of JSON in a node view and hand it to the templates in the
 * unnamed namespace, where Read switches on the type's kind and recurses through lists, maps,
 * optionals and records. Problems are logged and counted in the ReadContext, whose location text
 * follows the descent. Object references are only queued there with the address of their slot, so
 * that memory must stay in place until they are resolved. WriteValue is the mirror of Read, and
 * RecordKeepingBadFields uses it to restore a field that failed.
 */
#include "engine/json/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/json/JsonNode.h"

namespace pw::engine::json {

using core::Kind;
using namespace pw::engine::math;

// Empty parts are left out of the prefix. With file "a.json" and location "waves[2].hp" the line
// reads "a.json: waves[2].hp: " and then the message. The count lets a caller see that something
// failed even when only the log holds the text.
void ReadContext::Error(const std::string& message) {
    ++errors;
    std::string where = file.empty() ? "" : file + ": ";
    if (!location.empty()) where += location + ": ";
    core::Log::Error(where + message);
}

// The path and the current location are copied into one shared string and remembered as offsets,
// because appending may move its characters and the location changes as reading goes on. With 10
// characters stored, path "Player" and location "target", the path starts at 10 and the location
// at 16.
void ReadContext::AddRef(void* slot, const TypeDesc* type, std::string_view path) {
    const size_t pathAt = refTexts.size();
    refTexts.append(path).append(location);
    refs.push_back({slot, type, pathAt, path.size(), pathAt + path.size(), location.size()});
}

// The base has to be taken before the append: the other context's offsets count from the start of
// its own text, which now begins there. With 10 characters already here, its offset 6 becomes 16.
// Only references move over; the error count is left to the caller.
void ReadContext::TakeRefs(const ReadContext& other) {
    const size_t base = refTexts.size();
    refTexts.append(other.refTexts);
    for (PendingRef r : other.refs) {
        r.pathAt += base;
        r.locationAt += base;
        refs.push_back(r);
    }
}

namespace {

// The readers below are written once over a node view: JsonNode for an nlohmann::json tree, Node for
// a Document.

// Values nest no deeper than this in messages: printing is recursive, and a deeper value would
// overflow the stack.
constexpr size_t kMaxShownDepth = 256;

// How deeply `v` nests (a scalar is 0), counted up to just past `limit`, without recursion.
template <class N>
size_t DepthOf(N v, size_t limit) {
    // For [[1]] the outer array is popped at depth 0 and sets 1, the inner one at depth 1 sets 2,
    // and the scalar is skipped, so the result is 2. An empty container still counts as a level.
    size_t deepest = 0;
    std::vector<std::pair<N, size_t>> todo{{v, 0}};
    // Stopping once the limit is passed means the result is exact only up to the limit; beyond it,
    // it says no more than "too deep".
    while (!todo.empty() && deepest <= limit) {
        const auto [n, depth] = todo.back();
        todo.pop_back();
        if (!n.IsArray() && !n.IsObject()) continue;
        deepest = std::max(deepest, depth + 1);
        if (n.IsArray())
            for (size_t i = 0; i < n.size(); ++i) todo.emplace_back(n[i], depth + 1);
        else
            for (const auto& [key, member] : n.members()) todo.emplace_back(member, depth + 1);
    }
    return deepest;
}

// A value as messages show it: its JSON text.
template <class N>
std::string Shown(N v) {
    // The depth must be measured before Dump is called, since Dump is the recursive step being
    // guarded. A value exactly 256 levels deep is still printed.
    if (DepthOf(v, kMaxShownDepth) > kMaxShownDepth)
        return "a value nested more than " + std::to_string(kMaxShownDepth) + " levels deep";
    return v.Dump();
}

// Booleans are refused, and `out` is left untouched on failure.
template <class N>
bool Number(N v, double& out) {
    if (!v.IsNumber()) return false;
    out = v.template Number<double>();
    return true;
}

// Fills n consecutive floats starting at `out`, so the target's members must lie in the order of
// `keys`. An array must have exactly n numbers, while an object may name just some: {"y": 5} read
// over (1, 2, 3) gives (1, 5, 3). A failure part way leaves the earlier floats written.
template <class N>
bool Floats(N v, const char* const* keys, int n, float* out, ReadContext& ctx) {
    if (v.IsArray()) {
        if (static_cast<int>(v.size()) != n) {
            ctx.Error("expected " + std::to_string(n) + " numbers, got " + std::to_string(v.size()));
            return false;
        }
        for (int i = 0; i < n; ++i) {
            const N e = v[static_cast<size_t>(i)];
            if (!e.IsNumber()) { ctx.Error("expected a number in " + Shown(v)); return false; }
            out[i] = e.template Number<float>();
        }
        return true;
    }
    if (v.IsObject()) {
        for (int i = 0; i < n; ++i) {
            if (const N e = v.Find(keys[i])) {
                if (!e.IsNumber()) { ctx.Error(std::string("expected a number for '") + keys[i] + "'"); return false; }
                out[i] = e.template Number<float>();
            }
        }
        return true;
    }
    ctx.Error("expected an array or object, got " + Shown(v));
    return false;
}

// Takes '#' and 6 or 8 hex digits in either case; 8 digits just fill the 32 bits of `v`. "#FF8800"
// accumulates to 0xFF8800, and the length of 9 is what tells Color::Hex that alpha digits are
// present. The colour is assigned only after all digits have passed.
bool HexColor(std::string_view s, Color& c) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    uint32_t v = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        char ch = s[i];
        int d = (ch >= '0' && ch <= '9') ? ch - '0' : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10 : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10 : -1;
        if (d < 0) return false;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    c = Color::Hex(v, s.size() == 9);
    return true;
}

// Each table follows the member order of the structs it is used for; Floats takes the first n
// names, so kXYZW serves two, three and four components.
const char* const kXYZW[] = {"x", "y", "z", "w"};
const char* const kRGBA[] = {"r", "g", "b", "a"};
const char* const kRect[] = {"x", "y", "width", "height"};

// The test runs on the double, so 3.0 passes as a whole number and 3.5 does not. For a byte, 255
// is accepted and 256 is refused, with the target unchanged.
template <class I, class N>
bool Integer(N v, void* target, ReadContext& ctx) {
    double d;
    if (!Number(v, d) || std::floor(d) != d || d < static_cast<double>(std::numeric_limits<I>::min()) ||
        d > static_cast<double>(std::numeric_limits<I>::max())) {
        ctx.Error("expected a whole number in range, got " + Shown(v));
        return false;
    }
    *static_cast<I*>(target) = static_cast<I>(v.IsInteger() ? v.template Number<int64_t>() : static_cast<int64_t>(d));
    return true;
}

// Declared ahead because Record calls Read for its fields and Read calls Record for nested
// records.
template <class N>
bool Read(const TypeDesc& type, void* target, N v, ReadContext& ctx);

// Fields absent from the JSON keep the value they had. A bad or unknown field does not stop the
// loop, so one pass reports the problems of all the members, and the fields that were good stay
// written. Keys in `skip` are passed over without a message, for callers that handle them
// elsewhere.
template <class N>
bool Record(const TypeDesc& type, void* target, N value, ReadContext& ctx,
            std::initializer_list<std::string_view> skip) {
    if (!value.IsObject()) {
        ctx.Error("expected an object for " + type.name + ", got " + Shown(value));
        return false;
    }
    // The location grows by the field's name and shrinks back: no string is made per field.
    const size_t outer = ctx.location.size();
    bool ok = true;
    for (const auto& [key, member] : value.members()) {
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
        if (key == "type" && !type.FindField("type")) continue;  // a type tag, unless it is a field
        const core::FieldInfo* f = type.FindField(key);
        // Cuts off the previous member's name first, which is still there after an unknown field's
        // `continue`. From "waves[2]" the key "hp" gives "waves[2].hp"; at the top level no dot is
        // added.
        ctx.location.resize(outer);
        if (outer > 0) ctx.location += '.';
        ctx.location += key;
        if (!f) {
            ctx.Error("unknown field '" + std::string(key) + "' of " + type.name);
            ok = false;
            continue;
        }
        // Constant fields are known but not assignable, so their values are ignored rather than
        // reported.
        if (f->isConst) continue;
        // Read stands before `&& ok` so that it still runs after an earlier field has failed.
        ok = Read(*f->type, f->Of(target), member, ctx) && ok;
    }
    ctx.location.resize(outer);
    return ok;
}

// Like Record, but a field that cannot be read goes back to its earlier value, and the result
// counts such fields along with unknown ones. It differs from the error count: a list of ints with
// three bad elements logs three errors and counts as one field.
template <class N>
int RecordKeepingBadFields(const TypeDesc& type, void* target, N value, ReadContext& ctx) {
    if (!value.IsObject()) {
        ctx.Error("expected an object for " + type.name + ", got " + Shown(value));
        return 1;
    }
    const std::string outer = ctx.location;
    int kept = 0;
    for (const auto& [key, member] : value.members()) {
        if (key == "type") continue;
        const core::FieldInfo* f = type.FindField(key);
        ctx.location = outer;
        if (!outer.empty()) ctx.location += '.';
        ctx.location += key;
        if (!f) {
            ctx.Error("unknown field '" + std::string(key) + "' of " + type.name);
            ++kept;
            continue;
        }
        if (f->isConst) continue;
        void* slot = f->Of(target);
        // Nested records are entered instead of being tried as a whole, so one bad inner field
        // does not undo its good neighbours.
        if (f->type->kind == Kind::Record && member.IsObject()) {
            kept += RecordKeepingBadFields(*f->type, slot, member, ctx);
            continue;
        }
        // A value that fails part way (a list with one bad element) is put back as it was.
        const json before = WriteValue(*f->type, slot);
        // A separate context holds back the references queued by this field. They are taken over
        // only if the whole field succeeds; otherwise they would point into a value that is about
        // to be replaced.
        ReadContext probe;
        probe.file = ctx.file;
        probe.location = ctx.location;
        if (Read(*f->type, slot, member, probe) && probe.errors == 0) {
            ctx.TakeRefs(probe);
            continue;
        }
        // The probe has already logged its messages, so only its count is carried over.
        ctx.errors += probe.errors;
        // The snapshot goes back through the ordinary reader, which is why WriteValue must produce
        // forms that Read accepts. References queued on the way are dropped with this context.
        ReadContext quiet;
        quiet.file = ctx.file;
        Read(*f->type, slot, JsonNode(&before), quiet);
        ++kept;
    }
    ctx.location = outer;
    return kept;
}

template <class N>
bool Read(const TypeDesc& type, void* target, N v, ReadContext& ctx) {
    switch (type.kind) {
        case Kind::Bool:
            if (!v.IsBoolean()) { ctx.Error("expected true or false, got " + Shown(v)); return false; }
            *static_cast<bool*>(target) = v.Boolean();
            return true;
        case Kind::Int: return Integer<int32_t>(v, target, ctx);
        case Kind::Byte: return Integer<uint8_t>(v, target, ctx);
        case Kind::Long: return Integer<int64_t>(v, target, ctx);
        case Kind::Float:
        case Kind::Double: {
            double d;
            if (!Number(v, d)) { ctx.Error("expected a number, got " + Shown(v)); return false; }
            if (type.kind == Kind::Float) *static_cast<float*>(target) = static_cast<float>(d);
            else *static_cast<double*>(target) = d;
            return true;
        }
        case Kind::String:
            if (!v.IsText()) { ctx.Error("expected a text, got " + Shown(v)); return false; }
            // Copies the characters, as Text() of a Document node is only a view into the
            // document.
            static_cast<std::string*>(target)->assign(v.Text());
            return true;
        case Kind::Enum: {
            // A number is stored without checking that it names a value, which matches
            // WriteValue's fallback for unnamed values.
            if (v.IsInteger()) { type.enumSet(target, v.template Number<int64_t>()); return true; }
            if (v.IsText()) {
                if (auto e = type.EnumValue(std::string(v.Text()), true)) { type.enumSet(target, *e); return true; }
            }
            ctx.Error("'" + Shown(v) + "' names no value of " + type.name);
            return false;
        }
        case Kind::Vector2: return Floats(v, kXYZW, 2, &static_cast<Vector2*>(target)->x, ctx);
        case Kind::Vector3: return Floats(v, kXYZW, 3, &static_cast<Vector3*>(target)->x, ctx);
        case Kind::Vector4: return Floats(v, kXYZW, 4, &static_cast<Vector4*>(target)->x, ctx);
        case Kind::Quaternion: {
            auto* q = static_cast<Quaternion*>(target);
            // The array's length picks the meaning: three numbers are Euler angles, four are the
            // raw x, y, z, w. The angles go to a local first, so a failure leaves the quaternion
            // unchanged.
            if (v.IsArray() && v.size() == 3) {  // Euler degrees
                Vector3 e;
                if (!Floats(v, kXYZW, 3, &e.x, ctx)) return false;
                *q = Quaternion::Euler(e);
                return true;
            }
            return Floats(v, kXYZW, 4, &q->x, ctx);
        }
        case Kind::Color: {
            auto* c = static_cast<Color*>(target);
            if (v.IsText()) {
                if (HexColor(v.Text(), *c)) return true;
                ctx.Error("expected a colour like \"#FF8800\", got " + Shown(v));
                return false;
            }
            // Three numbers mean an opaque colour, so alpha is set to 1. The object form instead
            // keeps the present alpha when "a" is missing.
            if (v.IsArray() && v.size() == 3) {
                if (!Floats(v, kRGBA, 3, &c->r, ctx)) return false;
                c->a = 1;
                return true;
            }
            return Floats(v, kRGBA, 4, &c->r, ctx);
        }
        case Kind::Rect: return Floats(v, kRect, 4, &static_cast<Rect*>(target)->x, ctx);
        case Kind::Bounds: {
            auto* b = static_cast<Bounds*>(target);
            if (!v.IsObject()) { ctx.Error("expected {\"center\":..,\"extents\":..}"); return false; }
            bool ok = true;
            if (const N c = v.Find("center")) ok = Floats(c, kXYZW, 3, &b->center.x, ctx) && ok;
            if (const N e = v.Find("extents")) ok = Floats(e, kXYZW, 3, &b->extents.x, ctx) && ok;
            // "size" is the full extent, so (2, 4, 6) gives extents (1, 2, 3). It is handled after
            // "extents" and wins when both are given.
            if (const N size = v.Find("size")) {
                Vector3 s;
                ok = Floats(size, kXYZW, 3, &s.x, ctx) && ok;
                b->extents = s * 0.5f;
            }
            return ok;
        }
        case Kind::List: {
            if (!v.IsArray()) { ctx.Error("expected an array, got " + Shown(v)); return false; }
            // The list gets its full size before any element is read, because reference elements
            // record the address of their slot, and growing the list later could move them.
            type.listResize(target, v.size());
            bool ok = true;
            const size_t outer = ctx.location.size();
            for (size_t i = 0; i < v.size(); ++i) {
                ctx.location.resize(outer);
                ctx.location += '[';
                ctx.location += std::to_string(i);
                ctx.location += ']';
                ok = Read(*type.element, type.listAt(target, i), v[i], ctx) && ok;
            }
            ctx.location.resize(outer);
            return ok;
        }
        case Kind::Map: {
            if (!v.IsObject()) { ctx.Error("expected an object, got " + Shown(v)); return false; }
            // The JSON replaces the map's contents rather than merging into them.
            type.mapClear(target);
            bool ok = true;
            for (const auto& [name, member] : v.members()) {
                const TypeDesc& k = *type.key;
                void* slot = nullptr;
                if (k.kind == Kind::String) {
                    std::string key(name);
                    slot = type.mapInsert(target, &key);
                } else if (k.kind == Kind::Int) {
                    try {
                        const std::string text(name);
                        size_t used = 0;
                        int32_t key = std::stoi(text, &used);
                        // std::stoi stops at the first character that is no digit: "12ab" gives 12
                        // with `used` at 2 of 4. The throw sends such a key to the same handler as
                        // text without digits or a number out of range, and the loop goes on to
                        // the next member.
                        if (used != text.size()) throw std::invalid_argument("trailing");
                        slot = type.mapInsert(target, &key);
                    } catch (const std::exception&) {
                        ctx.Error("map key '" + std::string(name) + "' is not a whole number");
                        ok = false;
                        continue;
                    }
                } else {
                    ctx.Error("maps keyed by " + k.name + " cannot be read");
                    // Gives up at once, since all keys of the map share the type that cannot be
                    // read.
                    return false;
                }
                ok = Read(*type.value, slot, member, ctx) && ok;
            }
            return ok;
        }
        case Kind::Optional:
            if (v.IsNull()) { type.optReset(target); return true; }
            // The optional must hold a value before reading, as Read needs an existing slot to
            // fill.
            return Read(*type.element, type.optEmplace(target), v, ctx);
        case Kind::Record: return Record(type, target, v, ctx, {});
        case Kind::ObjectRef:
            if (v.IsNull()) { type.refReset(target); return true; }
            if (!v.IsText()) { ctx.Error("expected an object path, got " + Shown(v)); return false; }
            // The slot keeps its old value for now; only null takes effect immediately.
            ctx.AddRef(target, &type, v.Text());
            return true;
        case Kind::Other: break;
    }
    ctx.Error("fields of type " + type.name + " cannot be read from data");
    return false;
}

}  // namespace

// The view refers to `value` only during the call; reference paths are copied by AddRef, so the
// tree may be freed afterwards.
bool ReadValue(const TypeDesc& type, void* target, const json& value, ReadContext& ctx) {
    return Read(type, target, JsonNode(&value), ctx);
}

bool ReadValue(const TypeDesc& type, void* target, Node value, ReadContext& ctx) {
    return Read(type, target, value, ctx);
}

bool ReadRecord(const TypeDesc& type, void* target, const json& value, ReadContext& ctx,
                std::initializer_list<std::string_view> skip) {
    return Record(type, target, JsonNode(&value), ctx, skip);
}

bool ReadRecord(const TypeDesc& type, void* target, Node value, ReadContext& ctx,
                std::initializer_list<std::string_view> skip) {
    return Record(type, target, value, ctx, skip);
}

// Returns how many fields were kept at their old value or unknown, so 0 means that all were read.
int ReadRecordKeepingBadFields(const TypeDesc& type, void* target, const json& value, ReadContext& ctx) {
    return RecordKeepingBadFields(type, target, JsonNode(&value), ctx);
}

int ReadRecordKeepingBadFields(const TypeDesc& type, void* target, Node value, ReadContext& ctx) {
    return RecordKeepingBadFields(type, target, value, ctx);
}

json WriteValue(const TypeDesc& type, const void* s) {
    switch (type.kind) {
        case Kind::Bool: return *static_cast<const bool*>(s);
        case Kind::Int: return *static_cast<const int32_t*>(s);
        case Kind::Byte: return *static_cast<const uint8_t*>(s);
        case Kind::Long: return *static_cast<const int64_t*>(s);
        case Kind::Float: return *static_cast<const float*>(s);
        case Kind::Double: return *static_cast<const double*>(s);
        case Kind::String: return *static_cast<const std::string*>(s);
        case Kind::Enum: {
            int64_t e = type.enumGet(s);
            // Values without a name are written as their number, which Read accepts too.
            if (const std::string* n = type.EnumName(e)) return *n;
            return e;
        }
        case Kind::Vector2: { auto v = *static_cast<const Vector2*>(s); return json::array({v.x, v.y}); }
        case Kind::Vector3: { auto v = *static_cast<const Vector3*>(s); return json::array({v.x, v.y, v.z}); }
        case Kind::Vector4: { auto v = *static_cast<const Vector4*>(s); return json::array({v.x, v.y, v.z, v.w}); }
        case Kind::Quaternion: { auto q = *static_cast<const Quaternion*>(s); return json::array({q.x, q.y, q.z, q.w}); }
        case Kind::Color: { auto c = *static_cast<const Color*>(s); return json::array({c.r, c.g, c.b, c.a}); }
        // nlohmann turns a braced list into an object when each entry is a pair that starts with a
        // string, as here; the inner lists of three floats in Bounds become arrays.
        case Kind::Rect: { auto r = *static_cast<const Rect*>(s); return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}}; }
        case Kind::Bounds: {
            auto b = *static_cast<const Bounds*>(s);
            return {{"center", {b.center.x, b.center.y, b.center.z}}, {"extents", {b.extents.x, b.extents.y, b.extents.z}}};
        }
        case Kind::List: {
            // Starting from an explicit array keeps an empty list as [] instead of null, which
            // Read would refuse. Maps and records start from an explicit object for the same
            // reason.
            json a = json::array();
            size_t n = type.listSize(s);
            for (size_t i = 0; i < n; ++i) a.push_back(WriteValue(*type.element, type.listAt(const_cast<void*>(s), i)));
            return a;
        }
        case Kind::Map: {
            json o = json::object();
            type.mapForEach(s, [&](const void* k, const void* v) {
                json kj = WriteValue(*type.key, k);
                // JSON keys must be text, so other keys use their printed form: the int 7 becomes
                // "7", which the map reader parses back.
                o[kj.is_string() ? kj.get<std::string>() : kj.dump()] = WriteValue(*type.value, v);
            });
            return o;
        }
        case Kind::Optional: {
            void* inner = type.optGet(const_cast<void*>(s));
            return inner ? WriteValue(*type.element, inner) : json(nullptr);
        }
        case Kind::Record: {
            json o = json::object();
            // Constant fields are written as well, though the readers skip them.
            for (const auto& f : type.fields) o[f.name] = WriteValue(*f.type, f.Of(s));
            return o;
        }
        case Kind::ObjectRef: {
            core::Object* o = type.refGet(s);
            // An empty reference becomes null, which Read turns back into a reset.
            return o ? json(o->Name()) : json(nullptr);
        }
        case Kind::Other: break;
    }
    // Kinds with no JSON form come out as null, without an error.
    return nullptr;
}

}  // namespace pw::engine::json
