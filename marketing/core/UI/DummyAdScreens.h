// The dummy ad adapter's test screens: a banner, an interstitial with a close button, and a rewarded ad
// with close and claim buttons. Each hides itself when created; the two full-screen ones pause the game
// (time scale 0) while shown and resume it (time scale 1) when a button closes them. Showing and hiding
// are traced as kind "panel" {"name": the screen's type name, "event": "shown"|"hidden"}. The look is
// built with the UI toolkit: a bottom strip for the banner, a dimmed full-screen test screen with a
// title ("Test Interstitial", "Test Rewarded") and big buttons named "DummyInterstitialAdCloseButton",
// "DummyRewardedAdCloseButton" and "DummyRewardedAdClaimButton" for scripts and the autoplayer.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Tandrel::MarketingSDK::Core::UI {

class DummyAdScreen : public pw::engine::core::Component {
public:
    bool IsShown() const { return shown_; }
    void OnCreate() override;

protected:
    virtual const char* ScreenName() const = 0;
    // Builds the screen's objects under `root` (a full-screen canvas, hidden while the screen is).
    virtual void BuildLook(pw::engine::ui::RectTransform& root) = 0;
    void Show();
    void Hide();

private:
    bool shown_ = false;
    pw::engine::core::Ref<pw::engine::core::GameObject> look_;
};

class DummyBannerAd : public DummyAdScreen {
public:
    // Shows the banner; a height not approximately 0 sets the background's height in pixels.
    void ShowAd(float height);
    void HideAd();
    float BannerHeight() const { return height_; }

    pw::engine::ui::Image* backgroundImage() const { return backgroundImage_.get(); }

protected:
    const char* ScreenName() const override { return "DummyBannerAd"; }
    void BuildLook(pw::engine::ui::RectTransform& root) override;

private:
    float height_ = 0;
    pw::engine::core::Ref<pw::engine::ui::Image> backgroundImage_;
};

class DummyInterstitialAd : public DummyAdScreen {
public:
    void ShowAd(std::function<void()> closeCallback);
    // The close button: resume, hide, call the kept callback once.
    void PressClose();

protected:
    const char* ScreenName() const override { return "DummyInterstitialAd"; }
    void BuildLook(pw::engine::ui::RectTransform& root) override;

private:
    std::function<void()> closeCallback_;
};

class DummyRewardedAd : public DummyAdScreen {
public:
    void ShowAd(std::function<void(bool)> closeCallback);
    void PressClose();  // callback(false)
    void PressClaim();  // callback(true)

protected:
    const char* ScreenName() const override { return "DummyRewardedAd"; }
    void BuildLook(pw::engine::ui::RectTransform& root) override;

private:
    void Finish(bool earned);
    std::function<void(bool)> closeCallback_;
};

}  // namespace Tandrel::MarketingSDK::Core::UI
