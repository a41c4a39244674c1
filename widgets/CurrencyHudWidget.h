// The on-screen currency counter: an icon and an amount. Earned currency flies in as a burst of icon
// copies that spring out from a screen point, brake, then home in on the counter; each copy carries
// a share of the amount (the k-th of n copies brings the running total to ceiling(amount x k / n)),
// and on arrival the icon pops and the text counts up by that share.
// Non-positive amounts launch nothing and only set the shown balance; a count-up time of 0 or less
// shows the new balance at once.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tandrel::UI::Widgets {

// One flying copy of the icon (driven by the widget, not a scene component).
class CurrencyHudParticle {
public:
    bool IsActive = false;
    pw::engine::core::Ref<pw::engine::ui::Image> Image;
    int CarriedCurrency = 0;
    pw::engine::core::Event<int> OnMovementFinished;

    CurrencyHudParticle(pw::engine::ui::Image* image, float moveAcceleration, float maxSpeed);

    bool IsBurstActive() const;
    void SetActive(bool active);
    void SetLocalScale(float scale);
    void StartAnimation(int carriedCurrency, pw::engine::math::Vector2 startPosition,
                        pw::engine::math::Vector2 destination, float burstStartSpeed, float burstBrake,
                        float burstDuration);
    void Step(float dt);
    pw::engine::math::Vector2 Position() const;
    pw::engine::math::Vector2 Velocity() const { return _velocity; }
    pw::engine::math::Vector2 FirstDestinationDirection() const { return _firstDestinationDirection; }

private:
    void SetPosition(pw::engine::math::Vector2 p);
    void Arrive();

    bool _preIsBurstActive = false;
    float _activateTime = 0;
    float _burstBrake = 0, _burstDuration = 0;
    float _moveAcceleration = 0, _maxSpeed = 0;
    pw::engine::math::Vector2 _velocity{};
    pw::engine::math::Vector2 _destination{};
    pw::engine::math::Vector2 _firstDestinationDirection{};
    pw::engine::math::Vector2 _originalImageSize{};
};

class CurrencyHudWidget : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<pw::engine::core::Transform> poppedTransform;
    pw::engine::core::Ref<pw::engine::ui::Image> currencyIconImage;
    pw::engine::core::Ref<pw::engine::ui::Text> currencyAmountText;
    pw::engine::core::Ref<pw::engine::ui::CanvasGroup> particleContainer;
    int groupParticleCount = 20;
    float particleScale = 0.5f;
    int maxParticleCurrencyAmount = 0;
    float particleBurstStartSpeed = 2000;
    float particleBurstBrakeLerp = 6;
    float particleBurstDuration = 0.5f;
    float particleMoveAcceleration = 25;
    float maxParticleSpeed = 2000;
    float iconPopSpeed = 10;
    float iconPopScale = 1.3f;
    float textIncreaseDuration = 0.5f;

    pw::engine::core::Event<> OnCurrencyParticleMovementFinished;
    pw::engine::core::Event<> OnCurrencyAddAnimationFinished;

    static void Reflect(pw::engine::core::Fields<CurrencyHudWidget>& f);

    int CurrencyAmount() const;
    float ShownAmount() const { return _currencyAmount; }
    int TextTarget() const { return _currencyAmountTextTarget; }
    int TextIncrease() const { return _currencyAmountTextIncrease; }
    void SetCurrencyAmount(int amount);
    void AddCurrencyWithAnimation(int addAmount, pw::engine::math::Vector2 screenPosition, float extraScale,
                                  int exactParticleCount);
    void AddCurrencyWithTextAnimation(int addAmount);
    void UpdateCurrencyAmount(float amount);
    void CurrencyAddAnimationFinish() { OnCurrencyAddAnimationFinished.Raise(); }

    const std::vector<std::unique_ptr<CurrencyHudParticle>>& Pool() const {
        return _currencyAddAnimationParticlePool;
    }
    int FlyingCount() const;

    void OnCreate() override;
    void Update() override;
    void OnDisable() override;

private:
    CurrencyHudParticle& CreateCurrencyParticle();
    void OnParticleArrived(int carried);

    float _currencyAmount = 0;
    pw::engine::core::Ref<pw::engine::ui::Canvas> _canvas;
    std::vector<std::unique_ptr<CurrencyHudParticle>> _currencyAddAnimationParticlePool;
    float _currencyIconAnimationFactor = 0;
    int _currencyAmountTextTarget = 0;
    int _currencyAmountTextIncrease = 0;
};

}  // namespace Tandrel::UI::Widgets
