// The ad manager: owns the ad adapter named in the settings (the dummy when the name does not resolve),
// keeps the interstitial cooldown (on unscaled real time), reloads after every show, retries failed
// loads after 2, 4, 8 ... 64 s, holds the caller's completion callback and the rewarded origin, and
// re-raises the adapter's events with the platform id (and origin) for the facade.
//
// A completion callback is taken and cleared before it is called, and a close or missed-opportunity
// event with no show of that kind in flight is ignored, so a late or repeated close never calls a
// callback (or pays a reward) twice. Every request, show, close and reward is traced as kind "ad"
// {"format": "banner"|"interstitial"|"rewarded", "event", "origin"}.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "marketing/core/Ads/AdPlatformBase.h"
#include "marketing/core/ManagerBase.h"

namespace Tandrel::MarketingSDK::Core::Ads {

class AdManager : public ManagerBase {
public:
    static constexpr const char* DummyPlatformTypeName = "Tandrel.MarketingSDK.Dummy.Ads.DummyAdPlatform";
    static constexpr float DefaultInterstitialCooldown = 30;

    AdManager(pw::engine::core::Component& host, const Core::Settings& settings);
    ~AdManager() override;

    template <class... A>
    using Event = pw::engine::core::Event<A...>;
    // (platform id, ad unit id, ...)
    Event<std::string, std::string> OnBannerLoadRequested, OnBannerLoaded, OnBannerShowed, OnBannerClicked;
    Event<std::string, std::string, AdInfo> OnBannerImpression;
    Event<std::string, std::string> OnInterstitialLoadRequested, OnInterstitialLoaded, OnInterstitialShowed,
        OnInterstitialClicked;
    Event<std::string, std::string, AdFailReason> OnInterstitialShowFailed;
    Event<std::string, std::string, AdInfo> OnInterstitialImpression;
    Event<std::string, std::string> OnRewardedLoadRequested, OnRewardedLoaded;
    Event<std::string, std::string, std::string> OnRewardedShowed, OnRewardedClicked, OnRewardedRewardEarned;
    Event<std::string, std::string, std::string, AdFailReason> OnRewardedShowFailed;
    Event<std::string, std::string, std::string, AdInfo> OnRewardedImpression;

    AdPlatformBase* adPlatform() const { return adPlatform_.get(); }
    bool IsDummy() const { return isDummy_; }
    bool IsInitialized() const { return adPlatform_ && adPlatform_->IsInitialized(); }
    float InterstitialCooldown() const { return interstitialCooldown_; }
    // Seconds left; negative once the cooldown is over.
    float InterstitialCooldownLeft() const;

    void Initialize(bool dataSharable, bool isFirstSession, Utilities::UtcTime firstSessionTime) override;
    void ApplicationPauseChanged(bool pause) override;
    void DrawImmediateGui() override;

    void ShowDebugger();
    void ShowBanner();
    void HideBanner();
    float GetBannerHeight();

    void SetInterstitialCooldown(float seconds);
    void ResetInterstitialCooldown();
    bool IsInterstitialAvailable();
    // `callback` runs exactly once: at once (cooldown), when the ad closes, or when nothing was shown.
    void ShowInterstitial(std::function<void()> callback);
    bool IsRewardedAvailable();
    // `callback(true)` only when the reward was earned.
    void ShowRewarded(std::function<void(bool)> callback, const std::string& origin = "");

    // Current retry counters (0 after a successful load).
    int InterstitialRetryAttempt() const { return interstitialRetryAttempt_; }
    int RewardedRetryAttempt() const { return rewardedRetryAttempt_; }
    // 2^min(6, attempt) seconds.
    static float RetryDelay(int attempt);

protected:
    void OnDataSharableChanged(bool dataSharable) override;

private:
    void LoadBanner();
    void LoadInterstitial();
    void LoadRewarded();
    bool IsInterstitialCooldownFinished() const;
    void Subscribe();
    const std::string& P() const;
    static void TraceAd(const char* format, const char* event, const std::string& origin = "");

    void HandleInterstitialLoaded(const std::string& id, bool success);
    void HandleInterstitialMissed(const std::string& id);
    void HandleInterstitialClosed(const std::string& id, bool success);
    void HandleRewardedLoaded(const std::string& id, bool success);
    void HandleRewardedMissed(const std::string& id);
    void HandleRewardedClosed(const std::string& id, bool success, bool earned);

    std::unique_ptr<AdPlatformBase> adPlatform_;
    bool isDummy_ = false;
    float interstitialCooldown_ = DefaultInterstitialCooldown;
    double interstitialLastShowTime_ = -(DefaultInterstitialCooldown + 1);
    int interstitialRetryAttempt_ = 0;
    int rewardedRetryAttempt_ = 0;
    std::function<void()> interstitialCompleteCallback_;
    std::function<void(bool)> rewardedCompleteCallback_;
    bool interstitialInFlight_ = false;
    bool rewardedInFlight_ = false;
    std::string rewardedOrigin_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // guards retries scheduled on the host
};

}  // namespace Tandrel::MarketingSDK::Core::Ads
