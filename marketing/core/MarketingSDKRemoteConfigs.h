// The marketing layer's own remote-configurable values (remote keys named after the fields), with
// their built-in defaults: the interstitial cooldown, the experiment id and the conversion-value
// factor tables of the three ad kinds (the rewarded table has 25 entries, the others 22).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace Tandrel::MarketingSDK::Core {

class MarketingSDKRemoteConfigs {
public:
    static inline int InterstitialCooldown = 30;
    static inline std::string ExperimentID = "";
    static inline std::vector<float> BannerConversionValueFactors = {
        0.2f, 0.15f, 0.1f, 0.09f, 0.08f, 0.07f, 0.07f, 0.06f, 0.05f, 0.05f, 0.04f,
        0.04f, 0.03f, 0.03f, 0.03f, 0.03f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.01f};
    static inline std::vector<float> InterstitialConversionValueFactors = {
        3, 2.85f, 2.71f, 2.57f, 2.44f, 2.32f, 2.21f, 2.1f, 1.99f, 1.89f, 1.8f,
        1.71f, 1.62f, 1.54f, 1.46f, 1.39f, 1.32f, 1.25f, 1.19f, 1.13f, 1.08f, 1.02f};
    static inline std::vector<float> RewardedConversionValueFactors = {
        3.5f, 3.33f, 3.16f, 3, 2.85f, 2.71f, 2.57f, 2.44f, 2.32f, 2.21f, 2.1f, 1.99f, 1.89f,
        1.8f, 1.71f, 1.62f, 1.54f, 1.46f, 1.39f, 1.32f, 1.25f, 1.19f, 1.13f, 1.08f, 1.02f};

    // The factor of the n-th impression (n from 1; beyond the table its last entry); none for an
    // empty table or n < 1, so the caller skips the update.
    static std::optional<float> ConversionFactor(const std::vector<float>& table, int n);
    // Puts every field back to its built-in default (tests and tools that start a fresh run).
    static void ResetToDefaults();

    static void Reflect(pw::engine::core::Fields<MarketingSDKRemoteConfigs>& f);
};

}  // namespace Tandrel::MarketingSDK::Core
