/*
 * Shows a short message that fades in, stays and fades out without taking input. OnCreate builds
 * the card fully transparent, Initialize places it and permits showing, ShowInfoMessage notes the
 * start time, and Update derives the opacity from the time passed since then. Unscaled time keeps
 * the fade running while the time scale is 0.
 */
#include "marketing/core/UI/InfoDialogPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "sdk/SheetUi.h"

namespace Tandrel::MarketingSDK::Core::UI {

namespace core = pw::engine::core;

void InfoDialogPanel::OnCreate() {
    using namespace pw::sdk::SheetUi;
    alpha_ = 0;
    auto* canvas = MakeCanvas(&transform(), "InfoDialogCanvas", kSheetSortingOrder + 10);
    auto* card = MakeCard(canvas, "InfoMessagePanel", {0, 0}, {900, 160}, Color{0.08f, 0.08f, 0.1f, 0.9f});
    // Together with blocksRaycasts below, this lets touches reach what lies behind; the card stays
    // active even when transparent.
    card->raycastTarget = false;
    infoMessagePanel = card->gameObject().AddComponent<pw::engine::ui::CanvasGroup>();
    infoMessagePanel->blocksRaycasts = false;
    infoMessageText =
        MakeLabel(&card->transform(), "InfoMessageText", "", {0, 0}, {860, 140}, 44, Color{1, 1, 1, 1});
    Apply();
}

void InfoDialogPanel::Apply() {
    if (infoMessagePanel) infoMessagePanel->alpha = alpha_;
    if (infoMessageText) infoMessageText->SetText(message_);
}

void InfoDialogPanel::Initialize(const Core::Settings& settings) {
    verticalPosition_ = settings.InfoDialogVerticalPosition;
    if (infoMessagePanel) {
        auto& rt = static_cast<pw::engine::ui::RectTransform&>(infoMessagePanel->transform());
        // Equal lower and upper anchors pin the card at a fraction of the parent's height, 0.5
        // being the middle, without stretching it.
        rt.SetAnchors({rt.anchorMin().x, verticalPosition_}, {rt.anchorMax().x, verticalPosition_});
        rt.SetAnchoredPosition({rt.anchoredPosition().x, 0});
    }
    isInitialized_ = true;
}

void InfoDialogPanel::ShowInfoMessage(const std::string& message) {
    if (!isInitialized_) {
        core::Log::Error("Info Dialog Panel not initialized. Canceling show info message request.");
        return;
    }
    // A new message replaces one still visible and fades in from 0; nothing is queued.
    showMessageTime_ = core::Time::unscaledTimeAsDouble();
    alpha_ = 0;
    message_ = message;
    Apply();
}

// With durations of 1, 2 and 1, for example, t = 0.5 gives 0.5, t = 2 gives 1, t = 3.5 gives 0.5,
// and from 4 on it is 0.
float InfoDialogPanel::AlphaAt(float t) {
    const float in = ShowMessageFadeInDuration, stay = in + ShowMessageStayDuration;
    const float out = stay + ShowMessageFadeOutDuration;
    if (t < in) return t / in;
    if (t < stay) return 1;
    if (t < out) return 1 - std::clamp((t - stay) / ShowMessageFadeOutDuration, 0.0f, 1.0f);
    return 0;
}

void InfoDialogPanel::Update() {
    // A negative start time means there is no message to animate.
    if (showMessageTime_ < 0) return;
    alpha_ = AlphaAt(static_cast<float>(core::Time::unscaledTimeAsDouble() - showMessageTime_));
    Apply();
}

}  // namespace Tandrel::MarketingSDK::Core::UI
