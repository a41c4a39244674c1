// A group of toggles of which at most one is on (exactly one unless allowSwitchOff).
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace pw::engine::ui {

class Toggle;

class ToggleGroup : public core::Component {
public:
    bool allowSwitchOff = false;

    static void Reflect(core::Fields<ToggleGroup>& f) { f.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // the ones that are on
    void SetAllTogglesOff(bool notify = true);
    const std::vector<Toggle*>& toggles() const { return toggles_; }

    void OnDestroy() override;

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool notify);
    std::vector<Toggle*> toggles_;
};

}  // namespace pw::engine::ui
