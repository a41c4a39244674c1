// A canvas group: alpha multiplied into every graphic below it, and switches for the subtree:
// interactable (controls below ignore input when any group above says false) and blocksRaycasts
// (graphics below are no ray-cast targets, so clicks pass through to what lies under them).
// ignoreParentGroups starts the chain afresh at this group.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Types.h"

namespace pw::engine::ui {

class CanvasGroup : public core::Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void Reflect(core::Fields<CanvasGroup>& f);

    // The combined state of the enabled groups on `go` and above it.
    static float EffectiveAlpha(const core::GameObject& go);
    static bool IsInteractable(const core::GameObject& go);
    static bool BlocksRaycasts(const core::GameObject& go);
};

}  // namespace pw::engine::ui
