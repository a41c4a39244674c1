// The analytics manager: sends every analytics call to all adapters named in the settings, in their
// order. Until an adapter reports itself initialised its calls go to its AnalyticsCacher and are
// replayed in order the moment it is ready (user properties are not cached: they reach only ready
// adapters). On a first session each adapter also gets "FirstSession" and the "FirstSessionStartTime"
// property (UTC YYMMddHH) once it is ready. Initialised after the first consent result.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "marketing/core/Analytics/AnalyticsCacher.h"
#include "marketing/core/Analytics/AnalyticsPlatformBase.h"
#include "marketing/core/ManagerBase.h"

namespace Tandrel::MarketingSDK::Core::Analytics {

class AnalyticsManager : public ManagerBase, public IAnalyticsManager {
public:
    static constexpr const char* DummyPlatformTypeName = DummyAnalyticsPlatformTypeName;
    static constexpr const char* FirstSessionEventName = "FirstSession";
    static constexpr const char* FirstSessionStartTimeUserPropertyKey = "FirstSessionStartTime";

    AnalyticsManager(pw::engine::core::Component& host, const Core::Settings& settings);

    int PlatformCount() const { return static_cast<int>(analyticsPlatforms.size()); }
    // Null outside 0..count-1.
    const std::string* GetPlatformID(int index) const;
    bool GetPlatformInitializeStatus(int index) const;
    AnalyticsPlatformBase* Platform(int index) const;
    // The cacher of an adapter still waiting, or null.
    AnalyticsCacher* CacherOf(int index) const;

    void Initialize(bool dataSharable, bool isFirstSession, Utilities::UtcTime firstSessionTime) override;
    void ApplicationPauseChanged(bool pause) override;

    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogGenericEvent(const std::string& key) override;
    void LogGenericEventWithParams(const std::string& key, const AnalyticsParameters& parameters) override;
    void LogGenericEventWithParams(const std::string& key, const std::string& name1, AnalyticsValue value1);
    void LogGenericEventWithParams(const std::string& key, const std::string& name1, AnalyticsValue value1,
                                   const std::string& name2, AnalyticsValue value2);
    void LogGenericEventWithParams(const std::string& key, const std::string& name1, AnalyticsValue value1,
                                   const std::string& name2, AnalyticsValue value2, const std::string& name3,
                                   AnalyticsValue value3);
    void LogGenericEventWithParams(const std::string& key, const std::string& name1, AnalyticsValue value1,
                                   const std::string& name2, AnalyticsValue value2, const std::string& name3,
                                   AnalyticsValue value3, const std::string& name4, AnalyticsValue value4);
    void LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                       std::optional<float> time, const AnalyticsParameters* parameters) override;
    void LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                       std::optional<float> time, const std::string& name1, AnalyticsValue value1);
    void LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                       std::optional<float> time, const std::string& name1, AnalyticsValue value1,
                       const std::string& name2, AnalyticsValue value2);

    void LogBannerAdLoadRequestedEvent(P platform, P unit) override;
    void LogBannerAdLoadedEvent(P platform, P unit) override;
    void LogBannerAdShownEvent(P platform, P unit) override;
    void LogBannerAdClickedEvent(P platform, P unit) override;
    void LogBannerAdImpressionEvent(P platform, P unit, const Ads::AdInfo& info) override;
    void LogInterstitialAdLoadRequestedEvent(P platform, P unit) override;
    void LogInterstitialAdLoadedEvent(P platform, P unit) override;
    void LogInterstitialAdShownEvent(P platform, P unit) override;
    void LogInterstitialAdShowFailedEvent(P platform, P unit, Ads::AdFailReason reason) override;
    void LogInterstitialAdClickedEvent(P platform, P unit) override;
    void LogInterstitialMissedOpportunityEvent(P platform, P unit) override;
    void LogInterstitialAdImpressionEvent(P platform, P unit, const Ads::AdInfo& info) override;
    void LogRewardedAdLoadRequestedEvent(P platform, P unit) override;
    void LogRewardedAdLoadedEvent(P platform, P unit) override;
    void LogRewardedAdShownEvent(P platform, P unit, P origin) override;
    void LogRewardedAdShowFailedEvent(P platform, P unit, P origin, Ads::AdFailReason reason) override;
    void LogRewardedAdRewardEarnedEvent(P platform, P unit, P origin) override;
    void LogRewardedMissedOpportunityEvent(P platform, P unit, P origin) override;
    void LogRewardedAdImpressionEvent(P platform, P unit, P origin, const Ads::AdInfo& info) override;

    // "YYMMddHH" of a UTC time.
    static std::string FirstSessionStartTimeText(Utilities::UtcTime t);

protected:
    void OnDataSharableChanged(bool dataSharable) override;

private:
    // Calls `op` on every ready adapter and on the cacher of every other one.
    template <class Op>
    void FanOut(Op op);
    void OnPlatformInitialized(AnalyticsPlatformBase* platform);
    void LogImpression(const char* kind, const std::string& unit, const Ads::AdInfo& info, const char* tag);

    std::vector<std::unique_ptr<AnalyticsPlatformBase>> analyticsPlatforms;
    std::map<AnalyticsPlatformBase*, std::unique_ptr<AnalyticsCacher>> _analyticsCacherTable;
    bool _isFirstSession = false;
};

}  // namespace Tandrel::MarketingSDK::Core::Analytics
