#include "engine/json/Templates.h"

#include <algorithm>
#include <memory>
#include <string_view>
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

// The members of a node that the builder reads, found in one pass over its members.
template <class N>
struct NodeParts {
    N name, active, layer, tag, position, rotation, scale, components, children;
};

template <class N>
NodeParts<N> PartsOf(N node) {
    NodeParts<N> p;
    for (const auto& [key, value] : node.members()) {
        N* part = key == "name"         ? &p.name
                  : key == "active"     ? &p.active
                  : key == "layer"      ? &p.layer
                  : key == "tag"        ? &p.tag
                  : key == "position"   ? &p.position
                  : key == "rotation"   ? &p.rotation
                  : key == "scale"      ? &p.scale
                  : key == "components" ? &p.components
                  : key == "children"   ? &p.children
                                        : nullptr;
        if (part) *part = value;
    }
    return p;
}

// A node's "name" when it is a text, otherwise "GameObject".
template <class N>
std::string_view NameOf(const NodeParts<N>& node) {
    return node.name.IsText() ? node.name.Text() : "GameObject";
}

// Appends "/" + `name` to `path`, or `name` alone to an empty path; returns the length it had.
size_t Descend(std::string& path, std::string_view name) {
    const size_t before = path.size();
    if (!path.empty()) path.push_back('/');
    path.append(name);
    return before;
}

// The transform type a node asks for (a RectTransform among its components), or null.
template <class N>
const TypeDesc* TransformType(const NodeParts<N>& node) {
    if (const N comps = node.components; comps.IsArray())
        for (size_t i = 0; i < comps.size(); ++i)
            if (const TypeTag tag = TypeOf(comps[i]); tag.key)
                if (const TypeDesc* d = TypeRegistry::Find(tag.name); d && d->isTransform) return d;
    return nullptr;
}

template <class N>
void ReadPose(Transform& t, const NodeParts<N>& node, ReadContext& ctx) {
    Vector3 pos = t.localPosition(), euler{}, scale = t.localScale();
    if (node.position) ReadInto(pos, Readable(node.position), ctx);
    if (node.rotation) ReadInto(euler, Readable(node.rotation), ctx);
    if (const N s = node.scale) {
        if (s.IsNumber()) scale = Vector3::one() * s.template Number<float>();
        else ReadInto(scale, Readable(s), ctx);
    }
    t.SetLocalPosition(pos);
    t.SetLocalRotation(Quaternion::Euler(euler));
    t.SetLocalScale(scale);
}

// Texts kept as long as one instantiation: the keys of its path map. Blocks never move, so views of
// them stay valid.
class PathTexts {
public:
    std::string_view Add(std::string_view text) {
        if (blocks_.empty() || left_ < text.size()) {
            const size_t size = std::max(kBlock, text.size());
            blocks_.push_back(std::make_unique<char[]>(size));
            next_ = blocks_.back().get();
            left_ = size;
        }
        std::copy(text.begin(), text.end(), next_);
        const std::string_view kept(next_, text.size());
        next_ += text.size();
        left_ -= text.size();
        return kept;
    }

private:
    static constexpr size_t kBlock = 16 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    size_t left_ = 0;
};

// A path of the map: the object at it, null while no object is built there yet, and the first of the
// references waiting for that object (an index into the pending references, -1 for none).
struct PathEntry {
    Transform* object = nullptr;
    int waiting = -1;
};

// What one instantiation builds up: the objects by their path below the template's root ("" is the
// root, "Car/Body" a grandchild; the first of equal siblings wins, as Transform::Find would), and the
// node being built: its path in messages (the root's name first) and below the root. A reference is
// assigned as soon as the object at its path has its components, while both are fresh in memory;
// `resolved` marks those, `nextWaiting` chains the ones that wait for the same path.
struct BuildState {
    ReadContext ctx;
    PathTexts paths;
    std::unordered_map<std::string_view, PathEntry> byPath;
    std::vector<bool> resolved;
    std::vector<int> nextWaiting;
    std::string here;
    std::string below;
    Scene::BuiltTree built;
};

// Assigns pending reference `i` to `target`; one that does not fit stays pending, for the final pass
// to report in order.
void AssignEarly(BuildState& state, size_t i, Transform* target) {
    const ReadContext::PendingRef& r = state.ctx.refs[i];
    if (r.type->refAssign(r.slot, &target->gameObject())) state.resolved[i] = true;
}

// After an object's components are read: the references they hold are assigned when their object is
// built, or wait for it; then the references that waited for this object are assigned.
void AssignReadyRefs(BuildState& state, size_t firstNew, PathEntry* own) {
    std::vector<ReadContext::PendingRef>& refs = state.ctx.refs;
    state.resolved.resize(refs.size(), false);
    state.nextWaiting.resize(refs.size(), -1);
    for (size_t i = firstNew; i < refs.size(); ++i) {
        const std::string_view path = state.ctx.PathOf(refs[i]);
        if (path == ".") continue;  // the root, whatever is named "."
        auto it = state.byPath.find(path);
        if (it == state.byPath.end()) it = state.byPath.emplace(state.paths.Add(path), PathEntry{}).first;
        if (it->second.object) {
            AssignEarly(state, i, it->second.object);
        } else {
            state.nextWaiting[i] = it->second.waiting;
            it->second.waiting = static_cast<int>(i);
        }
    }
    if (!own) return;
    for (int i = own->waiting; i >= 0; i = state.nextWaiting[static_cast<size_t>(i)])
        AssignEarly(state, static_cast<size_t>(i), own->object);
    own->waiting = -1;
}

// Builds the object node `node` (an object) at `state.here` / `state.below`. A node is in the path map
// when Transform::Find would reach it: its parent is, and no earlier sibling has its name.
template <class N>
GameObject* Build(Scene& scene, const NodeParts<N>& node, Transform* parent, int parentPlace,
                  BuildState& state, bool reachable, bool forceInactive) {
    ReadContext& ctx = state.ctx;
    const std::string name(NameOf(node));
    ctx.location = state.here;
    std::unique_ptr<Transform> transform;
    const TypeDesc* tt = TransformType(node);
    if (tt && tt->createComponent) transform.reset(static_cast<Transform*>(tt->createComponent().release()));
    GameObject* go = scene.CreateGameObject(name, parent, std::move(transform));
    const int place = static_cast<int>(state.built.objects.size());
    state.built.objects.push_back({go, parentPlace});
    // Where this object is in the path map: found by reference paths once its components are read.
    PathEntry* own = nullptr;
    if (reachable) {
        auto it = state.byPath.find(state.below);
        if (it == state.byPath.end())
            it = state.byPath.emplace(state.paths.Add(state.below), PathEntry{}).first;
        if (it->second.object) {
            reachable = false;
        } else {
            it->second.object = &go->transform();
            own = &it->second;
        }
    }
    if (forceInactive)
        go->SetActive(false);
    else if (node.active.IsBoolean())
        go->SetActive(node.active.Boolean());
    if (node.layer.IsInteger()) go->SetLayer(node.layer.template Number<int>());
    if (node.tag.IsText()) go->SetTag(std::string(node.tag.Text()));
    ReadPose(go->transform(), node, ctx);
    const size_t firstRef = ctx.refs.size();
    if (const N comps = node.components) {
        if (!comps.IsArray()) ctx.Error("\"components\" must be an array");
        else
            for (size_t i = 0; i < comps.size(); ++i) {
                const N c = comps[i];
                ctx.location = state.here;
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
                    if (comp)
                        state.built.parts.push_back({place, comp->ExecutionOrder(), Ref<Component>(comp)});
                }
                if (!comp) continue;
                if (const N e = c.Find("enabled"); e.IsBoolean()) comp->SetEnabled(e.Boolean());
                ctx.location.assign(state.here).append(" (").append(tag.name).append(")");
                ReadRecord(*d, comp, Readable(c), ctx, {tag.key, "enabled"});
                if (d->isTransform) ReadPose(go->transform(), node, ctx);
            }
    }
    AssignReadyRefs(state, firstRef, own);
    if (const N kids = node.children) {
        if (!kids.IsArray()) ctx.Error("\"children\" must be an array");
        else
            for (size_t i = 0; i < kids.size(); ++i) {
                const N k = kids[i];
                // The next child is asked for while this one is built: in a large template the
                // document read long ago is no longer in the cache.
                if (i + 1 < kids.size()) kids[i + 1].PrefetchSubtree(k);
                if (!k.IsObject()) {
                    ctx.location = state.here;
                    ctx.Error("an object node must be a JSON object");
                    continue;
                }
                const NodeParts<N> parts = PartsOf(k);
                const std::string_view kidName = NameOf(parts);
                const size_t here = Descend(state.here, kidName), below = Descend(state.below, kidName);
                Build(scene, parts, &go->transform(), place, state, reachable, false);
                state.here.resize(here);
                state.below.resize(below);
            }
    }
    return go;
}

// A reference path from the template's root: "" or "." is the root; a path may also start with the
// root's own name. Objects the template built are found through the path map; anything else (an
// object a component made while loading) through the tree.
Transform* FindRef(GameObject* root, const BuildState& state, std::string_view p) {
    if (p.empty() || p == ".") return &root->transform();
    auto built = [&state](std::string_view path) -> Transform* {
        const auto it = state.byPath.find(path);
        return it == state.byPath.end() ? nullptr : it->second.object;
    };
    if (Transform* t = built(p)) return t;
    if (Transform* t = root->transform().Find(std::string(p))) return t;
    const size_t slash = p.find('/');
    if (p.compare(0, slash, root->Name()) != 0) return nullptr;
    if (slash == std::string::npos) return &root->transform();
    const std::string_view rest = p.substr(slash + 1);
    if (Transform* t = built(rest)) return t;
    return root->transform().Find(std::string(rest));
}

// The references not assigned while building, in the order they were read: paths the map does not
// hold (the root's name first, objects components made) and targets without the component needed.
void ResolveRefs(GameObject* root, BuildState& state) {
    ReadContext& ctx = state.ctx;
    state.resolved.resize(ctx.refs.size(), false);
    for (size_t i = 0; i < ctx.refs.size(); ++i) {
        if (state.resolved[i]) continue;
        const ReadContext::PendingRef& r = ctx.refs[i];
        ctx.location = ctx.LocationOf(r);
        const std::string path(ctx.PathOf(r));
        Transform* t = FindRef(root, state, path);
        if (!t) {
            ctx.Error("broken path '" + path + "'");
            continue;
        }
        if (!r.type->refAssign(r.slot, &t->gameObject()))
            ctx.Error("'" + path + "' has no component the field needs");
    }
    ctx.refs.clear();
    ctx.refTexts.clear();
}

template <class N>
InstantiateResult InstantiateNode(Scene& scene, N tmpl, const std::string& file, Transform* parent) {
    BuildState state;
    state.ctx.file = file;
    if (!tmpl.IsObject()) {
        state.ctx.Error("an object node must be a JSON object");
        return {nullptr, state.ctx.errors};
    }
    const NodeParts<N> parts = PartsOf(tmpl);
    const bool authoredActive = !parts.active.IsBoolean() || parts.active.Boolean();
    state.here = NameOf(parts);
    // The root stays inactive until every field and reference is set, then the whole tree wakes up
    // in execution order.
    state.built.firstAdded = scene.AddedCount();
    GameObject* root = Build(scene, parts, parent, -1, state, true, true);
    ResolveRefs(root, state);
    scene.ActivateBuilt(state.built, authoredActive);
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
