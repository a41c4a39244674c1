// The analytics adapter of the playable ad: the page sends nothing anywhere, so every call is taken
// and dropped, as by the dummy adapter, under the playable's own name and platform id.
#pragma once
#include "marketing/dummy/DummyAnalyticsPlatform.h"

namespace Tandrel::MarketingSDK::Playable::Analytics {

class PlayableAnalyticsPlatform : public Dummy::Analytics::DummyAnalyticsPlatform {
public:
    static constexpr const char* TypeName =
        "Tandrel.MarketingSDK.Playable.Analytics.PlayableAnalyticsPlatform";

    PlayableAnalyticsPlatform(pw::engine::core::Component& host, const Core::Settings& settings)
        : DummyAnalyticsPlatform(host, settings) {
        SetPlatformID("Playable");
    }
};

}  // namespace Tandrel::MarketingSDK::Playable::Analytics
