// The playable ad's tutorial hand: a screen-space overlay with the widget kit's tap hint (a pointing
// hand and a touch ring) that stands on the piece a solving order taps next, following it from tap
// to tap. It shows while `IsWanted` says so (the first level) and lets every touch through.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "puzzle/PuzzleHint.h"
#include "widgets/TutorialWidgets.h"

class PlayableTutorial : public pw::engine::core::Component {
public:
    static constexpr int SortingOrder = 25;   // over the panels and the HUD, under the transitions
    static constexpr float HandSize = 260;    // canvas units (1080 wide)
    static constexpr float FollowSpeed = 14;  // 1/s: how fast the hand glides to a new piece

    std::function<bool()> IsWanted;

    // Builds the overlay on this object (its hand sprite from `handSprite`, else the kit's drawn hand).
    void Build(const std::string& handSprite);
    bool IsShowing() const;
    // Screen pixels the hand points at while it shows.
    pw::engine::math::Vector2 PointedAt() const { return _pointedAt; }

    void Update() override;

private:
    pw::engine::core::Ref<pw::engine::ui::RectTransform> _canvas;
    pw::engine::core::Ref<pw::engine::ui::RectTransform> _spot;
    pw::engine::core::Ref<Tandrel::UI::Widgets::TutorialTapWidget> _tap;
    PuzzleHint _hint;
    pw::engine::math::Vector2 _pointedAt{};
    bool _placed = false;
};
