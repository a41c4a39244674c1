// The vocabulary of ads: why a show failed, and the data of one impression.
#pragma once
#include <string>

#include "engine/core/Types.h"

namespace Tandrel::MarketingSDK::Core::Ads {

// The values are spelled out here and again in the PW_ENUM_NAMES pairs below, so adding or
// renumbering a reason means changing both.
enum class AdFailReason { Unknown = 0, NotReady = 1, DisplayFailed = 2, Offline = 3 };

struct AdInfo {
    std::string AdUnitID, NetworkName, Placement, CreativeID;
    double Revenue = 0;
    AdInfo() = default;
    // The four strings share one type, so the compiler won't notice swapped arguments: unit,
    // network, placement, creative is the order to keep.
    AdInfo(std::string adUnitId, std::string networkName, std::string placement, std::string creativeId, double revenue)
        : AdUnitID(std::move(adUnitId)), NetworkName(std::move(networkName)), Placement(std::move(placement)),
          CreativeID(std::move(creativeId)), Revenue(revenue) {}
};

const char* AdFailReasonName(AdFailReason reason);

}  // namespace Tandrel::MarketingSDK::Core::Ads

PW_ENUM_NAMES(Tandrel::MarketingSDK::Core::Ads::AdFailReason, {"Unknown", 0}, {"NotReady", 1}, {"DisplayFailed", 2},
              {"Offline", 3})
