// Starts and stops every particle system under a UI object, after a delay and for an optional
// duration (-1 or any value of 0 or less: until Stop). Particles alive when emission stops finish
// their lives.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/render/ParticleSystem.h"

namespace Tandrel::UI::Widgets {

class UIParticleEffect : public pw::engine::core::Component {
public:
    bool playOnActivate = false;
    float playDelay = 0;
    float playDuration = -1;

    static void Reflect(pw::engine::core::Fields<UIParticleEffect>& f);

    void Play();
    void Stop();
    bool IsPlayActive() const { return _isPlayActive; }
    bool IsParticleEmitting() const { return _isParticleEmitting; }

    void OnCreate() override;
    void OnEnable() override;
    void PostUpdate() override;

private:
    void StartEmitting();
    void StopEmitting();

    bool _isPlayActive = false;
    bool _isParticleEmitting = false;
    float _playStartTime = 0;
    std::vector<pw::engine::core::Ref<pw::engine::render::ParticleSystem>> _allParticleSystems;
};

}  // namespace Tandrel::UI::Widgets
