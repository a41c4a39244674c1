/*
 * Flips toggles and keeps the members of a group exclusive. `group` is the configured link, while
 * `registered_` is the group whose list currently holds the toggle; registration follows enabling
 * and disabling. A toggle that turns on tells its group, which switches the others off directly,
 * bypassing Set() and its check for the last one on.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/ToggleGroup.h"

namespace pw::engine::ui {

void Toggle::Reflect(core::Fields<Toggle>& f) {
    f.Base<Selectable>()
        .Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::checkmark)
        .Field("group", &Toggle::group)
        .Field("graphicFadeDuration", &Toggle::graphicFadeDuration);
}

void Toggle::SetGroup(ToggleGroup* g) {
    group = g;
    // While inactive only the link is stored; OnEnable() registers later.
    if (!IsActiveAndEnabled()) return;
    if (registered_ && registered_ != g) registered_->Unregister(this);
    registered_ = nullptr;
    if (g) {
        g->Register(this);
        registered_ = g;
        if (isOn) g->NotifyToggleOn(this, true);
    }
}

void Toggle::Set(bool value, bool notify) {
    ToggleGroup* g = group.get();
    // The last one on in a strict group stays on.
    if (!value && isOn && g && !g->allowSwitchOff && g->IsActiveAndEnabled()) {
        bool otherOn = false;
        for (Toggle* t : g->toggles())
            if (t != this && t->isOn) otherOn = true;
        if (!otherOn) return;
    }
    // Setting the current value again raises no event and starts no fade.
    if (value == isOn) return;
    // Updated before the group is told. The others go off and raise their events first, so this
    // toggle's own event comes last.
    isOn = value;
    if (g && isOn && g->IsActiveAndEnabled()) g->NotifyToggleOn(this, notify);
    ShowGraphic(false);
    if (notify) onValueChanged.Raise(isOn);
}

void Toggle::ShowGraphic(bool instant) {
    if (Graphic* c = checkmark.get()) c->CrossFadeAlpha(isOn ? 1.0f : 0.0f, instant ? 0.0f : graphicFadeDuration, true);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    Punch();
    SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group.get()) {
        g->Register(this);
        registered_ = g;
        // Settles the group silently: enabling a toggle that is on turns the others off without
        // events.
        if (isOn) g->NotifyToggleOn(this, false);
    }
    ShowGraphic(true);
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    // Leaves the group it actually joined, since `group` may have been reassigned since.
    if (registered_) registered_->Unregister(this);
    registered_ = nullptr;
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), t), toggles_.end()); }

void ToggleGroup::OnDestroy() {
    // Clears the back pointers, so a toggle disabled later does not call into a destroyed group.
    for (Toggle* t : toggles_) t->registered_ = nullptr;
    toggles_.clear();
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Iterates over a copy, because handlers raised below may enable, disable or regroup toggles
    // and so change toggles_.
    const std::vector<Toggle*> list = toggles_;
    for (Toggle* t : list) {
        if (t == on || !t->isOn) continue;
        t->isOn = false;
        t->ShowGraphic(false);
        if (notify) t->onValueChanged.Raise(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->isOn) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const std::vector<Toggle*> list = toggles_;
    for (Toggle* t : list) {
        if (!t->isOn) continue;
        t->isOn = false;
        t->ShowGraphic(false);
        if (notify) t->onValueChanged.Raise(false);
    }
}

}  // namespace pw::engine::ui
