// A particle burst of emoji pictures: each feedback picks a random positive or negative picture,
// puts it on the particle system's shared material (every renderer of that material shows it) and
// plays the system afresh. The keys K and L play a positive and a negative feedback.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/render/ParticleSystem.h"
#include "widgets/SpriteRef.h"

namespace Tandrel::UI::Widgets {

class EmojiFeedbackWidget : public pw::engine::core::Component {
public:
    enum class Feedback { Positive = 0, Negative = 1 };

    std::vector<SpriteRef> positiveEmojis;  // their textures are used
    std::vector<SpriteRef> negativeEmojis;
    bool playOnActivate = false;
    Feedback activationFeedback = Feedback::Positive;

    static void Reflect(pw::engine::core::Fields<EmojiFeedbackWidget>& f);

    void PlayPositiveFeedback();
    void PlayNegativeFeedback();

    void OnCreate() override;
    void OnEnable() override;
    void Update() override;

private:
    void Play(const std::vector<SpriteRef>& emojis);
    pw::engine::core::Ref<pw::engine::render::ParticleSystem> _particleSystem;
    std::shared_ptr<pw::engine::render::Material> _particleMaterial;
};

}  // namespace Tandrel::UI::Widgets

PW_ENUM_NAMES(Tandrel::UI::Widgets::EmojiFeedbackWidget::Feedback, {"Positive", 0}, {"Negative", 1})
