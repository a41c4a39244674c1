// A row of stage knobs joined by fill bars. Initialize lays out itemCount knobs (copies of the
// authored sample knob, the bars copies of the sample bar) centred on the row; passed stages show
// full bars and check marks, the active stage the active background. PlayStagePassAnimation pops
// the active knob's check mark in, fills the bar after it, moves the active stage on and calls
// back. The knobs and bars only grow; surplus ones are hidden.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/ui/Image.h"
#include "widgets/SpriteRef.h"

namespace Tandrel::UI::Widgets {

class StageProgressWidgetKnob : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<pw::engine::ui::Image> backgroundImage;
    pw::engine::core::Ref<pw::engine::ui::Image> iconImage;
    pw::engine::core::Ref<pw::engine::ui::Image> checkImage;
    SpriteRef standardBackgroundSprite;
    SpriteRef activeBackgroundSprite;

    static void Reflect(pw::engine::core::Fields<StageProgressWidgetKnob>& f);

    void Initialize(bool isActive, bool isChecked, float duration, float startScale);
    // Shows the icon, or hides the icon image when null.
    void SetIcon(std::shared_ptr<pw::engine::ui::Sprite> sprite);
    // Hides the check mark and shows the active background.
    void SetAsActiveItem();
    void PlayStagePassAnimation(std::function<void()> callback);
    bool IsStagePassAnimationActive() const { return _isStagePassAnimationActive; }

    void Update() override;

private:
    void SetBackground(bool active);
    float _stagePassAnimationDuration = 0.3f;
    float _stagePassAnimationStartScale = 3;
    bool _isStagePassAnimationActive = false;
    float _stagePassAnimationStartTime = 0;
    std::function<void()> _stagePassAnimationFinishCallback;
};

class StageProgressWidgetFillBar : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<pw::engine::ui::Image> fillImage;

    static void Reflect(pw::engine::core::Fields<StageProgressWidgetFillBar>& f);

    void Initialize(bool isFilled, float duration);
    void PlayStagePassAnimation(std::function<void()> callback);
    bool IsStagePassAnimationActive() const { return _isStagePassAnimationActive; }

    void Update() override;

private:
    float _stagePassAnimationDuration = 0.5f;
    bool _isStagePassAnimationActive = false;
    float _stagePassAnimationStartTime = 0;
    std::function<void()> _stagePassAnimationFinishCallback;
};

class StageProgressWidget : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<StageProgressWidgetFillBar> fillBarSample;
    pw::engine::core::Ref<StageProgressWidgetKnob> knobSample;
    float knobDistance = 100;
    float fillBarSizeOffset = 10;
    float knobAnimationDuration = 0.3f;
    float knobAnimationStartScale = 3;
    float fillBarAnimationDuration = 0.5f;

    static void Reflect(pw::engine::core::Fields<StageProgressWidget>& f);

    void Initialize(int itemCount, int activeItemIndex);
    void Initialize(const std::vector<std::shared_ptr<pw::engine::ui::Sprite>>& itemIcons,
                    int activeItemIndex);
    void SetItemIcon(int itemIndex, std::shared_ptr<pw::engine::ui::Sprite> sprite);
    void PlayStagePassAnimation(std::function<void()> callback);

    int ActiveItemIndex() const { return _activeItemIndex; }
    int TotalItemCount() const { return _totalItemCount; }
    StageProgressWidgetKnob* ActiveItemKnob() const;
    StageProgressWidgetFillBar* ActiveItemFillBar() const;
    bool IsStagePassAnimationActive() const { return _isStagePassAnimationActive; }
    const std::vector<pw::engine::core::Ref<StageProgressWidgetKnob>>& Knobs() const { return _knobs; }
    const std::vector<pw::engine::core::Ref<StageProgressWidgetFillBar>>& FillBars() const {
        return _fillBars;
    }

private:
    void EnsureSamples();
    void Finish();
    void AfterKnob();
    int _activeItemIndex = 0;
    int _totalItemCount = 0;
    bool _isStagePassAnimationActive = false;
    std::vector<pw::engine::core::Ref<StageProgressWidgetFillBar>> _fillBars;
    std::vector<pw::engine::core::Ref<StageProgressWidgetKnob>> _knobs;
    std::function<void()> _stagePassAnimationFinishCallback;
};

}  // namespace Tandrel::UI::Widgets
