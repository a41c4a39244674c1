#include "marketing/core/UI/InfoDialogPanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Tandrel::MarketingSDK::Core::UI {

namespace core = pw::engine::core;

void InfoDialogPanel::OnCreate() { alpha_ = 0; }

void InfoDialogPanel::Initialize(const Core::Settings& settings) {
    verticalPosition_ = settings.InfoDialogVerticalPosition;
    isInitialized_ = true;
}

void InfoDialogPanel::ShowInfoMessage(const std::string& message) {
    if (!isInitialized_) {
        core::Log::Error("Info Dialog Panel not initialized. Canceling show info message request.");
        return;
    }
    showMessageTime_ = core::Time::unscaledTimeAsDouble();
    alpha_ = 0;
    message_ = message;
}

float InfoDialogPanel::AlphaAt(float t) {
    const float in = ShowMessageFadeInDuration, stay = in + ShowMessageStayDuration;
    const float out = stay + ShowMessageFadeOutDuration;
    if (t < in) return t / in;
    if (t < stay) return 1;
    if (t < out) return 1 - std::clamp((t - stay) / ShowMessageFadeOutDuration, 0.0f, 1.0f);
    return 0;
}

void InfoDialogPanel::Update() {
    if (showMessageTime_ < 0) return;
    alpha_ = AlphaAt(static_cast<float>(core::Time::unscaledTimeAsDouble() - showMessageTime_));
}

}  // namespace Tandrel::MarketingSDK::Core::UI
