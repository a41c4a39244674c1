// The on-screen message panel of the marketing layer: a short text that fades in (0.4 s), stays (1 s)
// and fades out (0.6 s) on unscaled time; a new message restarts the fade. Placed at the settings'
// vertical position (0..1 of the screen height) once initialised. Drawn with the UI toolkit: a dark
// rounded strip (infoMessagePanel, faded through its canvas group) holding infoMessageText.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "marketing/core/Settings.h"

namespace Tandrel::MarketingSDK::Core::UI {

class InfoDialogPanel : public pw::engine::core::Component {
public:
    static constexpr float ShowMessageFadeInDuration = 0.4f;
    static constexpr float ShowMessageStayDuration = 1.0f;
    static constexpr float ShowMessageFadeOutDuration = 0.6f;

    void OnCreate() override;
    void Update() override;

    void Initialize(const Core::Settings& settings);
    void ShowInfoMessage(const std::string& message);

    bool IsInitialized() const { return isInitialized_; }
    float Alpha() const { return alpha_; }
    const std::string& Message() const { return message_; }
    float VerticalPosition() const { return verticalPosition_; }
    // The alpha `t` seconds after a message was shown.
    static float AlphaAt(float t);

    pw::engine::core::Ref<pw::engine::ui::CanvasGroup> infoMessagePanel;
    pw::engine::core::Ref<pw::engine::ui::Text> infoMessageText;

private:
    void Apply();
    bool isInitialized_ = false;
    float verticalPosition_ = 0.5f;
    double showMessageTime_ = -1;
    float alpha_ = 0;
    std::string message_;
};

}  // namespace Tandrel::MarketingSDK::Core::UI
