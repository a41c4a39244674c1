#include "engine/json/Templates.h"

#include <unordered_map>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "engine/json/JsonFields.h"

namespace pw::engine::json {

using namespace pw::engine::core;

namespace {

const json* Member(const json& node, const char* key) {
    auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
}

// A component's type tag: the key naming it, "$type" when given (the component's own fields may then
// hold a "type", as an Image's or a Light's do), otherwise "type", and the name it gives; both null
// when neither is a text.
struct TypeTag {
    const char* key = nullptr;
    const std::string* name = nullptr;
};
TypeTag TypeOf(const json& component) {
    if (!component.is_object()) return {};
    for (const char* key : {"$type", "type"})
        if (auto it = component.find(key); it != component.end())
            return it->is_string() ? TypeTag{key, &it->get_ref<const std::string&>()} : TypeTag{};
    return {};
}

// A node's "name" when it is a text, otherwise "GameObject".
const std::string& NameOf(const json& node) {
    static const std::string fallback = "GameObject";
    if (node.is_object())
        if (auto it = node.find("name"); it != node.end() && it->is_string())
            return it->get_ref<const std::string&>();
    return fallback;
}

// `path` + "/" + `name`, or `name` alone below an empty path.
std::string Joined(const std::string& path, const std::string& name) {
    std::string out;
    out.reserve(path.size() + 1 + name.size());
    if (!path.empty()) out.append(path).push_back('/');
    out.append(name);
    return out;
}

// The transform type a node asks for (a RectTransform among its components), or null.
const TypeDesc* TransformType(const json& node) {
    if (const json* comps = Member(node, "components"); comps && comps->is_array())
        for (const json& c : *comps)
            if (const TypeTag tag = TypeOf(c); tag.name)
                if (const TypeDesc* d = TypeRegistry::Find(*tag.name); d && d->isTransform) return d;
    return nullptr;
}

void ReadPose(Transform& t, const json& node, ReadContext& ctx) {
    Vector3 pos = t.localPosition(), euler{}, scale = t.localScale();
    if (const json* p = Member(node, "position")) ReadInto(pos, *p, ctx);
    if (const json* r = Member(node, "rotation")) ReadInto(euler, *r, ctx);
    if (const json* s = Member(node, "scale")) {
        if (s->is_number()) scale = Vector3::one() * s->get<float>();
        else ReadInto(scale, *s, ctx);
    }
    t.SetLocalPosition(pos);
    t.SetLocalRotation(Quaternion::Euler(euler));
    t.SetLocalScale(scale);
}

// What one instantiation builds up: the objects by their path below the template's root ("" is the
// root, "Car/Body" a grandchild; the first of equal siblings wins, as Transform::Find would).
struct BuildState {
    ReadContext ctx;
    std::unordered_map<std::string, Transform*> byPath;
};

// `path` names the node in messages (the root's name first); `below` is its path under the root.
// A node is in the path map when Transform::Find would reach it: its parent is, and no earlier
// sibling has its name.
GameObject* Build(Scene& scene, const json& node, Transform* parent, BuildState& state,
                  const std::string& path, const std::string& below, bool reachable, bool forceInactive) {
    ReadContext& ctx = state.ctx;
    if (!node.is_object()) {
        ctx.location = path;
        ctx.Error("an object node must be a JSON object");
        return nullptr;
    }
    const std::string& name = NameOf(node);
    const std::string here = Joined(path, name);
    ctx.location = here;
    std::unique_ptr<Transform> transform;
    const TypeDesc* tt = TransformType(node);
    if (tt && tt->createComponent) transform.reset(static_cast<Transform*>(tt->createComponent().release()));
    GameObject* go = scene.CreateGameObject(name, parent, std::move(transform));
    reachable = reachable && state.byPath.emplace(below, &go->transform()).second;
    if (forceInactive)
        go->SetActive(false);
    else if (const json* a = Member(node, "active"); a && a->is_boolean())
        go->SetActive(a->get<bool>());
    if (const json* l = Member(node, "layer"); l && l->is_number_integer()) go->SetLayer(l->get<int>());
    if (const json* t = Member(node, "tag"); t && t->is_string()) go->SetTag(t->get<std::string>());
    ReadPose(go->transform(), node, ctx);
    if (const json* comps = Member(node, "components")) {
        if (!comps->is_array()) ctx.Error("\"components\" must be an array");
        else
            for (const json& c : *comps) {
                ctx.location = here;
                const TypeTag tag = TypeOf(c);
                if (!tag.name) {
                    ctx.Error("a component needs a \"type\" (or \"$type\") text");
                    continue;
                }
                const std::string& typeName = *tag.name;
                const TypeDesc* d = TypeRegistry::Find(typeName);
                if (!d || !d->isComponent) {
                    ctx.Error("unknown component type '" + typeName + "'");
                    continue;
                }
                Component* comp = nullptr;
                if (d->isTransform) {
                    comp = &go->transform();
                } else if (!d->createComponent) {
                    ctx.Error("component type '" + typeName + "' cannot be created (abstract)");
                    continue;
                } else {
                    comp = go->AddComponent(d->createComponent());
                }
                if (!comp) continue;
                if (auto e = c.find("enabled"); e != c.end() && e->is_boolean())
                    comp->SetEnabled(e->get<bool>());
                ctx.location.assign(here).append(" (").append(typeName).append(")");
                ReadRecord(*d, comp, c, ctx, {tag.key, "enabled"});
                if (d->isTransform) ReadPose(go->transform(), node, ctx);
            }
    }
    if (const json* kids = Member(node, "children")) {
        if (!kids->is_array()) ctx.Error("\"children\" must be an array");
        else
            for (const json& k : *kids)
                Build(scene, k, &go->transform(), state, here, Joined(below, NameOf(k)), reachable, false);
    }
    return go;
}

// A reference path from the template's root: "" or "." is the root; a path may also start with the
// root's own name. Objects the template built are found through the path map; anything else (an
// object a component made while loading) through the tree.
Transform* FindRef(GameObject* root, const BuildState& state, const std::string& p) {
    if (p.empty() || p == ".") return &root->transform();
    if (auto it = state.byPath.find(p); it != state.byPath.end()) return it->second;
    if (Transform* t = root->transform().Find(p)) return t;
    const size_t slash = p.find('/');
    if (p.compare(0, slash, root->Name()) != 0) return nullptr;
    if (slash == std::string::npos) return &root->transform();
    const std::string rest = p.substr(slash + 1);
    if (auto it = state.byPath.find(rest); it != state.byPath.end()) return it->second;
    return root->transform().Find(rest);
}

void ResolveRefs(GameObject* root, BuildState& state) {
    ReadContext& ctx = state.ctx;
    for (auto& r : ctx.refs) {
        ctx.location = r.location;
        Transform* t = FindRef(root, state, r.path);
        if (!t) {
            ctx.Error("broken path '" + r.path + "'");
            continue;
        }
        if (!r.type->refAssign(r.slot, &t->gameObject()))
            ctx.Error("'" + r.path + "' has no component the field needs");
    }
    ctx.refs.clear();
}

}  // namespace

InstantiateResult Templates::Instantiate(Scene& scene, const json& tmpl, const std::string& file, Transform* parent) {
    BuildState state;
    state.ctx.file = file;
    bool authoredActive = !(tmpl.is_object() && tmpl.contains("active") && tmpl["active"].is_boolean()) ||
                          tmpl["active"].get<bool>();
    // The root stays inactive until every field and reference is set, then the whole tree wakes up
    // in execution order.
    GameObject* root = Build(scene, tmpl, parent, state, "", "", true, true);
    if (!root) return {nullptr, state.ctx.errors};
    ResolveRefs(root, state);
    root->SetActive(authoredActive);
    return {root, state.ctx.errors};
}

InstantiateResult Templates::Instantiate(Scene& scene, const std::string& path, Transform* parent) {
    auto j = Assets::LoadJson(path);
    if (!j) return {};
    return Instantiate(scene, *j, path + ".json", parent);
}

bool LoadDataAsset(const std::string& path, const TypeDesc& type, void* target) {
    auto j = Assets::LoadJson(path);
    if (!j) return false;
    ReadContext ctx;
    ctx.file = path + ".json";
    bool ok = ReadRecord(type, target, *j, ctx);
    if (!ctx.refs.empty()) {
        ctx.Error("data assets cannot point at scene objects");
        ok = false;
    }
    return ok && ctx.errors == 0;
}

}  // namespace pw::engine::json
