#include "engine/json/Templates.h"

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

// The key naming a component's type: "$type" when given (the component's own fields may then hold a
// "type", as an Image's or a Light's do), otherwise "type"; null when neither is a text.
const char* TypeKey(const json& component) {
    for (const char* key : {"$type", "type"})
        if (auto it = component.find(key); it != component.end()) return it->is_string() ? key : nullptr;
    return nullptr;
}

// The transform type a node asks for (a RectTransform among its components), or null.
const TypeDesc* TransformType(const json& node) {
    if (const json* comps = Member(node, "components"); comps && comps->is_array())
        for (const json& c : *comps)
            if (const char* key = c.is_object() ? TypeKey(c) : nullptr)
                if (const TypeDesc* d = TypeRegistry::Find(c[key].get<std::string>()); d && d->isTransform)
                    return d;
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

GameObject* Build(Scene& scene, const json& node, Transform* parent, ReadContext& ctx, const std::string& path) {
    if (!node.is_object()) {
        ctx.location = path;
        ctx.Error("an object node must be a JSON object");
        return nullptr;
    }
    std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "GameObject";
    std::string here = path.empty() ? name : path + "/" + name;
    ctx.location = here;
    std::unique_ptr<Transform> transform;
    const TypeDesc* tt = TransformType(node);
    if (tt && tt->createComponent) transform.reset(static_cast<Transform*>(tt->createComponent().release()));
    GameObject* go = scene.CreateGameObject(name, parent, std::move(transform));
    if (const json* a = Member(node, "active"); a && a->is_boolean()) go->SetActive(a->get<bool>());
    if (const json* l = Member(node, "layer"); l && l->is_number_integer()) go->SetLayer(l->get<int>());
    if (const json* t = Member(node, "tag"); t && t->is_string()) go->SetTag(t->get<std::string>());
    ReadPose(go->transform(), node, ctx);
    if (const json* comps = Member(node, "components")) {
        if (!comps->is_array()) ctx.Error("\"components\" must be an array");
        else
            for (const json& c : *comps) {
                ctx.location = here;
                const char* typeKey = c.is_object() ? TypeKey(c) : nullptr;
                if (!typeKey) {
                    ctx.Error("a component needs a \"type\" (or \"$type\") text");
                    continue;
                }
                std::string typeName = c[typeKey].get<std::string>();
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
                if (auto e = c.find("enabled"); e != c.end() && e->is_boolean()) comp->SetEnabled(e->get<bool>());
                json fields = c;
                fields.erase(typeKey);
                fields.erase("enabled");
                ctx.location = here + " (" + typeName + ")";
                ReadRecord(*d, comp, fields, ctx);
                if (d->isTransform) ReadPose(go->transform(), node, ctx);
            }
    }
    if (const json* kids = Member(node, "children")) {
        if (!kids->is_array()) ctx.Error("\"children\" must be an array");
        else
            for (const json& k : *kids) Build(scene, k, &go->transform(), ctx, here);
    }
    return go;
}

void ResolveRefs(GameObject* root, ReadContext& ctx) {
    for (auto& r : ctx.refs) {
        ctx.location = r.location;
        std::string p = r.path;
        Transform* t = nullptr;
        if (p.empty() || p == ".") t = &root->transform();
        else {
            t = root->transform().Find(p);
            size_t slash = p.find('/');
            if (!t && p.substr(0, slash) == root->Name())
                t = slash == std::string::npos ? &root->transform() : root->transform().Find(p.substr(slash + 1));
        }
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
    ReadContext ctx;
    ctx.file = file;
    bool authoredActive = !(tmpl.is_object() && tmpl.contains("active") && tmpl["active"].is_boolean()) ||
                          tmpl["active"].get<bool>();
    // Build under an inactive holder state: the root stays inactive until every field and
    // reference is set, then the whole tree wakes up in execution order.
    json rootNode = tmpl;
    if (rootNode.is_object()) rootNode["active"] = false;
    GameObject* root = Build(scene, rootNode, parent, ctx, "");
    if (!root) return {nullptr, ctx.errors};
    ResolveRefs(root, ctx);
    root->SetActive(authoredActive);
    return {root, ctx.errors};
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
