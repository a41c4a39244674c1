// A button: raises onClick when a press and release land on it while it is interactable
// (a non-interactable button still blocks the pointer but never clicks). Press() clicks it from
// code or tools the same way. Every click of any button is also raised on OnAnyClicked, after the
// button's own listeners (button sounds and the like listen there).
#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace pw::engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    core::Event<> onClick;
    static inline core::Event<Button&> OnAnyClicked{};

    static void Reflect(core::Fields<Button>& f) { f.Base<Selectable>(); }

    // Clicks when active and interactable; false otherwise.
    bool Press();
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace pw::engine::ui
