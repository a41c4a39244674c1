/*
 * Plays a burst from the particle system on the same object after swapping the picture on its
 * material. OnCreate finds the system and the material; the two feedback methods, called on
 * enabling or by key, each pass their own picture list to Play, which does nothing if no system
 * was found.
 */
#include "widgets/EmojiFeedbackWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;

void EmojiFeedbackWidget::Reflect(core::Fields<EmojiFeedbackWidget>& f) {
    f.Field("positiveEmojis", &EmojiFeedbackWidget::positiveEmojis)
        .Field("negativeEmojis", &EmojiFeedbackWidget::negativeEmojis)
        .Field("playOnActivate", &EmojiFeedbackWidget::playOnActivate)
        .Field("activationFeedback", &EmojiFeedbackWidget::activationFeedback);
}

void EmojiFeedbackWidget::OnCreate() {
    _particleSystem = gameObject().GetComponent<render::ParticleSystem>();
    // Taken only here, so a material given to the system later is not the one Play writes to.
    if (render::ParticleSystem* ps = _particleSystem.get()) _particleMaterial = ps->materialRef.get();
}

void EmojiFeedbackWidget::OnEnable() {
    if (!playOnActivate) return;
    if (activationFeedback == Feedback::Positive)
        PlayPositiveFeedback();
    else
        PlayNegativeFeedback();
}

void EmojiFeedbackWidget::PlayPositiveFeedback() {
    Play(positiveEmojis);
}
void EmojiFeedbackWidget::PlayNegativeFeedback() {
    Play(negativeEmojis);
}

void EmojiFeedbackWidget::Play(const std::vector<SpriteRef>& emojis) {
    render::ParticleSystem* ps = _particleSystem.get();
    if (!ps) return;
    if (ps->isPlaying()) {
        for (render::ParticleSystem* p : gameObject().GetComponentsInChildren<render::ParticleSystem>())
            p->Stop(true);
    }
    // With an empty list or a pick that yields no sprite, the material keeps its previous texture
    // and the burst still plays.
    if (_particleMaterial && !emojis.empty()) {
        const SpriteRef& pick =
            emojis[static_cast<size_t>(core::Random::Range(0, static_cast<int>(emojis.size())))];
        if (auto s = pick.get()) _particleMaterial->SetTexture("_MainTex", s->texture);
    }
    ps->Play();
}

void EmojiFeedbackWidget::Update() {
    if (input::Input::GetKeyDown(input::Key::K)) PlayPositiveFeedback();
    if (input::Input::GetKeyDown(input::Key::L)) PlayNegativeFeedback();
}

}  // namespace Tandrel::UI::Widgets
