// The dummy ad adapter's test screens: a banner, an interstitial with a close button, and a rewarded ad
// with close and claim buttons. Each hides itself when created; the two full-screen ones pause the game
// (time scale 0) while shown and resume it (time scale 1) when a button closes them. Showing and hiding
// are traced as kind "panel" {"name": the screen's type name, "event": "shown"|"hidden"}. The buttons are
// named "<Screen>CloseButton" and "DummyRewardedAdClaimButton" for scripts and the autoplayer.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace Tandrel::MarketingSDK::Core::UI {

class DummyAdScreen : public pw::engine::core::Component {
public:
    bool IsShown() const { return shown_; }
    void OnCreate() override;

protected:
    virtual const char* ScreenName() const = 0;
    void Show();
    void Hide();

private:
    bool shown_ = false;
};

class DummyBannerAd : public DummyAdScreen {
public:
    // Shows the banner; a height not approximately 0 sets the background's height in pixels.
    void ShowAd(float height);
    void HideAd();
    float BannerHeight() const { return height_; }

protected:
    const char* ScreenName() const override { return "DummyBannerAd"; }

private:
    float height_ = 0;
};

class DummyInterstitialAd : public DummyAdScreen {
public:
    void ShowAd(std::function<void()> closeCallback);
    // The close button: resume, hide, call the kept callback once.
    void PressClose();

protected:
    const char* ScreenName() const override { return "DummyInterstitialAd"; }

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

private:
    void Finish(bool earned);
    std::function<void(bool)> closeCallback_;
};

}  // namespace Tandrel::MarketingSDK::Core::UI
