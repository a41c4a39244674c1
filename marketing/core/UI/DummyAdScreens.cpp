#include "marketing/core/UI/DummyAdScreens.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/math/Mathf.h"

namespace Tandrel::MarketingSDK::Core::UI {

namespace core = pw::engine::core;

void DummyAdScreen::OnCreate() { shown_ = false; }

void DummyAdScreen::Show() {
    if (shown_) return;
    shown_ = true;
    core::Trace::Record("panel", core::TraceFields{{"name", ScreenName()}, {"event", "shown"}});
}

void DummyAdScreen::Hide() {
    if (!shown_) return;
    shown_ = false;
    core::Trace::Record("panel", core::TraceFields{{"name", ScreenName()}, {"event", "hidden"}});
}

void DummyBannerAd::ShowAd(float height) {
    Show();
    if (!pw::engine::math::Approximately(height, 0.0f)) height_ = height;
}

void DummyBannerAd::HideAd() { Hide(); }

void DummyInterstitialAd::ShowAd(std::function<void()> closeCallback) {
    closeCallback_ = std::move(closeCallback);
    Show();
    core::Time::SetTimeScale(0);
}

void DummyInterstitialAd::PressClose() {
    if (!IsShown()) return;
    core::Time::SetTimeScale(1);
    Hide();
    if (auto callback = std::exchange(closeCallback_, nullptr)) callback();
}

void DummyRewardedAd::ShowAd(std::function<void(bool)> closeCallback) {
    closeCallback_ = std::move(closeCallback);
    Show();
    core::Time::SetTimeScale(0);
}

void DummyRewardedAd::PressClose() { Finish(false); }
void DummyRewardedAd::PressClaim() { Finish(true); }

void DummyRewardedAd::Finish(bool earned) {
    if (!IsShown()) return;
    core::Time::SetTimeScale(1);
    Hide();
    if (auto callback = std::exchange(closeCallback_, nullptr)) callback(earned);
}

}  // namespace Tandrel::MarketingSDK::Core::UI
