/*
 * Keeps a start-up copy of the configurable values, picks a conversion factor by impression number
 * and lists the fields by name for reflection. Remote values overwrite the same static fields, so
 * ResetToDefaults has to copy from that snapshot.
 */
#include "marketing/core/MarketingSDKRemoteConfigs.h"

#include <algorithm>

namespace Tandrel::MarketingSDK::Core {

namespace {
// Each initialiser copies the live static. The header's inline statics are defined earlier in this
// unit, so they already hold their built-in values when kDefaults is built.
struct Defaults {
    int cooldown = MarketingSDKRemoteConfigs::InterstitialCooldown;
    std::string experiment = MarketingSDKRemoteConfigs::ExperimentID;
    std::vector<float> banner = MarketingSDKRemoteConfigs::BannerConversionValueFactors;
    std::vector<float> interstitial = MarketingSDKRemoteConfigs::InterstitialConversionValueFactors;
    std::vector<float> rewarded = MarketingSDKRemoteConfigs::RewardedConversionValueFactors;
};
// Taken at start-up, before anything can apply remote values.
const Defaults kDefaults{};
}  // namespace

std::optional<float> MarketingSDKRemoteConfigs::ConversionFactor(const std::vector<float>& table, int n) {
    if (table.empty() || n < 1) return std::nullopt;
    // With a table of 22 entries, n = 1 reads index 0 and n = 30 is clamped to index 21.
    return table[static_cast<size_t>(std::min<int>(n, static_cast<int>(table.size())) - 1)];
}

void MarketingSDKRemoteConfigs::ResetToDefaults() {
    InterstitialCooldown = kDefaults.cooldown;
    ExperimentID = kDefaults.experiment;
    BannerConversionValueFactors = kDefaults.banner;
    InterstitialConversionValueFactors = kDefaults.interstitial;
    RewardedConversionValueFactors = kDefaults.rewarded;
}

// These strings are the keys looked up in the remote object; changing one cuts the field off from
// its remote value.
void MarketingSDKRemoteConfigs::Reflect(pw::engine::core::Fields<MarketingSDKRemoteConfigs>& f) {
    using M = MarketingSDKRemoteConfigs;
    f.Static("InterstitialCooldown", &M::InterstitialCooldown)
        .Static("ExperimentID", &M::ExperimentID)
        .Static("BannerConversionValueFactors", &M::BannerConversionValueFactors)
        .Static("InterstitialConversionValueFactors", &M::InterstitialConversionValueFactors)
        .Static("RewardedConversionValueFactors", &M::RewardedConversionValueFactors);
}

}  // namespace Tandrel::MarketingSDK::Core
