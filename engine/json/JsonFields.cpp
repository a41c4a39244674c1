#include "engine/json/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace pw::engine::json {

using core::Kind;
using namespace pw::engine::math;

void ReadContext::Error(const std::string& message) {
    ++errors;
    std::string where = file.empty() ? "" : file + ": ";
    if (!location.empty()) where += location + ": ";
    core::Log::Error(where + message);
}

namespace {

bool Number(const json& v, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return true;
}

bool Floats(const json& v, const char* const* keys, int n, float* out, ReadContext& ctx) {
    if (v.is_array()) {
        if (static_cast<int>(v.size()) != n) {
            ctx.Error("expected " + std::to_string(n) + " numbers, got " + std::to_string(v.size()));
            return false;
        }
        for (int i = 0; i < n; ++i) {
            if (!v[i].is_number()) { ctx.Error("expected a number in " + v.dump()); return false; }
            out[i] = v[i].get<float>();
        }
        return true;
    }
    if (v.is_object()) {
        for (int i = 0; i < n; ++i) {
            auto it = v.find(keys[i]);
            if (it != v.end()) {
                if (!it->is_number()) { ctx.Error(std::string("expected a number for '") + keys[i] + "'"); return false; }
                out[i] = it->get<float>();
            }
        }
        return true;
    }
    ctx.Error("expected an array or object, got " + v.dump());
    return false;
}

bool HexColor(const std::string& s, Color& c) {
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

const char* const kXYZW[] = {"x", "y", "z", "w"};
const char* const kRGBA[] = {"r", "g", "b", "a"};
const char* const kRect[] = {"x", "y", "width", "height"};

template <class I>
bool Integer(const json& v, void* target, ReadContext& ctx) {
    double d;
    if (!Number(v, d) || std::floor(d) != d || d < static_cast<double>(std::numeric_limits<I>::min()) ||
        d > static_cast<double>(std::numeric_limits<I>::max())) {
        ctx.Error("expected a whole number in range, got " + v.dump());
        return false;
    }
    *static_cast<I*>(target) = static_cast<I>(v.is_number_integer() ? v.get<int64_t>() : static_cast<int64_t>(d));
    return true;
}

}  // namespace

bool ReadRecord(const TypeDesc& type, void* target, const json& value, ReadContext& ctx,
                std::initializer_list<std::string_view> skip) {
    if (!value.is_object()) {
        ctx.Error("expected an object for " + type.name + ", got " + value.dump());
        return false;
    }
    // The location grows by the field's name and shrinks back: no string is made per field.
    const size_t outer = ctx.location.size();
    bool ok = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (std::find(skip.begin(), skip.end(), it.key()) != skip.end()) continue;
        if (it.key() == "type" && !type.FindField("type")) continue;  // a type tag, unless it is a field
        const core::FieldInfo* f = type.FindField(it.key());
        ctx.location.resize(outer);
        if (outer > 0) ctx.location += '.';
        ctx.location += it.key();
        if (!f) {
            ctx.Error("unknown field '" + it.key() + "' of " + type.name);
            ok = false;
            continue;
        }
        if (f->isConst) continue;
        ok = ReadValue(*f->type, f->Of(target), it.value(), ctx) && ok;
    }
    ctx.location.resize(outer);
    return ok;
}

int ReadRecordKeepingBadFields(const TypeDesc& type, void* target, const json& value, ReadContext& ctx) {
    if (!value.is_object()) {
        ctx.Error("expected an object for " + type.name + ", got " + value.dump());
        return 1;
    }
    const std::string outer = ctx.location;
    int kept = 0;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it.key() == "type") continue;
        const core::FieldInfo* f = type.FindField(it.key());
        ctx.location = outer.empty() ? it.key() : outer + "." + it.key();
        if (!f) {
            ctx.Error("unknown field '" + it.key() + "' of " + type.name);
            ++kept;
            continue;
        }
        if (f->isConst) continue;
        void* slot = f->Of(target);
        if (f->type->kind == Kind::Record && it.value().is_object()) {
            kept += ReadRecordKeepingBadFields(*f->type, slot, it.value(), ctx);
            continue;
        }
        // A value that fails part way (a list with one bad element) is put back as it was.
        const json before = WriteValue(*f->type, slot);
        ReadContext probe;
        probe.file = ctx.file;
        probe.location = ctx.location;
        if (ReadValue(*f->type, slot, it.value(), probe) && probe.errors == 0) {
            ctx.refs.insert(ctx.refs.end(), probe.refs.begin(), probe.refs.end());
            continue;
        }
        ctx.errors += probe.errors;
        ReadContext quiet;
        quiet.file = ctx.file;
        ReadValue(*f->type, slot, before, quiet);
        ++kept;
    }
    ctx.location = outer;
    return kept;
}

bool ReadValue(const TypeDesc& type, void* target, const json& v, ReadContext& ctx) {
    switch (type.kind) {
        case Kind::Bool:
            if (!v.is_boolean()) { ctx.Error("expected true or false, got " + v.dump()); return false; }
            *static_cast<bool*>(target) = v.get<bool>();
            return true;
        case Kind::Int: return Integer<int32_t>(v, target, ctx);
        case Kind::Byte: return Integer<uint8_t>(v, target, ctx);
        case Kind::Long: return Integer<int64_t>(v, target, ctx);
        case Kind::Float:
        case Kind::Double: {
            double d;
            if (!Number(v, d)) { ctx.Error("expected a number, got " + v.dump()); return false; }
            if (type.kind == Kind::Float) *static_cast<float*>(target) = static_cast<float>(d);
            else *static_cast<double*>(target) = d;
            return true;
        }
        case Kind::String:
            if (!v.is_string()) { ctx.Error("expected a text, got " + v.dump()); return false; }
            *static_cast<std::string*>(target) = v.get<std::string>();
            return true;
        case Kind::Enum: {
            if (v.is_number_integer()) { type.enumSet(target, v.get<int64_t>()); return true; }
            if (v.is_string()) {
                if (auto e = type.EnumValue(v.get<std::string>(), true)) { type.enumSet(target, *e); return true; }
            }
            ctx.Error("'" + v.dump() + "' names no value of " + type.name);
            return false;
        }
        case Kind::Vector2: return Floats(v, kXYZW, 2, &static_cast<Vector2*>(target)->x, ctx);
        case Kind::Vector3: return Floats(v, kXYZW, 3, &static_cast<Vector3*>(target)->x, ctx);
        case Kind::Vector4: return Floats(v, kXYZW, 4, &static_cast<Vector4*>(target)->x, ctx);
        case Kind::Quaternion: {
            auto* q = static_cast<Quaternion*>(target);
            if (v.is_array() && v.size() == 3) {  // Euler degrees
                Vector3 e;
                if (!Floats(v, kXYZW, 3, &e.x, ctx)) return false;
                *q = Quaternion::Euler(e);
                return true;
            }
            return Floats(v, kXYZW, 4, &q->x, ctx);
        }
        case Kind::Color: {
            auto* c = static_cast<Color*>(target);
            if (v.is_string()) {
                if (HexColor(v.get<std::string>(), *c)) return true;
                ctx.Error("expected a colour like \"#FF8800\", got " + v.dump());
                return false;
            }
            if (v.is_array() && v.size() == 3) {
                if (!Floats(v, kRGBA, 3, &c->r, ctx)) return false;
                c->a = 1;
                return true;
            }
            return Floats(v, kRGBA, 4, &c->r, ctx);
        }
        case Kind::Rect: return Floats(v, kRect, 4, &static_cast<Rect*>(target)->x, ctx);
        case Kind::Bounds: {
            auto* b = static_cast<Bounds*>(target);
            if (!v.is_object()) { ctx.Error("expected {\"center\":..,\"extents\":..}"); return false; }
            bool ok = true;
            if (v.contains("center")) ok = Floats(v["center"], kXYZW, 3, &b->center.x, ctx) && ok;
            if (v.contains("extents")) ok = Floats(v["extents"], kXYZW, 3, &b->extents.x, ctx) && ok;
            if (v.contains("size")) {
                Vector3 s;
                ok = Floats(v["size"], kXYZW, 3, &s.x, ctx) && ok;
                b->extents = s * 0.5f;
            }
            return ok;
        }
        case Kind::List: {
            if (!v.is_array()) { ctx.Error("expected an array, got " + v.dump()); return false; }
            type.listResize(target, v.size());
            bool ok = true;
            const size_t outer = ctx.location.size();
            for (size_t i = 0; i < v.size(); ++i) {
                ctx.location.resize(outer);
                ctx.location += '[';
                ctx.location += std::to_string(i);
                ctx.location += ']';
                ok = ReadValue(*type.element, type.listAt(target, i), v[i], ctx) && ok;
            }
            ctx.location.resize(outer);
            return ok;
        }
        case Kind::Map: {
            if (!v.is_object()) { ctx.Error("expected an object, got " + v.dump()); return false; }
            type.mapClear(target);
            bool ok = true;
            for (auto it = v.begin(); it != v.end(); ++it) {
                const TypeDesc& k = *type.key;
                void* slot = nullptr;
                if (k.kind == Kind::String) {
                    std::string key = it.key();
                    slot = type.mapInsert(target, &key);
                } else if (k.kind == Kind::Int) {
                    try {
                        size_t used = 0;
                        int32_t key = std::stoi(it.key(), &used);
                        if (used != it.key().size()) throw std::invalid_argument("trailing");
                        slot = type.mapInsert(target, &key);
                    } catch (const std::exception&) {
                        ctx.Error("map key '" + it.key() + "' is not a whole number");
                        ok = false;
                        continue;
                    }
                } else {
                    ctx.Error("maps keyed by " + k.name + " cannot be read");
                    return false;
                }
                ok = ReadValue(*type.value, slot, it.value(), ctx) && ok;
            }
            return ok;
        }
        case Kind::Optional:
            if (v.is_null()) { type.optReset(target); return true; }
            return ReadValue(*type.element, type.optEmplace(target), v, ctx);
        case Kind::Record: return ReadRecord(type, target, v, ctx);
        case Kind::ObjectRef:
            if (v.is_null()) { type.refReset(target); return true; }
            if (!v.is_string()) { ctx.Error("expected an object path, got " + v.dump()); return false; }
            ctx.refs.push_back({target, &type, v.get<std::string>(), ctx.location});
            return true;
        case Kind::Other: break;
    }
    ctx.Error("fields of type " + type.name + " cannot be read from data");
    return false;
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
            if (const std::string* n = type.EnumName(e)) return *n;
            return e;
        }
        case Kind::Vector2: { auto v = *static_cast<const Vector2*>(s); return json::array({v.x, v.y}); }
        case Kind::Vector3: { auto v = *static_cast<const Vector3*>(s); return json::array({v.x, v.y, v.z}); }
        case Kind::Vector4: { auto v = *static_cast<const Vector4*>(s); return json::array({v.x, v.y, v.z, v.w}); }
        case Kind::Quaternion: { auto q = *static_cast<const Quaternion*>(s); return json::array({q.x, q.y, q.z, q.w}); }
        case Kind::Color: { auto c = *static_cast<const Color*>(s); return json::array({c.r, c.g, c.b, c.a}); }
        case Kind::Rect: { auto r = *static_cast<const Rect*>(s); return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}}; }
        case Kind::Bounds: {
            auto b = *static_cast<const Bounds*>(s);
            return {{"center", {b.center.x, b.center.y, b.center.z}}, {"extents", {b.extents.x, b.extents.y, b.extents.z}}};
        }
        case Kind::List: {
            json a = json::array();
            size_t n = type.listSize(s);
            for (size_t i = 0; i < n; ++i) a.push_back(WriteValue(*type.element, type.listAt(const_cast<void*>(s), i)));
            return a;
        }
        case Kind::Map: {
            json o = json::object();
            type.mapForEach(s, [&](const void* k, const void* v) {
                json kj = WriteValue(*type.key, k);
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
            for (const auto& f : type.fields) o[f.name] = WriteValue(*f.type, f.Of(s));
            return o;
        }
        case Kind::ObjectRef: {
            core::Object* o = type.refGet(s);
            return o ? json(o->Name()) : json(nullptr);
        }
        case Kind::Other: break;
    }
    return nullptr;
}

}  // namespace pw::engine::json
