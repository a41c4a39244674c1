// The stand-alone ad adapter: every ad loads at once and is always available; with ShowDummyAds set it
// shows the three test screens (the full-screen ones pause the game until closed), otherwise a show
// completes at once (a rewarded one with the reward granted).
#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "marketing/core/Ads/AdPlatformBase.h"
#include "marketing/core/UI/DummyAdScreens.h"

namespace Tandrel::MarketingSDK::Dummy::Ads {

class DummyAdPlatform : public Core::Ads::AdPlatformBase {
public:
    static constexpr const char* TypeName = "Tandrel.MarketingSDK.Dummy.Ads.DummyAdPlatform";
    static constexpr const char* BannerAdUnitID = "DummyBanner";
    static constexpr const char* InterstitialAdUnitID = "DummyInterstitial";
    static constexpr const char* RewardedAdUnitID = "DummyRewarded";
    static inline const pw::engine::math::Vector2 BannerPhoneSize{320, 50};
    static inline const pw::engine::math::Vector2 BannerTabletSize{728, 90};

    DummyAdPlatform(pw::engine::core::Component& host, const Core::Settings& settings)
        : AdPlatformBase(host, settings) {}

    const std::string& PlatformID() const override { return platformId_; }
    void Initialize(bool dataSharable) override;
    void DataSharableChanged(bool dataSharable) override { (void)dataSharable; }
    void LoadBanner() override {}
    void ShowBanner() override;
    void HideBanner() override;
    float GetBannerHeight() override;
    void LoadInterstitial() override { InterstitialLoadFinished(InterstitialAdUnitID, true); }
    bool IsInterstitialAvailable() override { return true; }
    void ShowInterstitial() override;
    void LoadRewarded() override { RewardedLoadFinished(RewardedAdUnitID, true); }
    bool IsRewardedAvailable() override { return true; }
    void ShowRewarded() override;
    // One line: the banner shown or hidden and how many full-screen ads were shown.
    void DrawImmediateGui() override;

    Core::UI::DummyBannerAd* BannerScreen() const { return banner_.get(); }
    Core::UI::DummyInterstitialAd* InterstitialScreen() const { return interstitial_.get(); }
    Core::UI::DummyRewardedAd* RewardedScreen() const { return rewarded_.get(); }

protected:
    void SetPlatformID(const std::string& id) override { platformId_ = id; }

private:
    std::string platformId_ = "Dummy";
    bool bannerShown_ = false;
    int interstitialsShown_ = 0, rewardedShown_ = 0;
    pw::engine::core::Ref<Core::UI::DummyBannerAd> banner_;
    pw::engine::core::Ref<Core::UI::DummyInterstitialAd> interstitial_;
    pw::engine::core::Ref<Core::UI::DummyRewardedAd> rewarded_;
};

}  // namespace Tandrel::MarketingSDK::Dummy::Ads
