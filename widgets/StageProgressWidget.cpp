/*
 * Lays out a row of knobs and bars and runs the stage-pass sequence as a chain of callbacks. The
 * row starts the active knob's check animation; its end calls AfterKnob, which starts the bar's
 * fill, whose end calls Finish, and that moves the active index on and calls the caller back.
 * Knobs and bars time themselves in their own Update, so the row has none. Initialize belongs
 * before the first PlayStagePassAnimation: until then the lists are empty and the sequence ends at
 * once.
 */
#include "widgets/StageProgressWidget.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "widgets/WidgetClone.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;

namespace {
// Null when the transform is not a RectTransform; callers then skip the placing, or count the
// width as 0.
ui::RectTransform* RectOf(core::Component& c) {
    return dynamic_cast<ui::RectTransform*>(&c.transform());
}
void Show(ui::Image* image, bool shown) {
    if (image) image->gameObject().SetActive(shown);
}
}  // namespace

// Knob.

void StageProgressWidgetKnob::Reflect(core::Fields<StageProgressWidgetKnob>& f) {
    f.Field("backgroundImage", &StageProgressWidgetKnob::backgroundImage)
        .Field("iconImage", &StageProgressWidgetKnob::iconImage)
        .Field("checkImage", &StageProgressWidgetKnob::checkImage)
        .Field("standardBackgroundSprite", &StageProgressWidgetKnob::standardBackgroundSprite)
        .Field("activeBackgroundSprite", &StageProgressWidgetKnob::activeBackgroundSprite);
}

void StageProgressWidgetKnob::SetBackground(bool active) {
    if (ui::Image* bg = backgroundImage.get())
        bg->SetSprite(active ? activeBackgroundSprite.get() : standardBackgroundSprite.get());
}

// Drops a running check animation without calling its callback, and restores the scale and alpha
// it may have left halfway.
void StageProgressWidgetKnob::Initialize(bool isActive, bool isChecked, float duration, float startScale) {
    _stagePassAnimationDuration = duration;
    _stagePassAnimationStartScale = startScale;
    _isStagePassAnimationActive = false;
    _stagePassAnimationFinishCallback = nullptr;
    SetBackground(isActive);
    if (ui::Image* check = checkImage.get()) {
        Show(check, isChecked);
        check->transform().SetLocalScale(math::Vector3::one());
        check->SetAlpha(1);
    }
}

void StageProgressWidgetKnob::SetIcon(std::shared_ptr<ui::Sprite> sprite) {
    ui::Image* icon = iconImage.get();
    if (!icon) return;
    icon->SetSprite(sprite);
    Show(icon, sprite != nullptr);
}

void StageProgressWidgetKnob::SetAsActiveItem() {
    Show(checkImage.get(), false);
    SetBackground(true);
}

void StageProgressWidgetKnob::PlayStagePassAnimation(std::function<void()> callback) {
    _stagePassAnimationFinishCallback = std::move(callback);
    _isStagePassAnimationActive = true;
    _stagePassAnimationStartTime = core::Time::time();
    if (ui::Image* check = checkImage.get()) {
        // Scale and alpha are set before the check is shown, so it does not appear at its old size
        // first.
        check->transform().SetLocalScale(math::Vector3::one() * _stagePassAnimationStartScale);
        check->SetAlpha(0);
        Show(check, true);
    }
}

void StageProgressWidgetKnob::Update() {
    if (!_isStagePassAnimationActive) return;
    // A duration of 0 or less finishes at the first Update instead of dividing by zero.
    const float t = _stagePassAnimationDuration > 0
                        ? (core::Time::time() - _stagePassAnimationStartTime) / _stagePassAnimationDuration
                        : 1.0f;
    // Clamped so that a late frame cannot overshoot. With a start scale of 3, halfway gives scale
    // 2 and alpha 0.5.
    const float k = math::Clamp01(t);
    if (ui::Image* check = checkImage.get()) {
        check->transform().SetLocalScale(math::Vector3::one() *
                                         math::Lerp(_stagePassAnimationStartScale, 1, k));
        check->SetAlpha(math::Lerp(0, 1, k));
    }
    if (t < 1) return;
    _isStagePassAnimationActive = false;
    // The callback is moved out and the state cleared before the call, so it may start a new
    // animation here without that being wiped afterwards.
    auto callback = std::move(_stagePassAnimationFinishCallback);
    _stagePassAnimationFinishCallback = nullptr;
    if (callback) callback();
}

// Fill bar.

void StageProgressWidgetFillBar::Reflect(core::Fields<StageProgressWidgetFillBar>& f) {
    f.Field("fillImage", &StageProgressWidgetFillBar::fillImage);
}

// Sets the bar to one of its end states; a fill still running is dropped without its callback.
void StageProgressWidgetFillBar::Initialize(bool isFilled, float duration) {
    _stagePassAnimationDuration = duration;
    _isStagePassAnimationActive = false;
    _stagePassAnimationFinishCallback = nullptr;
    if (ui::Image* fill = fillImage.get()) fill->SetFillAmount(isFilled ? 1.0f : 0.0f);
}

void StageProgressWidgetFillBar::PlayStagePassAnimation(std::function<void()> callback) {
    _stagePassAnimationFinishCallback = std::move(callback);
    _isStagePassAnimationActive = true;
    _stagePassAnimationStartTime = core::Time::time();
    if (ui::Image* fill = fillImage.get()) fill->SetFillAmount(0);
}

void StageProgressWidgetFillBar::Update() {
    if (!_isStagePassAnimationActive) return;
    const float t = _stagePassAnimationDuration > 0
                        ? (core::Time::time() - _stagePassAnimationStartTime) / _stagePassAnimationDuration
                        : 1.0f;
    if (ui::Image* fill = fillImage.get()) fill->SetFillAmount(math::Clamp01(t));
    if (t < 1) return;
    _isStagePassAnimationActive = false;
    // As in the knob, the state is cleared first and the callback runs last.
    auto callback = std::move(_stagePassAnimationFinishCallback);
    _stagePassAnimationFinishCallback = nullptr;
    if (callback) callback();
}

// Row.

void StageProgressWidget::Reflect(core::Fields<StageProgressWidget>& f) {
    f.Field("fillBarSample", &StageProgressWidget::fillBarSample)
        .Field("knobSample", &StageProgressWidget::knobSample)
        .Field("knobDistance", &StageProgressWidget::knobDistance)
        .Field("fillBarSizeOffset", &StageProgressWidget::fillBarSizeOffset)
        .Field("knobAnimationDuration", &StageProgressWidget::knobAnimationDuration)
        .Field("knobAnimationStartScale", &StageProgressWidget::knobAnimationStartScale)
        .Field("fillBarAnimationDuration", &StageProgressWidget::fillBarAnimationDuration);
}

// The authored samples take the first place in each list, so they are part of the row and not just
// templates. Later calls add nothing, as the lists are no longer empty.
void StageProgressWidget::EnsureSamples() {
    if (_fillBars.empty() && fillBarSample) _fillBars.push_back(fillBarSample);
    if (_knobs.empty() && knobSample) _knobs.push_back(knobSample);
}

// Input that is refused leaves the active index and the count as they were, since both checks
// return before these change.
void StageProgressWidget::Initialize(int itemCount, int activeItemIndex) {
    if (itemCount < 1) {
        core::Log::Error("Item count must be at least 1! Canceling Stage Progress Widget initialization.");
        return;
    }
    EnsureSamples();
    StageProgressWidgetKnob* knob0 = knobSample.get();
    StageProgressWidgetFillBar* bar0 = fillBarSample.get();
    if (!knob0 || !bar0) {
        core::Log::Error(
            "Stage Progress Widget needs its knob and fill bar samples; initialization canceled.");
        return;
    }
    // The upper bound is itemCount itself, one past the last knob: that value means every stage is
    // passed, so all bars are full, all knobs checked and none active.
    _activeItemIndex = std::clamp(activeItemIndex, 0, itemCount);
    _totalItemCount = itemCount;

    core::Transform* barParent = bar0->transform().parent();
    // Four stages need three bars: the sample and two copies. A later call with three stages
    // clones nothing and hides the third bar below.
    while (static_cast<int>(_fillBars.size()) < itemCount - 1) {
        core::GameObject* copy = CloneObject(bar0->gameObject(), barParent);
        // Puts the copy ahead of its siblings, so knobs under the same parent come after it in the
        // child order.
        copy->transform().SetAsFirstSibling();
        _fillBars.emplace_back(copy->GetComponent<StageProgressWidgetFillBar>());
    }
    core::Transform* knobParent = knob0->transform().parent();
    while (static_cast<int>(_knobs.size()) < itemCount) {
        core::GameObject* copy = CloneObject(knob0->gameObject(), knobParent);
        auto* k = copy->GetComponent<StageProgressWidgetKnob>();
        // The sprites are handed over explicitly: SpriteRef reflects only its name, so a sprite
        // set in code is not in its reflected data.
        k->standardBackgroundSprite = knob0->standardBackgroundSprite;
        k->activeBackgroundSprite = knob0->activeBackgroundSprite;
        _knobs.emplace_back(k);
    }

    const ui::RectTransform* knobRect = RectOf(*knob0);
    const float w = knobRect ? knobRect->size().x : 0.0f;
    // Distance between knob centres; knobDistance is the gap between their edges. Knobs 60 wide
    // with a gap of 100 give a step of 160.
    const float step = w + knobDistance;
    for (size_t i = 0; i < _fillBars.size(); ++i) {
        StageProgressWidgetFillBar* bar = _fillBars[i].get();
        if (!bar) continue;
        const bool shown = static_cast<int>(i) < itemCount - 1;
        bar->gameObject().SetActive(shown);
        if (!shown) continue;
        if (ui::RectTransform* rt = RectOf(*bar)) {
            // Bar i lies midway between knobs i and i + 1: four stages with a step of 160 put the
            // bars at -160, 0 and 160.
            rt->SetAnchoredPosition({(static_cast<float>(i) - (itemCount - 2) / 2.0f) * step, 0});
            // The bar spans the gap plus the offset: 100 + 10 = 110, which with centred pivots
            // overlaps the knob on each side by 5.
            rt->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Horizontal,
                                          knobDistance + fillBarSizeOffset);
        }
        bar->Initialize(static_cast<int>(i) < _activeItemIndex, fillBarAnimationDuration);
    }
    for (size_t j = 0; j < _knobs.size(); ++j) {
        StageProgressWidgetKnob* k = _knobs[j].get();
        if (!k) continue;
        const bool shown = static_cast<int>(j) < itemCount;
        k->gameObject().SetActive(shown);
        if (!shown) continue;
        // Icons start hidden; the overload that takes sprites sets them only after this call, or
        // they would be hidden again.
        if (ui::Image* icon = k->iconImage.get()) icon->gameObject().SetActive(false);
        // Centred in the same way: four knobs with a step of 160 are at -240, -80, 80 and 240.
        if (ui::RectTransform* rt = RectOf(*k))
            rt->SetAnchoredPosition({(static_cast<float>(j) - (itemCount - 1) / 2.0f) * step, 0});
        const int index = static_cast<int>(j);
        // With active index 2 of four, knobs 0 and 1 are checked, knob 2 has the active background
        // and knob 3 is plain.
        k->Initialize(index == _activeItemIndex, index < _activeItemIndex, knobAnimationDuration,
                      knobAnimationStartScale);
    }
    // The shown knobs and bars have dropped their callbacks above, so the row forgets its sequence
    // too; whoever started it is not called back.
    _isStagePassAnimationActive = false;
    _stagePassAnimationFinishCallback = nullptr;
}

void StageProgressWidget::Initialize(const std::vector<std::shared_ptr<ui::Sprite>>& itemIcons,
                                     int activeItemIndex) {
    if (itemIcons.empty()) {
        core::Log::Error("Item count must be at least 1! Canceling Stage Progress Widget initialization.");
        return;
    }
    Initialize(static_cast<int>(itemIcons.size()), activeItemIndex);
    for (size_t i = 0; i < itemIcons.size(); ++i) SetItemIcon(static_cast<int>(i), itemIcons[i]);
}

// An index outside the list is ignored.
void StageProgressWidget::SetItemIcon(int itemIndex, std::shared_ptr<ui::Sprite> sprite) {
    if (itemIndex < 0 || itemIndex >= static_cast<int>(_knobs.size())) return;
    if (StageProgressWidgetKnob* k = _knobs[static_cast<size_t>(itemIndex)].get())
        k->SetIcon(std::move(sprite));
}

// Null when the index is outside the list, as before the first Initialize.
StageProgressWidgetKnob* StageProgressWidget::ActiveItemKnob() const {
    return _activeItemIndex >= 0 && _activeItemIndex < static_cast<int>(_knobs.size())
               ? _knobs[static_cast<size_t>(_activeItemIndex)].get()
               : nullptr;
}

StageProgressWidgetFillBar* StageProgressWidget::ActiveItemFillBar() const {
    return _activeItemIndex >= 0 && _activeItemIndex < static_cast<int>(_fillBars.size())
               ? _fillBars[static_cast<size_t>(_activeItemIndex)].get()
               : nullptr;
}

void StageProgressWidget::PlayStagePassAnimation(std::function<void()> callback) {
    // A second start is refused and its callback dropped, because the row can hold only one
    // callback at a time.
    if (_isStagePassAnimationActive) {
        core::Log::Error(
            "Stage pass animation is working already. Can't start new one without finishing previous.");
        return;
    }
    _isStagePassAnimationActive = true;
    _stagePassAnimationFinishCallback = std::move(callback);
    // The lambda holds a Ref and tests it before use, as the row may be gone by the time the knob
    // finishes.
    core::Ref<StageProgressWidget> self(this);
    if (StageProgressWidgetKnob* knob = ActiveItemKnob())
        knob->PlayStagePassAnimation([self] {
            if (self) self->AfterKnob();
        });
    else
        AfterKnob();
}

void StageProgressWidget::AfterKnob() {
    // Only a bar that is part of the row is animated: the list keeps hidden surplus bars.
    StageProgressWidgetFillBar* bar = _activeItemIndex < _totalItemCount - 1 ? ActiveItemFillBar() : nullptr;
    // No bar follows the last stage, so the sequence ends without a fill.
    if (!bar) {
        Finish();
        return;
    }
    core::Ref<StageProgressWidget> self(this);
    bar->PlayStagePassAnimation([self] {
        if (self) self->Finish();
    });
}

void StageProgressWidget::Finish() {
    // In a row of three the index goes from 0 to 1 to 2 and then stays, which leaves the last knob
    // showing its check mark.
    if (_activeItemIndex < _totalItemCount - 1) {
        ++_activeItemIndex;
        if (StageProgressWidgetKnob* knob = ActiveItemKnob()) knob->SetAsActiveItem();
    }
    _isStagePassAnimationActive = false;
    // The busy flag is already cleared here, so the callback can start the next stage's animation
    // without being refused.
    auto callback = std::move(_stagePassAnimationFinishCallback);
    _stagePassAnimationFinishCallback = nullptr;
    if (callback) callback();
}

}  // namespace Tandrel::UI::Widgets
