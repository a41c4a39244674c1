#include "engine/json/Templates.h"

#include <unordered_map>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "engine/json/JsonFields.h"
#include "engine/json/JsonNode.h"

namespace pw::engine::json {

using namespace pw::engine::core;

namespace {

// The builder is written once over a node view: JsonNode for an nlohmann::json tree, Node for a
// Document.

// What the field readers take: the tree itself, or the document's node.
const json& Readable(JsonNode n) {
    return n.tree();
}
Node Readable(Node n) {
    return n;
}

// A component's type tag: the key naming it, "$type" when given (the component's own fields may then
// hold a "type", as an Image's or a Light's do), otherwise "type", and the name it gives; the key
// null when neither is a text.
struct TypeTag {
    const char* key = nullptr;
    std::string_view name;
};
template <class N>
TypeTag TypeOf(N component) {
    if (!component.IsObject()) return {};
    for (const char* key : {"$type", "type"})
        if (const N t = component.Find(key)) return t.IsText() ? TypeTag{key, t.Text()} : TypeTag{};
    return {};
}

// A node's "name" when it is a text, otherwise "GameObject".
template <class N>
std::string_view NameOf(N node) {
    if (const N n = node.Find("name"); n.IsText()) return n.Text();
    return "GameObject";
}

// `path` + "/" + `name`, or `name` alone below an empty path.
std::string Joined(const std::string& path, std::string_view name) {
    std::string out;
    out.reserve(path.size() + 1 + name.size());
    if (!path.empty()) out.append(path).push_back('/');
    out.append(name);
    return out;
}

// The transform type a node asks for (a RectTransform among its components), or null.
template <class N>
const TypeDesc* TransformType(N node) {
    if (const N comps = node.Find("components"); comps.IsArray())
        for (size_t i = 0; i < comps.size(); ++i)
            if (const TypeTag tag = TypeOf(comps[i]); tag.key)
                if (const TypeDesc* d = TypeRegistry::Find(tag.name); d && d->isTransform) return d;
    return nullptr;
}

template <class N>
void ReadPose(Transform& t, N node, ReadContext& ctx) {
    Vector3 pos = t.localPosition(), euler{}, scale = t.localScale();
    if (const N p = node.Find("position")) ReadInto(pos, Readable(p), ctx);
    if (const N r = node.Find("rotation")) ReadInto(euler, Readable(r), ctx);
    if (const N s = node.Find("scale")) {
        if (s.IsNumber()) scale = Vector3::one() * s.template Number<float>();
        else ReadInto(scale, Readable(s), ctx);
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
template <class N>
GameObject* Build(Scene& scene, N node, Transform* parent, BuildState& state, const std::string& path,
                  const std::string& below, bool reachable, bool forceInactive) {
    ReadContext& ctx = state.ctx;
    if (!node.IsObject()) {
        ctx.location = path;
        ctx.Error("an object node must be a JSON object");
        return nullptr;
    }
    const std::string name(NameOf(node));
    const std::string here = Joined(path, name);
    ctx.location = here;
    std::unique_ptr<Transform> transform;
    const TypeDesc* tt = TransformType(node);
    if (tt && tt->createComponent) transform.reset(static_cast<Transform*>(tt->createComponent().release()));
    GameObject* go = scene.CreateGameObject(name, parent, std::move(transform));
    reachable = reachable && state.byPath.emplace(below, &go->transform()).second;
    if (forceInactive)
        go->SetActive(false);
    else if (const N a = node.Find("active"); a.IsBoolean())
        go->SetActive(a.Boolean());
    if (const N l = node.Find("layer"); l.IsInteger()) go->SetLayer(l.template Number<int>());
    if (const N t = node.Find("tag"); t.IsText()) go->SetTag(std::string(t.Text()));
    ReadPose(go->transform(), node, ctx);
    if (const N comps = node.Find("components")) {
        if (!comps.IsArray()) ctx.Error("\"components\" must be an array");
        else
            for (size_t i = 0; i < comps.size(); ++i) {
                const N c = comps[i];
                ctx.location = here;
                const TypeTag tag = TypeOf(c);
                if (!tag.key) {
                    ctx.Error("a component needs a \"type\" (or \"$type\") text");
                    continue;
                }
                const TypeDesc* d = TypeRegistry::Find(tag.name);
                if (!d || !d->isComponent) {
                    ctx.Error("unknown component type '" + std::string(tag.name) + "'");
                    continue;
                }
                Component* comp = nullptr;
                if (d->isTransform) {
                    comp = &go->transform();
                } else if (!d->createComponent) {
                    ctx.Error("component type '" + std::string(tag.name) + "' cannot be created (abstract)");
                    continue;
                } else {
                    comp = go->AddComponent(d->createComponent());
                }
                if (!comp) continue;
                if (const N e = c.Find("enabled"); e.IsBoolean()) comp->SetEnabled(e.Boolean());
                ctx.location.assign(here).append(" (").append(tag.name).append(")");
                ReadRecord(*d, comp, Readable(c), ctx, {tag.key, "enabled"});
                if (d->isTransform) ReadPose(go->transform(), node, ctx);
            }
    }
    if (const N kids = node.Find("children")) {
        if (!kids.IsArray()) ctx.Error("\"children\" must be an array");
        else
            for (size_t i = 0; i < kids.size(); ++i) {
                const N k = kids[i];
                Build(scene, k, &go->transform(), state, here, Joined(below, NameOf(k)), reachable, false);
            }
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

template <class N>
InstantiateResult InstantiateNode(Scene& scene, N tmpl, const std::string& file, Transform* parent) {
    BuildState state;
    state.ctx.file = file;
    const N active = tmpl.Find("active");
    const bool authoredActive = !active.IsBoolean() || active.Boolean();
    // The root stays inactive until every field and reference is set, then the whole tree wakes up
    // in execution order.
    GameObject* root = Build(scene, tmpl, parent, state, "", "", true, true);
    if (!root) return {nullptr, state.ctx.errors};
    ResolveRefs(root, state);
    root->SetActive(authoredActive);
    return {root, state.ctx.errors};
}

}  // namespace

InstantiateResult Templates::Instantiate(Scene& scene, const json& tmpl, const std::string& file, Transform* parent) {
    return InstantiateNode(scene, JsonNode(&tmpl), file, parent);
}

InstantiateResult Templates::Instantiate(Scene& scene, const Document& tmpl, const std::string& file,
                                         Transform* parent) {
    return InstantiateNode(scene, tmpl.root(), file, parent);
}

InstantiateResult Templates::InstantiateText(Scene& scene, std::string_view text, const std::string& file,
                                             Transform* parent) {
    std::string error;
    std::optional<Document> doc = Document::Parse(text, error);
    if (!doc) {
        Log::Error(file + ": not valid JSON (" + error + ")");
        return {nullptr, 1};
    }
    return Instantiate(scene, *doc, file, parent);
}

InstantiateResult Templates::Instantiate(Scene& scene, const std::string& path, Transform* parent) {
    std::optional<std::string> text = Assets::LoadText(path, ".json");
    if (!text) return {};
    return InstantiateText(scene, *text, path + ".json", parent);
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
