/*
 * Builds the test ad screens and runs their cycle of showing and closing. On creation each screen
 * builds its look under a canvas of its own, which stays inactive until ShowAd. The full-screen
 * ads also keep the caller's callback and stop game time; a button press restores time, hides the
 * screen and then reports through the callback. The shown flag in the base class ties this
 * together: it makes repeated calls harmless and keeps the traced events alternating.
 */
#include "marketing/core/UI/DummyAdScreens.h"

#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/math/Mathf.h"
#include "sdk/SheetUi.h"

namespace Tandrel::MarketingSDK::Core::UI {

namespace core = pw::engine::core;

namespace ui = pw::engine::ui;
using namespace pw::sdk::SheetUi;

// BuildLook is virtual, so it is called from here; a base constructor could not reach the derived
// override. The canvas is switched off directly because Hide returns early while the flag is
// false, and so creation leaves no "hidden" trace.
void DummyAdScreen::OnCreate() {
    shown_ = false;
    ui::RectTransform* root = MakeCanvas(&transform(), std::string(ScreenName()) + "Canvas");
    BuildLook(*root);
    look_ = &root->gameObject();
    look_->SetActive(false);
}

void DummyAdScreen::Show() {
    if (shown_) return;
    shown_ = true;
    if (look_) look_->SetActive(true);
    core::Trace::Record("panel", core::TraceFields{{"name", ScreenName()}, {"event", "shown"}});
}

void DummyAdScreen::Hide() {
    if (!shown_) return;
    shown_ = false;
    if (look_) look_->SetActive(false);
    core::Trace::Record("panel", core::TraceFields{{"name", ScreenName()}, {"event", "hidden"}});
}

void DummyBannerAd::BuildLook(ui::RectTransform& root) {
    auto* go = root.gameObject().scene().CreateGameObject("BackgroundImage", &root,
                                                          std::make_unique<ui::RectTransform>());
    auto* rt = static_cast<ui::RectTransform*>(&go->transform());
    // Anchors across the full width with a width delta of 0 make the strip as wide as its parent.
    // The pivot on the bottom edge lets a changed height grow upwards from the screen's lower
    // border.
    rt->SetAnchors({0, 0}, {1, 0});
    rt->SetPivot({0.5f, 0});
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta({0, 150});
    backgroundImage_ = go->AddComponent<ui::Image>();
    backgroundImage_->SetColor(Color{0.2f, 0.2f, 0.25f, 0.95f});
    MakeLabel(rt, "BannerText", "Test Banner", {0, 0}, {600, 100}, 44, Color{1, 1, 1, 1}, true);
}

// Shows the banner before looking at the height, so 0 still brings it up at its current size: 150
// at first, or 200 if an earlier call passed 200.
void DummyBannerAd::ShowAd(float height) {
    Show();
    if (pw::engine::math::Approximately(height, 0.0f)) return;
    height_ = height;
    if (backgroundImage_) {
        auto& rt = static_cast<ui::RectTransform&>(backgroundImage_->transform());
        rt.SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Vertical, height);
    }
}

void DummyInterstitialAd::BuildLook(ui::RectTransform& root) {
    MakeBackdrop(&root, Color{0.04f, 0.05f, 0.09f, 0.92f});
    MakeLabel(&root, "Title", "Test Interstitial", {0, 420}, {1000, 200}, 96, Color{1, 1, 1, 1}, true);
    MakeLabel(&root, "Subtitle", "The game is paused while this ad shows.", {0, 250}, {1000, 100}, 44,
              Color{0.85f, 0.85f, 0.9f, 1});
    auto* close = MakeButton(&root, "DummyInterstitialAdCloseButton", "Close", {0, -300}, {640, 200},
                             Color{0.85f, 0.25f, 0.25f, 1}, 72);
    close->onClick.Subscribe(*this, [this] { PressClose(); });
}

void DummyRewardedAd::BuildLook(ui::RectTransform& root) {
    MakeBackdrop(&root, Color{0.04f, 0.05f, 0.09f, 0.92f});
    MakeLabel(&root, "Title", "Test Rewarded", {0, 420}, {1000, 200}, 96, Color{1, 1, 1, 1}, true);
    MakeLabel(&root, "Subtitle", "Claim to earn the reward, close to give it up.", {0, 250}, {1000, 100}, 44,
              Color{0.85f, 0.85f, 0.9f, 1});
    auto* claim = MakeButton(&root, "DummyRewardedAdClaimButton", "Claim", {0, -220}, {640, 200},
                             Color{0.13f, 0.7f, 0.3f, 1}, 72);
    claim->onClick.Subscribe(*this, [this] { PressClaim(); });
    auto* close = MakeButton(&root, "DummyRewardedAdCloseButton", "Close", {0, -480}, {640, 200},
                             Color{0.85f, 0.25f, 0.25f, 1}, 72);
    close->onClick.Subscribe(*this, [this] { PressClose(); });
}

void DummyBannerAd::HideAd() {
    Hide();
}

// The callback may be empty, since PressClose tests it before calling.
void DummyInterstitialAd::ShowAd(std::function<void()> closeCallback) {
    closeCallback_ = std::move(closeCallback);
    Show();
    core::Time::SetTimeScale(0);
}

void DummyInterstitialAd::PressClose() {
    // A press while hidden must stop here, or it would set the time scale to 1 during a pause that
    // this screen did not start.
    if (!IsShown()) return;
    core::Time::SetTimeScale(1);
    Hide();
    // The member is emptied before the call, so the callback runs once and may itself call ShowAd
    // with a new callback without losing it. By then time runs again and the screen is hidden.
    if (auto callback = std::exchange(closeCallback_, nullptr)) callback();
}

void DummyRewardedAd::ShowAd(std::function<void(bool)> closeCallback) {
    closeCallback_ = std::move(closeCallback);
    Show();
    core::Time::SetTimeScale(0);
}

void DummyRewardedAd::PressClose() {
    Finish(false);
}
void DummyRewardedAd::PressClaim() {
    Finish(true);
}

// Common end of both buttons. The first press decides the result: Hide clears the shown flag, so a
// later Claim after Close returns at once and cannot report a second outcome.
void DummyRewardedAd::Finish(bool earned) {
    if (!IsShown()) return;
    core::Time::SetTimeScale(1);
    Hide();
    if (auto callback = std::exchange(closeCallback_, nullptr)) callback(earned);
}

}  // namespace Tandrel::MarketingSDK::Core::UI
