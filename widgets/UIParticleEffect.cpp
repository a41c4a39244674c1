/*
 * Drives the particle systems from two flags: one says a play is in progress, the other that
 * emission has begun. Play only sets the first and notes the time; PostUpdate compares the clock
 * with the delay and duration and does the actual starting and stopping.
 */
#include "widgets/UIParticleEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;

void UIParticleEffect::Reflect(core::Fields<UIParticleEffect>& f) {
    f.Field("playOnActivate", &UIParticleEffect::playOnActivate)
        .Field("playDelay", &UIParticleEffect::playDelay)
        .Field("playDuration", &UIParticleEffect::playDuration);
}

// The systems are collected once here, so ones added under the object later are not controlled.
void UIParticleEffect::OnCreate() {
    // The effect decides when its systems emit, so none starts by itself on its first frame.
    for (render::ParticleSystem* ps : gameObject().GetComponentsInChildren<render::ParticleSystem>()) {
        ps->playOnAwake = false;
        _allParticleSystems.emplace_back(ps);
    }
    _isPlayActive = false;
    StopEmitting();
}

void UIParticleEffect::OnEnable() {
    if (playOnActivate) {
        Play();
    } else {
        _isPlayActive = false;
        StopEmitting();
    }
}

// When called during emission it restarts the clock but not the systems, so the duration is
// counted afresh.
void UIParticleEffect::Play() {
    _isPlayActive = true;
    _playStartTime = core::Time::time();
}

void UIParticleEffect::Stop() {
    _isPlayActive = false;
    StopEmitting();
}

void UIParticleEffect::StartEmitting() {
    _isParticleEmitting = true;
    for (auto& ps : _allParticleSystems)
        if (render::ParticleSystem* p = ps.get()) p->Play();
}

void UIParticleEffect::StopEmitting() {
    _isParticleEmitting = false;
    for (auto& ps : _allParticleSystems)
        if (render::ParticleSystem* p = ps.get()) p->Stop();
}

void UIParticleEffect::PostUpdate() {
    if (!_isPlayActive) return;
    const float elapsed = core::Time::time() - _playStartTime;
    if (elapsed >= playDelay && !_isParticleEmitting) StartEmitting();
    // The duration counts from the end of the delay: a delay of 1 and a duration of 3 emit from 1
    // s to 4 s.
    if (playDuration > 0 && elapsed >= playDuration + playDelay) Stop();
}

}  // namespace Tandrel::UI::Widgets
