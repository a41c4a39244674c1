/*
 * Shows a currency balance that grows as small icon copies fly to it. AddCurrencyWithAnimation
 * splits an amount over pooled particles, Update steps them, and each arrival goes through
 * OnParticleArrived to AddCurrencyWithTextAnimation, which raises the target that the displayed
 * number then counts up to. A share in flight exists only in its particle's CarriedCurrency and is
 * not part of the target yet. Code that stops particles must therefore decide its fate:
 * SetCurrencyAmount drops such shares, while OnDisable credits them.
 */
#include "widgets/CurrencyHudWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;
using math::Vector2;
using math::Vector3;

namespace {

// Unit vector towards `v`; zero for a zero-length vector (never NaN).
Vector2 Direction(Vector2 v) {
    float len = v.Magnitude();
    return len > 1e-6f ? v / len : Vector2(0, 0);
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// ---- CurrencyHudParticle ----

CurrencyHudParticle::CurrencyHudParticle(ui::Image* image, float moveAcceleration, float maxSpeed)
    : Image(image), _moveAcceleration(moveAcceleration), _maxSpeed(maxSpeed) {
    // This size is the base for SetLocalScale, so the image must have its final size before the
    // particle is constructed.
    if (auto* rt = image ? image->rectTransform() : nullptr) _originalImageSize = rt->sizeDelta();
    SetActive(false);
}

bool CurrencyHudParticle::IsBurstActive() const {
    return core::Time::time() - _activateTime < _burstDuration;
}

void CurrencyHudParticle::SetActive(bool active) {
    // An inactive particle is only made transparent; its object stays in place for reuse by a
    // later flight. The colour is written whole, so a tint on the image gives way to white.
    IsActive = active;
    if (ui::Image* img = Image.get()) img->SetColor(math::Color(1, 1, 1, active ? 1.0f : 0.0f));
}

void CurrencyHudParticle::SetLocalScale(float scale) {
    // Scaling starts from the recorded size, not the current one, so reusing a particle does not
    // compound earlier scales.
    if (auto* rt = Image ? Image->rectTransform() : nullptr) rt->SetSizeDelta(_originalImageSize * scale);
}

Vector2 CurrencyHudParticle::Position() const {
    if (ui::Image* img = Image.get()) {
        Vector3 p = img->transform().localPosition();
        return Vector2(p.x, p.y);
    }
    return Vector2(0, 0);
}

void CurrencyHudParticle::SetPosition(Vector2 p) {
    if (ui::Image* img = Image.get()) img->transform().SetLocalPosition(Vector3(p.x, p.y, 0));
}

void CurrencyHudParticle::StartAnimation(int carriedCurrency, Vector2 startPosition, Vector2 destination,
                                         float burstStartSpeed, float burstBrake, float burstDuration) {
    CarriedCurrency = carriedCurrency;
    _burstBrake = burstBrake;
    _burstDuration = burstDuration;
    // A random point on the unit sphere (a uniform direction), seen from above: its length lies
    // between 0 and 1.
    Vector3 r;
    float length = 0;
    // Points outside the unit ball are redrawn, since keeping the corners of the cube would favour
    // diagonal directions. Points very close to the centre are redrawn too, because the division
    // below needs a usable length.
    do {
        r = Vector3(core::Random::Range(-1.0f, 1.0f), core::Random::Range(-1.0f, 1.0f),
                    core::Random::Range(-1.0f, 1.0f));
        length = r.Magnitude();
    } while (length > 1.0f || length < 1e-4f);
    r = r / length;
    _velocity = Vector2(r.x, r.y) * burstStartSpeed;
    _destination = destination;
    _firstDestinationDirection = Vector2(0, 0);  // each flight records its own
    _activateTime = core::Time::time();
    // Tells Step that the switch from burst to homing is still to come for this flight.
    _preIsBurstActive = true;
    SetPosition(startPosition);
    SetActive(true);
}

void CurrencyHudParticle::Arrive() {
    // Inactive before the event, so handlers see the particle as free and its share cannot be
    // credited a second time by OnDisable.
    SetActive(false);
    OnMovementFinished.Raise(CarriedCurrency);
}

// Moves one particle by one frame. In the burst phase it only slows down; afterwards it is pulled
// towards the destination until it has passed it.
void CurrencyHudParticle::Step(float dt) {
    if (!IsActive) return;
    Vector2 pos = Position();
    if (IsBurstActive()) {
        // Takes off a share of the speed: brake 5 at dt 0.02 removes 10% in this step. The clamp
        // makes a long frame stop the particle at most, not throw it backwards.
        _velocity = _velocity + (Vector2(0, 0) - _velocity) * Clamp01(_burstBrake * dt);
    } else {
        // Runs once per flight, on the first step after the burst, and fixes the direction from
        // which the destination is approached.
        if (_preIsBurstActive) {
            _preIsBurstActive = false;
            _firstDestinationDirection = Direction(_destination - pos);
            // Already at the destination: nothing left to fly.
            if (_firstDestinationDirection.SqrMagnitude() == 0) {
                Arrive();
                return;
            }
        }
        _velocity = _velocity + Direction(_destination - pos) * _moveAcceleration;
        // The limit shortens the velocity but keeps its direction; a negative _maxSpeed means no
        // limit.
        if (_maxSpeed >= 0 && _velocity.Magnitude() > _maxSpeed) _velocity = Direction(_velocity) * _maxSpeed;
    }
    pos = pos + _velocity * dt;
    SetPosition(pos);
    // A negative product means the destination now lies behind the particle as seen from the
    // approach. Approaching along (1, 0) and ending 3 units past it gives (-1, 0) and a product of
    // -1. During the burst the recorded direction is still zero, so the product is 0 and no
    // arrival can be reported. Testing for passing rather than for distance also catches fast
    // particles that jump over the point in one frame.
    if (Vector2::Dot(Direction(_destination - pos), _firstDestinationDirection) < 0) Arrive();
}

// ---- CurrencyHudWidget ----

void CurrencyHudWidget::Reflect(core::Fields<CurrencyHudWidget>& f) {
    f.Field("poppedTransform", &CurrencyHudWidget::poppedTransform)
        .Field("currencyIconImage", &CurrencyHudWidget::currencyIconImage)
        .Field("currencyAmountText", &CurrencyHudWidget::currencyAmountText)
        .Field("particleContainer", &CurrencyHudWidget::particleContainer)
        .Field("groupParticleCount", &CurrencyHudWidget::groupParticleCount)
        .Field("particleScale", &CurrencyHudWidget::particleScale)
        .Field("maxParticleCurrencyAmount", &CurrencyHudWidget::maxParticleCurrencyAmount)
        .Field("particleBurstStartSpeed", &CurrencyHudWidget::particleBurstStartSpeed)
        .Field("particleBurstBrakeLerp", &CurrencyHudWidget::particleBurstBrakeLerp)
        .Field("particleBurstDuration", &CurrencyHudWidget::particleBurstDuration)
        .Field("particleMoveAcceleration", &CurrencyHudWidget::particleMoveAcceleration)
        .Field("maxParticleSpeed", &CurrencyHudWidget::maxParticleSpeed)
        .Field("iconPopSpeed", &CurrencyHudWidget::iconPopSpeed)
        .Field("iconPopScale", &CurrencyHudWidget::iconPopScale)
        .Field("textIncreaseDuration", &CurrencyHudWidget::textIncreaseDuration);
}

void CurrencyHudWidget::OnCreate() {
    _canvas = gameObject().GetComponentInParent<ui::Canvas>();
    for (int i = 0; i < groupParticleCount; ++i) CreateCurrencyParticle();
}

// Builds one hidden image under the container (or under the widget itself) and adds it to the
// pool. The pool holds pointers, so the returned reference stays valid when the pool grows.
CurrencyHudParticle& CurrencyHudWidget::CreateCurrencyParticle() {
    core::Transform* parent = particleContainer ? &particleContainer->transform() : &transform();
    core::GameObject* go = gameObject().scene().CreateGameObject("CurrencyHudParticle", parent,
                                                                 std::make_unique<ui::RectTransform>());
    go->SetLayer(gameObject().layer());
    auto* rt = static_cast<ui::RectTransform*>(&go->transform());
    rt->SetAnchoredPosition(Vector2(0, 0));
    rt->SetLocalScale(Vector3::one());
    auto* img = go->AddComponent<ui::Image>();
    img->raycastTarget = false;
    ui::Image* icon = currencyIconImage.get();
    // The copy takes the icon's sprite at native size; if the icon has no sprite, it takes at
    // least the icon's size.
    if (icon && icon->sprite()) {
        img->SetSprite(icon->sprite());
        img->SetNativeSize();
    } else if (icon && icon->rectTransform()) {
        rt->SetSizeDelta(icon->rectTransform()->size());
    }
    // particleScale has to be applied before the particle is constructed below, because the
    // constructor records this size as its base.
    rt->SetSizeDelta(rt->sizeDelta() * particleScale);
    auto particle = std::make_unique<CurrencyHudParticle>(img, particleMoveAcceleration, maxParticleSpeed);
    particle->OnMovementFinished.Subscribe(*this, [this](int carried) { OnParticleArrived(carried); });
    _currencyAddAnimationParticlePool.push_back(std::move(particle));
    return *_currencyAddAnimationParticlePool.back();
}

int CurrencyHudWidget::CurrencyAmount() const {
    return static_cast<int>(std::lround(_currencyAmount));
}

int CurrencyHudWidget::FlyingCount() const {
    int n = 0;
    for (auto& p : _currencyAddAnimationParticlePool) n += p->IsActive ? 1 : 0;
    return n;
}

void CurrencyHudWidget::UpdateCurrencyAmount(float amount) {
    // The unrounded amount is kept, so slow counting does not lose fractions between frames; only
    // the text and CurrencyAmount() are rounded.
    _currencyAmount = amount;
    if (ui::Text* t = currencyAmountText.get()) t->SetText(std::to_string(CurrencyAmount()));
}

void CurrencyHudWidget::SetCurrencyAmount(int amount) {
    // Flights are abandoned without an arrival event: the given amount is taken as the complete
    // balance, and adding their shares later would exceed it.
    for (auto& p : _currencyAddAnimationParticlePool) p->SetActive(false);
    _currencyAmountTextTarget = amount;
    UpdateCurrencyAmount(static_cast<float>(amount));
}

void CurrencyHudWidget::AddCurrencyWithAnimation(int addAmount, Vector2 screenPosition, float extraScale,
                                                 int exactParticleCount) {
    if (addAmount <= 0) {
        // Nothing to fly: the balance shown follows the new target at once.
        _currencyAmountTextTarget += addAmount;
        // The minimum lowers the number without letting it jump up. With 80 shown on the way to
        // 120, adding -30 makes the target 90 and leaves 80 on display, still counting.
        UpdateCurrencyAmount(static_cast<float>(std::min(CurrencyAmount(), _currencyAmountTextTarget)));
        return;
    }
    Vector2 start(0, 0);
    auto* area =
        particleContainer ? dynamic_cast<ui::RectTransform*>(&particleContainer->transform()) : nullptr;
    // A failed conversion is only logged. The launch goes on, because the amount has to arrive
    // wherever the particles start.
    if (!area || !area->ScreenPointToLocalPoint(screenPosition, start)) {
        std::ostringstream pos;
        pos << "(" << screenPosition.x << ", " << screenPosition.y << ")";
        core::Log::Error("Currency Hud Widget, ScreenPointToLocalPointInRectangle failed for position " +
                         pos.str());
    }
    int n = groupParticleCount;
    // The group shrinks for small amounts: with a maximum of 100 and a group of 10, adding 25
    // gives ceil(2.5) = 3 particles, and 100 or more gives all 10. A maximum below 1 turns this
    // off and uses the full group.
    if (maxParticleCurrencyAmount >= 1)
        n = static_cast<int>(std::ceil(Clamp01(static_cast<float>(addAmount) / maxParticleCurrencyAmount) *
                                           groupParticleCount -
                                       std::numeric_limits<float>::denorm_min()));
    // A non-zero exactParticleCount overrides the computed number; a negative one ends up as 0 and
    // so still launches a single particle.
    if (exactParticleCount != 0) n = exactParticleCount;
    n = std::max(n, 0);
    // At least one copy is launched, so the amount always arrives.
    int hidden = 0;
    for (auto& p : _currencyAddAnimationParticlePool) hidden += p->IsActive ? 0 : 1;
    // Particles in flight are left alone, so overlapping calls enlarge the pool until enough
    // hidden ones are available.
    for (int missing = std::max(n, 1) - hidden; missing > 0; --missing) CreateCurrencyParticle();

    int k = 0, previous = 0;
    const size_t count = _currencyAddAnimationParticlePool.size();
    for (size_t i = 0; i < count; ++i) {
        CurrencyHudParticle& p = *_currencyAddAnimationParticlePool[i];
        if (p.IsActive) continue;
        ++k;
        // ceiling(addAmount * k / n) in whole numbers, so the shares are exact (50 over 10 is 5 each).
        const int64_t kk = std::min<int64_t>(k, std::max(n, 1));
        const int64_t nn = std::max(n, 1);
        // total is the running sum up to particle k, and each particle carries the difference from
        // the previous sum. Adding 10 over 3 gives sums of 4, 7 and 10, hence shares of 4, 3 and 3
        // that add up exactly. The product is formed in 64 bits because it may not fit an int.
        int total = static_cast<int>((static_cast<int64_t>(addAmount) * kk + nn - 1) / nn);
        p.SetLocalScale(extraScale);
        // The destination is the local origin of the particles' parent, in the same space as
        // start.
        p.StartAnimation(total - previous, start, Vector2(0, 0), particleBurstStartSpeed,
                         particleBurstBrakeLerp, particleBurstDuration);
        previous = total;
        // With n = 0 the loop also ends here after one particle, which then carries the whole
        // amount.
        if (k >= n) break;
    }
}

void CurrencyHudWidget::OnParticleArrived(int carried) {
    // The share is credited before the event, so listeners already find the target raised.
    AddCurrencyWithTextAnimation(carried);
    OnCurrencyParticleMovementFinished.Raise();
}

void CurrencyHudWidget::AddCurrencyWithTextAnimation(int addAmount) {
    _currencyIconAnimationFactor = 1;
    _currencyAmountTextTarget += addAmount;
    if (textIncreaseDuration > 0) {
        // Units per second needed to close the remaining gap within textIncreaseDuration: from 100
        // to 150 in 0.5 s is 100. Each arrival works it out again from the amount shown at that
        // moment. Rounding up keeps the rate at 1 or more while a gap remains.
        _currencyAmountTextIncrease = static_cast<int>(std::ceil(
            (static_cast<float>(_currencyAmountTextTarget) - _currencyAmount) / textIncreaseDuration));
    } else {
        _currencyAmountTextIncrease = 0;
        UpdateCurrencyAmount(static_cast<float>(_currencyAmountTextTarget));
    }
}

void CurrencyHudWidget::Update() {
    // Particles are stepped first, so that an arrival affects the icon and the number in the same
    // frame.
    const float dt = core::Time::deltaTime();
    // Arrivals may add copies to nothing, but never resize the pool mid-walk; index to be safe anyway.
    for (size_t i = 0; i < _currencyAddAnimationParticlePool.size(); ++i)
        _currencyAddAnimationParticlePool[i]->Step(dt);

    if (std::fabs(_currencyIconAnimationFactor) > 1e-6f) {
        if (core::Transform* popped = poppedTransform.get()) {
            float s = math::Lerp(1.0f, iconPopScale, _currencyIconAnimationFactor);
            popped->SetLocalScale(Vector3(s, s, s));
        }
        // The factor falls by this much per second: at 10 it goes from 1 to 0 in 0.1 s. Zero or a
        // negative setting falls back to 10.
        const float speed = iconPopSpeed > 0 ? iconPopSpeed : 10.0f;
        _currencyIconAnimationFactor = std::max(_currencyIconAnimationFactor - speed * dt, 0.0f);
    }

    const float target = static_cast<float>(_currencyAmountTextTarget);
    if (_currencyAmount < target) {
        // Without a positive rate the number jumps to the target; otherwise it advances by rate
        // times dt and is capped so that it cannot overshoot.
        if (_currencyAmountTextIncrease <= 0)
            UpdateCurrencyAmount(target);
        else
            UpdateCurrencyAmount(std::min(_currencyAmount + _currencyAmountTextIncrease * dt, target));
        if (CurrencyAmount() >= _currencyAmountTextTarget) CurrencyAddAnimationFinish();
    }
}

// Settles everything pending at once, without arrival events. With 100 shown, a target of 120 and
// a particle carrying 30, the widget ends on 150. Each particle is deactivated as its share is
// added, so a second call adds nothing.
void CurrencyHudWidget::OnDisable() {
    bool any = false;
    for (auto& p : _currencyAddAnimationParticlePool) {
        if (!p->IsActive) continue;
        p->SetActive(false);
        _currencyAmountTextTarget += p->CarriedCurrency;
        any = true;
    }
    if (any || _currencyAmount != static_cast<float>(_currencyAmountTextTarget))
        UpdateCurrencyAmount(static_cast<float>(_currencyAmountTextTarget));
}

}  // namespace Tandrel::UI::Widgets
