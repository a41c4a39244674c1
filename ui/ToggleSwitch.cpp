/*
 * Copies a toggle's value onto a knob and a mark: OnEnable applies it in full, then Update moves
 * the knob part of the way each frame.
 */
#include "ui/ToggleSwitch.h"

#include <algorithm>

#include "engine/core/Time.h"

using namespace pw::engine;

void ToggleSwitch::Reflect(core::Fields<ToggleSwitch>& f) {
    f.Field("toggle", &ToggleSwitch::toggle)
        .Field("knob", &ToggleSwitch::knob)
        .Field("onMark", &ToggleSwitch::onMark)
        .Field("onX", &ToggleSwitch::onX)
        .Field("offX", &ToggleSwitch::offX)
        .Field("slideSpeed", &ToggleSwitch::slideSpeed);
}

void ToggleSwitch::OnEnable() {
    Follow(1);
}

void ToggleSwitch::Update() {
    // At 14 per second, a 1/60 s frame gives t = 0.23, so a knob at -45 heading for 45 moves by
    // 21. The clamp keeps a long frame from overshooting.
    Follow(std::clamp(slideSpeed * core::Time::unscaledDeltaTime(), 0.0f, 1.0f));
}

void ToggleSwitch::Follow(float t) {
    ui::Toggle* tg = toggle.get();
    if (!tg) return;
    const bool on = tg->isOn;
    if (ui::RectTransform* k = knob.get()) {
        math::Vector2 p = k->anchoredPosition();
        const float target = on ? onX : offX;
        // Steps by a fraction never quite arrive, so the last half unit is snapped.
        p.x = std::abs(target - p.x) < 0.5f ? target : p.x + (target - p.x) * t;
        k->SetAnchoredPosition(p);
    }
    if (ui::Graphic* m = onMark.get()) {
        math::Color c = m->GetColor();
        if (c.a != (on ? 1.0f : 0.0f)) {
            c.a = on ? 1.0f : 0.0f;
            m->SetColor(c);
        }
    }
}
