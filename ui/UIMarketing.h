// The game UI's calls into the marketing layer: generic analytics events, rewarded ads and the
// consent controller's documents. Analytics calls are traced like the game flow's (kind
// "analytics"). Without a live marketing facade no ad is available and a rewarded request
// completes at once without reward; a rewarded completion runs at most once.
#pragma once
#include <functional>
#include <string>

#include "game/GameMarketing.h"

class UIMarketing {
public:
    static void LogGenericEvent(const std::string& key);
    static void LogGenericEventWithParams(const std::string& key,
                                          const GameMarketing::Parameters& parameters);
    static bool IsRewardedAvailable();
    static void ShowRewarded(std::function<void(bool)> completeCallback, const std::string& origin);
    static void OpenTermsOfUsePage();
    static void OpenPrivacyPolicyPage();
    // Re-opens the consent panel so the player can change (or withdraw) a choice.
    static void ShowPrivacyChoices();
    // Whether remote configuration values have arrived.
    static bool IsRemoteFetched();
};
