// The stand-alone analytics adapter: initialised at once, accepts every call and sends nothing.
#pragma once
#include "marketing/core/Analytics/AnalyticsPlatformBase.h"

namespace Tandrel::MarketingSDK::Dummy::Analytics {

// Every logging override has an empty body, so the platform id is the only state this class adds.
// PlayableAnalyticsPlatform derives from it and changes just the type name and the id, so
// behaviour added here reaches the playable build too.
class DummyAnalyticsPlatform : public Core::Analytics::AnalyticsPlatformBase {
public:
    // Shares its constant with DummySDKPlatformSet, which returns it as the analytics adapter's
    // name; the two cannot drift apart.
    static constexpr const char* TypeName = Core::Analytics::DummyAnalyticsPlatformTypeName;
    using AnalyticsParameters = Core::Analytics::AnalyticsParameters;
    using LevelStatus = Core::Analytics::LevelStatus;

    // RegisterType's factory builds adapters from exactly these two arguments, so a changed
    // signature would no longer compile there.
    DummyAnalyticsPlatform(pw::engine::core::Component& host, const Core::Settings& settings)
        : AnalyticsPlatformBase(host, settings) {}

    // Returns a reference to the member, so a caller that keeps it sees later changes of the id
    // and must not outlive the adapter.
    const std::string& PlatformID() const override { return platformId_; }
    // Completion is reported inside the call, so anything it triggers runs before Initialize
    // returns. The flag is ignored because nothing is sent either way.
    void Initialize(bool) override { InitializeFinished(); }
    void DataSharableChanged(bool) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void LogGenericEvent(const std::string&) override {}
    void LogGenericEventWithParams(const std::string&, const AnalyticsParameters&) override {}
    // The optional and the parameter pointer are never read, so an empty value and a null pointer
    // are both accepted.
    void LogLevelEvent(int, const std::string&, LevelStatus, std::optional<float>,
                       const AnalyticsParameters*) override {}
    // None of the ad events below leaves a mark, so they may arrive repeated or in whatever order.
    void LogBannerAdLoadRequestedEvent(P, P) override {}
    void LogBannerAdLoadedEvent(P, P) override {}
    void LogBannerAdShownEvent(P, P) override {}
    void LogBannerAdClickedEvent(P, P) override {}
    void LogBannerAdImpressionEvent(P, P, const Core::Ads::AdInfo&) override {}
    void LogInterstitialAdLoadRequestedEvent(P, P) override {}
    void LogInterstitialAdLoadedEvent(P, P) override {}
    void LogInterstitialAdShownEvent(P, P) override {}
    void LogInterstitialAdShowFailedEvent(P, P, Core::Ads::AdFailReason) override {}
    void LogInterstitialAdClickedEvent(P, P) override {}
    void LogInterstitialMissedOpportunityEvent(P, P) override {}
    void LogInterstitialAdImpressionEvent(P, P, const Core::Ads::AdInfo&) override {}
    void LogRewardedAdLoadRequestedEvent(P, P) override {}
    void LogRewardedAdLoadedEvent(P, P) override {}
    void LogRewardedAdShownEvent(P, P, P) override {}
    void LogRewardedAdShowFailedEvent(P, P, P, Core::Ads::AdFailReason) override {}
    void LogRewardedAdRewardEarnedEvent(P, P, P) override {}
    void LogRewardedMissedOpportunityEvent(P, P, P) override {}
    void LogRewardedAdImpressionEvent(P, P, P, const Core::Ads::AdInfo&) override {}

protected:
    // PlayableAnalyticsPlatform calls this from its constructor. By then this base part is fully
    // built, so its id replaces the default instead of being overwritten by it.
    void SetPlatformID(const std::string& id) override { platformId_ = id; }

private:
    std::string platformId_ = "Dummy";
};

}  // namespace Tandrel::MarketingSDK::Dummy::Analytics
