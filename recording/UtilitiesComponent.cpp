/*
 * Fades out the canvases that are active when the component initializes; a canvas enabled later
 * keeps its alpha until HideGameUI is called again.
 */
#include "recording/UtilitiesComponent.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "recording/CreativeVideoRecording.h"

namespace Tandrel::Creative::VideoRecording {

using namespace pw::engine;

void UtilitiesComponent::OnInitialize() {
    if (Settings->hideGameUI) HideGameUI();
}

void UtilitiesComponent::HideGameUI() {
    if (!HostComponent) return;
    const core::Transform* host = &HostComponent->transform();
    std::vector<ui::Canvas*> canvases = ui::Canvas::all();  // adding groups does not touch the list
    for (ui::Canvas* c : canvases) {
        if (!c->IsActiveAndEnabled()) continue;
        // Canvases below the host are skipped so that overlays placed there stay visible.
        if (c->transform().IsChildOf(host)) continue;
        // An existing group is reused, and its other properties are left alone.
        ui::CanvasGroup* g = c->gameObject().GetComponent<ui::CanvasGroup>();
        if (!g) g = c->gameObject().AddComponent<ui::CanvasGroup>();
        g->alpha = 0;
    }
}

}  // namespace Tandrel::Creative::VideoRecording
