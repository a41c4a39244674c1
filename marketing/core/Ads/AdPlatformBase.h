// Base of ad adapters: the events an adapter raises (ad unit id first), the operations the ad manager
// calls, and the protected raising operations adapters use. Adapter events reach the manager on the
// main thread.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "marketing/core/Ads/AdTypes.h"
#include "marketing/core/Settings.h"
#include "marketing/core/Utilities/GenericUtilities.h"

namespace Tandrel::MarketingSDK::Core::Ads {

// An adapter implements the pure virtual operations and reports back through the protected
// methods, which update the state kept here and raise the public events that the manager
// subscribes to. Each show request has to end in either a missed-opportunity or a show-finished
// report; until one arrives the manager keeps the caller's callback waiting. For a rewarded ad the
// state runs from RewardedShowStarted through RewardEarned, if it comes, to RewardedShowFinished.
class AdPlatformBase : public Utilities::PlatformAdapter {
public:
    template <class... A>
    using Event = pw::engine::core::Event<A...>;

    AdPlatformBase(pw::engine::core::Component& host, const Core::Settings& settings)
        : host_(host), settings_(settings) {}

    bool IsInitialized() const { return isInitialized_; }
    bool IsRewardedActive() const { return isRewardedActive_; }
    pw::engine::core::Component& HostComponent() const { return host_; }
    const Core::Settings& Settings() const { return settings_; }

    // The manager requests its first loads in answer to this event, so an adapter that never
    // raises it gets no load requests from that path.
    Event<> OnInitializeFinished;
    Event<std::string> OnBannerLoadRequest;
    // Raised for failures too, with false; for interstitial and rewarded ads that false is what
    // makes the manager schedule a retry.
    Event<std::string, bool> OnBannerLoaded;
    Event<std::string> OnBannerShowed, OnBannerClicked;
    Event<std::string, AdInfo> OnBannerImpression;
    Event<std::string> OnInterstitialLoadRequest;
    Event<std::string, bool> OnInterstitialLoaded;
    Event<std::string> OnInterstitialMissedOpportunity, OnInterstitialShowed, OnInterstitialClicked;
    // Also reports an ad that could not be displayed, with false as the second value.
    Event<std::string, bool> OnInterstitialClosed;
    Event<std::string, AdInfo> OnInterstitialImpression;
    Event<std::string> OnRewardedLoadRequest;
    Event<std::string, bool> OnRewardedLoaded;
    Event<std::string> OnRewardedMissedOpportunity, OnRewardedShowed, OnRewardedClicked;
    Event<std::string, bool, bool> OnRewardedClosed;  // id, success, reward earned
    Event<std::string, AdInfo> OnRewardedImpression;

    virtual const std::string& PlatformID() const = 0;
    virtual void Initialize(bool dataSharable) = 0;
    virtual void DataSharableChanged(bool dataSharable) = 0;
    // This and the next two operations have empty bodies, so an adapter overrides them only if it
    // needs them.
    virtual void ApplicationPauseChanged(bool pause) { (void)pause; }
    virtual void DrawImmediateGui() {}
    virtual void ShowDebugger() {}
    virtual void LoadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual float GetBannerHeight() = 0;  // pixels
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialAvailable() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void LoadRewarded() = 0;
    virtual bool IsRewardedAvailable() = 0;
    virtual void ShowRewarded() = 0;

    // A tablet: longer side >= 800 px, Android or iOS, diagonal >= 6.5 inches (false when dpi is unknown).
    static bool IsTablet();

protected:
    virtual void SetPlatformID(const std::string& id) = 0;

    // The flag is set before the event is raised, so a handler that asks IsInitialized already
    // gets true.
    void InitializeFinished() { isInitialized_ = true; OnInitializeFinished.Raise(); }
    void BannerLoadRequested(const std::string& id) { OnBannerLoadRequest.Raise(id); }
    void BannerLoadFinished(const std::string& id, bool success) { OnBannerLoaded.Raise(id, success); }
    void BannerShowed(const std::string& id) { OnBannerShowed.Raise(id); }
    void BannerClicked(const std::string& id) { OnBannerClicked.Raise(id); }
    void BannerImpression(const std::string& id, const AdInfo& info) { OnBannerImpression.Raise(id, info); }
    void InterstitialLoadRequested(const std::string& id) { OnInterstitialLoadRequest.Raise(id); }
    void InterstitialLoadFinished(const std::string& id, bool success) { OnInterstitialLoaded.Raise(id, success); }
    // For a show request that found no ad ready; the manager answers by running the waiting
    // callback and reporting NotReady.
    void InterstitialMissedOpportunity(const std::string& id) { OnInterstitialMissedOpportunity.Raise(id); }
    void InterstitialShowed(const std::string& id) { OnInterstitialShowed.Raise(id); }
    void InterstitialClicked(const std::string& id) { OnInterstitialClicked.Raise(id); }
    void InterstitialShowFinished(const std::string& id, bool success) { OnInterstitialClosed.Raise(id, success); }
    void InterstitialImpression(const std::string& id, const AdInfo& info) { OnInterstitialImpression.Raise(id, info); }
    void RewardedLoadRequested(const std::string& id) { OnRewardedLoadRequest.Raise(id); }
    void RewardedLoadFinished(const std::string& id, bool success) { OnRewardedLoaded.Raise(id, success); }
    void RewardedMissedOpportunity(const std::string& id) { OnRewardedMissedOpportunity.Raise(id); }
    void RewardedShowed(const std::string& id) { OnRewardedShowed.Raise(id); }
    void RewardedClicked(const std::string& id) { OnRewardedClicked.Raise(id); }
    // The earned value is a parameter taken by value, so an adapter can pass IsRewardEarned()
    // here: it is read before the reset below.
    void RewardedShowFinished(const std::string& id, bool success, bool earned) {
        // Both flags are reset before the event is raised. A handler may start the next rewarded
        // show from inside it, and a reset afterwards would wipe the state set by that show's
        // RewardedShowStarted.
        isRewardedActive_ = false;
        isRewardEarned_ = false;
        OnRewardedClosed.Raise(id, success, earned);
    }
    void RewardedImpression(const std::string& id, const AdInfo& info) { OnRewardedImpression.Raise(id, info); }
    // Clears the earned flag as well, so a reward reported late for an earlier ad is not carried
    // into this show.
    void RewardedShowStarted() { isRewardedActive_ = true; isRewardEarned_ = false; }
    // Only remembers the reward; nothing is raised until the adapter passes the result to
    // RewardedShowFinished.
    void RewardEarned() { isRewardEarned_ = true; }
    bool IsRewardEarned() const { return isRewardEarned_; }

private:
    // Host and settings are held by reference and not owned, so both must outlive the adapter.
    pw::engine::core::Component& host_;
    const Core::Settings& settings_;
    bool isInitialized_ = false;
    bool isRewardedActive_ = false;
    bool isRewardEarned_ = false;
};

}  // namespace Tandrel::MarketingSDK::Core::Ads
