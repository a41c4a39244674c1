/*
 * Combines the enabled groups on an object and its ancestors into one answer: ForEachGroup walks
 * up the parents, and each query folds the visited groups into a product or a logical and. Without
 * groups the results are 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace pw::engine::ui {

void CanvasGroup::Reflect(core::Fields<CanvasGroup>& f) {
    f.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
// Walks the enabled groups from `go` upwards until one ignores its parents.
template <class F>
void ForEachGroup(const core::GameObject& go, F&& f) {
    for (const core::Transform* t = &go.transform(); t; t = t->parent()) {
        for (auto* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            f(*g);
            // The ignoring group itself has already been counted; later groups on the same object
            // are skipped too.
            if (g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const core::GameObject& go) {
    float a = 1.0f;
    // Two nested groups at 0.5 give 0.25.
    ForEachGroup(go, [&](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return a;
}

bool CanvasGroup::IsInteractable(const core::GameObject& go) {
    bool on = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycasts(const core::GameObject& go) {
    bool on = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace pw::engine::ui
