/*
 * Copies a tree of game objects with its components and field values. MakeTree first builds the
 * bare objects and records each original with its copy; CloneObject then adds the components, and
 * only after that does CopyValue fill their fields, using the map to turn references inside the
 * tree towards the copy. References to objects outside the tree keep their target. Active flags
 * come last, the root's after all others.
 */
#include "widgets/WidgetClone.h"

#include <unordered_map>

#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/json/JsonFields.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;
using core::Kind;
using core::TypeDesc;

namespace {

struct CloneMap {
    // Components map to the copy's game object, not to the copied component, since refAssign is
    // given an object.
    std::unordered_map<const core::Object*, core::GameObject*>
        objects;  // original object or component -> copy's object
};

void CopyValue(const TypeDesc& type, const void* from, void* to, const CloneMap& map) {
    switch (type.kind) {
        case Kind::Record:
            for (const core::FieldInfo& f : type.fields)
                if (!f.isStatic && !f.isConst) CopyValue(*f.type, f.Of(from), f.Of(to), map);
            return;
        case Kind::List: {
            const size_t n = type.listSize(from);
            type.listResize(to, n);
            for (size_t i = 0; i < n; ++i)
                CopyValue(*type.element, type.listAt(const_cast<void*>(from), i), type.listAt(to, i), map);
            return;
        }
        case Kind::ObjectRef: {
            core::Object* target = type.refGet(from);
            if (!target) {
                type.refReset(to);
                return;
            }
            core::GameObject* go = nullptr;
            if (auto it = map.objects.find(target); it != map.objects.end())
                go = it->second;
            else if (auto* g = dynamic_cast<core::GameObject*>(target))
                go = g;
            else if (auto* c = dynamic_cast<core::Component*>(target))
                go = &c->gameObject();
            // A reference that refAssign cannot fill from this object is cleared, so it does not
            // keep a previous target.
            if (!go || !type.refAssign(to, go)) type.refReset(to);
            return;
        }
        // These values are not copied; the new component keeps what it was constructed with.
        case Kind::Other:
            return;
        // Remaining kinds are copied by writing them to JSON and reading them back, so only what
        // that form holds gets across.
        default: {
            json::ReadContext ctx;
            json::ReadValue(type, to, json::WriteValue(type, from), ctx);
            return;
        }
    }
}

core::GameObject* MakeTree(const core::GameObject& original, core::Transform* parent, CloneMap& map,
                           std::vector<std::pair<const core::GameObject*, core::GameObject*>>& pairs) {
    core::Scene& scene = original.scene();
    // The transform's kind is chosen at creation, because CloneObject later casts the copy's
    // transform according to the original's.
    const bool rect = dynamic_cast<const ui::RectTransform*>(&original.transform()) != nullptr;
    core::GameObject* copy = scene.CreateGameObject(original.Name(), parent,
                                                    rect ? std::make_unique<ui::RectTransform>() : nullptr);
    copy->SetLayer(original.layer());
    copy->SetTag(original.tag());
    map.objects[&original] = copy;
    pairs.emplace_back(&original, copy);
    for (core::Transform* child : original.transform().children())
        MakeTree(child->gameObject(), &copy->transform(), map, pairs);
    return copy;
}

}  // namespace

core::GameObject* CloneObject(const core::GameObject& original, core::Transform* parent) {
    CloneMap map;
    std::vector<std::pair<const core::GameObject*, core::GameObject*>> pairs;
    core::GameObject* root = MakeTree(original, parent, map, pairs);
    // Inactive while components are added, so none is created before its fields are copied.
    root->SetActive(false);
    std::vector<std::pair<const core::Component*, core::Component*>> components;
    for (auto& [from, to] : pairs) {
        const core::Transform& ft = from->transform();
        core::Transform& tt = to->transform();
        if (auto* frt = dynamic_cast<const ui::RectTransform*>(&ft)) {
            CopyValue(core::DescOf<ui::RectTransform>(), frt, static_cast<ui::RectTransform*>(&tt), map);
        }
        tt.SetLocalPosition(ft.localPosition());
        tt.SetLocalRotation(ft.localRotation());
        tt.SetLocalScale(ft.localScale());
        for (auto& c : from->components()) {
            // MakeTree has already given the copy its transform, so adding it here would duplicate
            // it.
            if (c.get() == &ft || c->IsDestroyRequested()) continue;
            const TypeDesc* d = c->Type();
            if (!d || !d->createComponent) continue;
            core::Component* made = to->AddComponent(d->createComponent());
            made->SetEnabled(c->enabled());
            map.objects[c.get()] = to;
            components.emplace_back(c.get(), made);
        }
    }
    // Runs as a second pass because a field may refer to a component further on in the tree. Were
    // that one not yet in the map, CopyValue would fall back to its own game object and leave the
    // copy pointing at the original.
    for (auto& [from, to] : components) {
        CopyValue(*from->Type(), from, to, map);
        // The new component was made from the same type description, so the static_cast matches
        // the type just tested on the original.
        if (auto* fi = dynamic_cast<const ui::Image*>(from))
            static_cast<ui::Image*>(to)->SetSprite(fi->sprite());
        if (auto* ft = dynamic_cast<const ui::Text*>(from)) static_cast<ui::Text*>(to)->SetFont(ft->font());
    }
    // The root is left out so that the tree stays inactive until every child has its own flag.
    for (auto& [from, to] : pairs)
        if (to != root) to->SetActive(from->activeSelf());
    root->SetActive(original.activeSelf());
    return root;
}

}  // namespace Tandrel::UI::Widgets
