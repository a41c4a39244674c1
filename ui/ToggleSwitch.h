// The look of an on/off switch over a Toggle: one knob that slides to the right when on and to the
// left when off, and an "on" mark that shows only while on (the toggle's own graphic fades the
// coloured fill). It follows the toggle's value every frame, however the value was set, and lands
// at once the first time, so a popup never opens on a knob in flight.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

class ToggleSwitch : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<pw::engine::ui::Toggle> toggle;
    pw::engine::core::Ref<pw::engine::ui::RectTransform> knob;
    pw::engine::core::Ref<pw::engine::ui::Graphic> onMark;  // shown while on
    float onX = 45;                                         // the knob's anchored x while on
    float offX = -45;                                       // and while off
    float slideSpeed = 14;                                  // per second, a fraction of the way

    static void Reflect(pw::engine::core::Fields<ToggleSwitch>& f);

    void OnEnable() override;
    void Update() override;

private:
    void Follow(float t);
};
