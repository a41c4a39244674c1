/*
 * Routes pointer clicks and direct calls through one guarded path that raises the click events.
 */
#include "engine/ui/Button.h"

namespace pw::engine::ui {

bool Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    Punch();
    // An onClick listener may destroy this button, so it is looked up again afterwards.
    core::Ref<Button> self(this);
    onClick.Raise();
    if (Button* b = self.get()) OnAnyClicked.Raise(*b);
    return true;
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

}  // namespace pw::engine::ui
