/*
 * Plays the stars in two optional phases, an entrance and a fill, each made of staggered tweens.
 * Play stops whatever is running, clamps the count and starts the entrance, whose last tween
 * starts the fill; the end of the last fill raises OnPlayFinished. With both phases off, the stars
 * are set and the event is raised at once. The tweens are kept in _tweens, so that a new Play, a
 * Reset or disabling can kill them.
 */
#include "widgets/StarProgressWidget.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/tween/Transforms.h"
#include "engine/ui/UITweens.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;
using tween::Tween;

void StarItem::Reflect(core::Fields<StarItem>& f) {
    f.Field("parentTransform", &StarItem::parentTransform)
        .Field("fillImage", &StarItem::fillImage)
        .Field("canvasGroup", &StarItem::canvasGroup);
}

void StarProgressWidget::Reflect(core::Fields<StarProgressWidget>& f) {
    f.Field("starItems", &StarProgressWidget::starItems)
        .Field("useStartAnimation", &StarProgressWidget::useStartAnimation)
        .Field("startAnimItemDuration", &StarProgressWidget::startAnimItemDuration)
        .Field("useFillAnimation", &StarProgressWidget::useFillAnimation)
        .Field("fillAnimItemDuration", &StarProgressWidget::fillAnimItemDuration);
}

void StarProgressWidget::OnCreate() {
    for (StarItem& star : starItems) {
        ui::RectTransform* rt = star.parentTransform.get();
        // An assigned group is kept; otherwise one is found on the star's object or added. This
        // comes before Reset, which hides the stars through these groups.
        if (!rt || star.canvasGroup) continue;
        ui::CanvasGroup* group = rt->gameObject().GetComponent<ui::CanvasGroup>();
        if (!group) group = rt->gameObject().AddComponent<ui::CanvasGroup>();
        star.canvasGroup = group;
    }
    Reset();
}

void StarProgressWidget::OnDisable() {
    KillTweens();
}

void StarProgressWidget::KillTweens() {
    for (tween::TweenHandle& t : _tweens) t.Kill();
    _tweens.clear();
}

void StarProgressWidget::Reset() {
    KillTweens();
    for (StarItem& star : starItems) {
        if (ui::Image* fill = star.fillImage.get()) fill->SetFillAmount(0);
        if (useStartAnimation)
            if (ui::CanvasGroup* g = star.canvasGroup.get()) g->alpha = 0;
    }
}

void StarProgressWidget::SetStarsFilledInstant(int filledStarCount) {
    for (size_t i = 0; i < starItems.size(); ++i)
        if (ui::Image* fill = starItems[i].fillImage.get())
            fill->SetFillAmount(static_cast<int>(i) < filledStarCount ? 1.0f : 0.0f);
}

void StarProgressWidget::Play(int filledStarCount) {
    KillTweens();
    _filledStarCount = std::clamp(filledStarCount, 0, static_cast<int>(starItems.size()));
    if (useStartAnimation) {
        // Stars enter empty when a fill follows, and otherwise already in their final state.
        SetStarsFilledInstant(useFillAnimation ? 0 : _filledStarCount);
        PlayStartAnimation();
    } else if (useFillAnimation) {
        PlayFillAnimation();
    } else {
        SetStarsFilledInstant(_filledStarCount);
        OnPlayFinished.Raise();
    }
}

void StarProgressWidget::PlayStartAnimation() {
    core::Ref<StarProgressWidget> self(this);
    auto done = [self] {
        if (!self) return;
        if (self->useFillAnimation)
            self->PlayFillAnimation();
        else
            self->OnPlayFinished.Raise();
    };
    // Without stars there is no last tween to carry the completion, so it runs directly.
    if (starItems.empty()) {
        done();
        return;
    }
    const float d = startAnimItemDuration;
    for (size_t i = 0; i < starItems.size(); ++i) {
        StarItem& star = starItems[i];
        ui::RectTransform* rt = star.parentTransform.get();
        ui::CanvasGroup* group = star.canvasGroup.get();
        // Each star starts as the one before it ends: with a duration of 0.2 the third waits 0.4
        // s.
        const float delay = static_cast<float>(i) * d;
        const bool last = i + 1 == starItems.size();
        if (group) {
            group->alpha = 0;
            _tweens.push_back(ui::UITweens::Fade(*group, 1, d).SetDelay(delay));
        }
        if (rt) {
            rt->SetLocalScale(math::Vector3::one() * 2.0f);
            rt->SetLocalEulerAngles({0, 0, 60});
            _tweens.push_back(tween::Transforms::LocalRotate(*rt, math::Vector3{0, 0, 0}, d).SetDelay(delay));
            Tween scale = tween::Transforms::Scale(*rt, 1.0f, d).SetDelay(delay);
            // The last star ends latest, so its scale tween alone reports the end of the entrance.
            if (last) scale.OnComplete(done);
            _tweens.push_back(scale);
        } else if (last) {
            // Replaces the scale tween of a last star without a transform and fires at the same
            // moment, delay + d.
            _tweens.push_back(Tween::DelayedCall(delay + d, done, false));
        }
    }
}

void StarProgressWidget::PlayFillAnimation() {
    const int n = _filledStarCount;
    // No star to fill means no tween to raise the event, so it is raised here.
    if (n == 0) {
        OnPlayFinished.Raise();
        return;
    }
    core::Ref<StarProgressWidget> self(this);
    const float d = fillAnimItemDuration;
    for (int i = 0; i < n; ++i) {
        ui::Image* fill = starItems[static_cast<size_t>(i)].fillImage.get();
        const bool last = i == n - 1;
        auto finished = [self] {
            if (self) self->OnPlayFinished.Raise();
        };
        if (!fill) {
            // A star without an image still takes its turn: with three stars of 0.5 s the event
            // comes at 1.5 s either way.
            if (last) _tweens.push_back(Tween::DelayedCall(static_cast<float>(i + 1) * d, finished, false));
            continue;
        }
        fill->SetFillAmount(0);
        Tween t = ui::UITweens::FillAmount(*fill, 1, d).SetDelay(static_cast<float>(i) * d);
        if (last) t.OnComplete(finished);
        _tweens.push_back(t);
    }
}

}  // namespace Tandrel::UI::Widgets
