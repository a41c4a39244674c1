// The game's calls into the marketing layer, in one place. Each analytics call is recorded to the
// trace as kind "analytics" {"call", "args"} where the game makes it; an interstitial's completion
// runs at most once, and at once when no ad layer is live.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The status of a level event: Fail = 0, Success = 1, Start = 2, Skip = 3.
enum class GameLevelStatus { Fail = 0, Success = 1, Start = 2, Skip = 3 };

class GameMarketing {
public:
    using Parameters = std::vector<std::pair<std::string, double>>;

    static void LogLevelEvent(int levelProgressIndex, const std::string& levelID, GameLevelStatus status,
                              std::optional<float> time);
    static void LogGenericEventWithParams(const std::string& key, const Parameters& parameters);
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void ShowInterstitial(std::function<void()> completeCallback);
    static void SetRemoteConfigLoadingCompleted();
    static void ShowRateUsPopup();
    static const char* StatusName(GameLevelStatus status);
};
