// A timing meter: a pin sweeps along a bar and back every pinLoopDuration; the bar (a
// GradientColorImage) shows the correct area. A tap (the primary pointer pressed this frame) scores
// how close the pin was to the area's centre, 0..1, through OnUserClicked; full marks inside the
// solidified middle share of the area, falling linearly to 0 at its edges.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/ui/Image.h"
#include "widgets/GradientColorImage.h"

namespace Tandrel::UI::Widgets {

class AccuracyMechanicWidget : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<GradientColorImage> gradientColorImage;
    pw::engine::core::Ref<pw::engine::ui::Image> pinImage;
    pw::engine::math::Color falseAreaColor{0.96f, 0.65f, 0.13f, 1};
    pw::engine::math::Color correctAreaColor{0.56f, 0.83f, 0.16f, 1};
    float correctAreaPosition = 0.5f;
    float correctAreaWidth = 0.25f;
    float correctAreaSolidifyFactor = 0;
    float pinLoopDuration = 2;
    bool autoRandomPosition = false;
    pw::engine::core::Event<float> OnUserClicked;

    static void Reflect(pw::engine::core::Fields<AccuracyMechanicWidget>& f);

    // Places the area's centre at p along the room the area leaves inside the bar.
    void SetCorrectAreaPosition(float position);
    void SetRandomCorrectAreaPosition();
    void UpdateGradientColorImage();
    // The score a tap would get with the pin at `factor` (0..1 along the bar).
    float ScoreAt(float factor) const;
    float LastMovementFactor() const { return _lastMovementFactor; }

    void OnEnable() override;
    void Update() override;

private:
    float _pinMovementTime = 0;
    float _lastMovementFactor = 0;
};

}  // namespace Tandrel::UI::Widgets
