#include "engine/ui/Button.h"

namespace pw::engine::ui {

bool Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    Punch();
    onClick.Raise();
    return true;
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace pw::engine::ui
