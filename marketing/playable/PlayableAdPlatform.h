// The ad adapter of the playable ad: an ad inside an ad has no ad to show, so nothing loads, no format
// is ever available, and a show request ends at once as a missed opportunity (the caller's callback
// runs, a rewarded one without the reward). No banner, no screen, no request leaves the page.
#pragma once
#include "marketing/core/Ads/AdPlatformBase.h"

namespace Tandrel::MarketingSDK::Playable::Ads {

class PlayableAdPlatform : public Core::Ads::AdPlatformBase {
public:
    static constexpr const char* TypeName = "Tandrel.MarketingSDK.Playable.Ads.PlayableAdPlatform";
    static constexpr const char* InterstitialAdUnitID = "PlayableInterstitial";
    static constexpr const char* RewardedAdUnitID = "PlayableRewarded";

    PlayableAdPlatform(pw::engine::core::Component& host, const Core::Settings& settings)
        : AdPlatformBase(host, settings) {}

    const std::string& PlatformID() const override { return platformId_; }
    void Initialize(bool dataSharable) override;
    void DataSharableChanged(bool dataSharable) override { (void)dataSharable; }
    void LoadBanner() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    float GetBannerHeight() override { return 0; }
    void LoadInterstitial() override {}
    bool IsInterstitialAvailable() override { return false; }
    void ShowInterstitial() override;
    void LoadRewarded() override {}
    bool IsRewardedAvailable() override { return false; }
    void ShowRewarded() override;

protected:
    void SetPlatformID(const std::string& id) override { platformId_ = id; }

private:
    std::string platformId_ = "Playable";
};

}  // namespace Tandrel::MarketingSDK::Playable::Ads
