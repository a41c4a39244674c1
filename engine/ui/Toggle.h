// A toggle: a click flips isOn (shown by the `graphic`, faded in when on and out when off) and
// raises onValueChanged(isOn). In a ToggleGroup turning one on turns the others off, and the one
// that is on cannot be turned off unless the group allows switching off.
#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace pw::engine::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn = true;
    core::Ref<Graphic> checkmark;     // shown when on
    core::Ref<ToggleGroup> group;
    float graphicFadeDuration = 0.1f;
    core::Event<bool> onValueChanged;

    static void Reflect(core::Fields<Toggle>& f);

    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic(bool instant);
    ToggleGroup* registered_ = nullptr;
};

}  // namespace pw::engine::ui
