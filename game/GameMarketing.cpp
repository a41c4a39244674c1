/*
 * Stands between the game and the marketing layer so that callers need not check whether that
 * layer is live. Analytics calls are traced first and forwarded only if a manager exists.
 * Interstitial requests still run their callback without the layer, so game flow that waits on one
 * can continue.
 */
#include "game/GameMarketing.h"

#include <memory>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "marketing/core/MarketingSDK.h"

using namespace pw::engine::core;
using Tandrel::MarketingSDK::Core::MarketingSDK;
namespace Analytics = Tandrel::MarketingSDK::Core::Analytics;

namespace {

void TraceAnalytics(const char* call, TraceFields args) {
    Trace::Record("analytics", TraceFields{{"call", call}, {"args", std::move(args)}});
}

// Turns the variant into a trace value: an enum is recorded by its name, and the other
// alternatives convert directly.
TraceFields ValueOf(const Analytics::AnalyticsValue& v) {
    return std::visit(
        [](const auto& x) -> TraceFields {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, Analytics::AnalyticsEnum>)
                return x.name;
            else
                return x;
        },
        v);
}

// The instance is checked before the analytics accessor is used. Callers must test the result for
// null.
Analytics::IAnalyticsManager* AnalyticsManager() {
    return MarketingSDK::Instance() ? MarketingSDK::Analytics() : nullptr;
}

}  // namespace

// The name comes from the enum's descriptor; a value it does not know is written as its number.
std::string GameMarketing::StatusName(GameLevelStatus status) {
    const std::string* name = DescOf<GameLevelStatus>().EnumName(static_cast<int64_t>(status));
    return name ? *name : std::to_string(static_cast<int>(status));
}

void GameMarketing::LogLevelEvent(int levelProgressIndex, const std::string& levelID, GameLevelStatus status,
                                  std::optional<float> time) {
    TraceAnalytics("LogLevelEvent", TraceFields{{"levelProgressIndex", levelProgressIndex},
                                                {"levelID", levelID},
                                                {"status", StatusName(status)},
                                                {"time", time ? TraceFields(*time) : TraceFields()},
                                                {"parameters", TraceFields::array()}});
    // Static, so the address passed on remains valid even after this call returns.
    static const Parameters none;
    if (auto* a = AnalyticsManager()) a->LogLevelEvent(levelProgressIndex, levelID, status, time, &none);
}

void GameMarketing::LogGenericEventWithParams(const std::string& key, const Parameters& parameters) {
    TraceFields params = TraceFields::object();
    for (auto& [name, value] : parameters) params[name] = ValueOf(value);
    TraceAnalytics("LogGenericEventWithParams", TraceFields{{"key", key}, {"parameters", params}});
    if (auto* a = AnalyticsManager()) a->LogGenericEventWithParams(key, parameters);
}

void GameMarketing::SetUserProperty(const std::string& name, const std::string& value) {
    TraceAnalytics("SetUserProperty", TraceFields{{"name", name}, {"value", value}});
    if (auto* a = AnalyticsManager()) a->SetUserProperty(name, value);
}

void GameMarketing::ShowInterstitial(std::function<void()> completeCallback) {
    ++interstitialRequests_;
    // The flag is shared because copying a std::function copies its captures; with a plain bool,
    // each copy would keep its own and the callback could run twice.
    auto done = std::make_shared<bool>(false);
    auto once = [done, cb = std::move(completeCallback)] {
        if (*done) {
            Log::Warning("An interstitial reported its end twice; the second report is ignored.");
            return;
        }
        *done = true;
        // The flag is already set at this point, so a repeated report arriving while the callback
        // runs is ignored too.
        if (cb) cb();
    };
    if (MarketingSDK::Instance())
        MarketingSDK::Ads().ShowInterstitial(once);
    else
        once();
}

void GameMarketing::SetRemoteConfigLoadingCompleted() {
    if (MarketingSDK::Instance())
        MarketingSDK::RemoteConfig().SetLoadingCompleted();
    else
        Log::Warning("No marketing layer is live; remote configuration was not told that loading completed.");
}

void GameMarketing::ShowRateUsPopup() {
    // Counts requests rather than prompts, so it also rises when no native controller is there to
    // show one.
    ++rateUsRequests_;
    auto* native = MarketingSDK::Instance() ? MarketingSDK::Native() : nullptr;
    if (native)
        native->ShowRateUsPopup();
    else
        Log::Warning("No native-features controller is live; the rate-us prompt was not shown.");
}
