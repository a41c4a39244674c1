// A rising-sun burst: PlayPop grows the object from 1 % to full size over popDuration while its
// ray images keep turning at turnSpeed degrees per second, alternately one way and the other.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Tandrel::UI::Widgets {

class JapaneseSunPop : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<pw::engine::ui::CanvasGroup> parentCanvasGroup;
    std::vector<pw::engine::core::Ref<pw::engine::ui::Image>> sunImages;
    bool playPopOnActivate = false;
    float popDuration = 0.3f;
    float turnSpeed = 10;

    static void Reflect(pw::engine::core::Fields<JapaneseSunPop>& f);

    void PlayPop();
    bool IsPopAnimationActive() const { return isPopAnimationActive; }

    void OnCreate() override;
    void OnEnable() override;
    void Update() override;

private:
    bool isPopAnimationActive = false;
    float popAnimationStartTime = 0;
};

}  // namespace Tandrel::UI::Widgets
