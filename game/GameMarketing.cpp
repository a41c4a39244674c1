#include "game/GameMarketing.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

using namespace pw::engine::core;

namespace {

void TraceAnalytics(const char* call, TraceFields args) {
    Trace::Record("analytics", TraceFields{{"call", call}, {"args", std::move(args)}});
}

}  // namespace

const char* GameMarketing::StatusName(GameLevelStatus status) {
    switch (status) {
        case GameLevelStatus::Fail: return "Fail";
        case GameLevelStatus::Success: return "Success";
        case GameLevelStatus::Start: return "Start";
        case GameLevelStatus::Skip: return "Skip";
    }
    return "Unknown";
}

void GameMarketing::LogLevelEvent(int levelProgressIndex, const std::string& levelID, GameLevelStatus status,
                                  std::optional<float> time) {
    TraceAnalytics("LogLevelEvent", TraceFields{{"levelProgressIndex", levelProgressIndex},
                                                {"levelID", levelID},
                                                {"status", StatusName(status)},
                                                {"time", time ? TraceFields(*time) : TraceFields()},
                                                {"parameters", TraceFields::array()}});
}

void GameMarketing::LogGenericEventWithParams(const std::string& key, const Parameters& parameters) {
    TraceFields params = TraceFields::object();
    for (auto& [name, value] : parameters) params[name] = value;
    TraceAnalytics("LogGenericEventWithParams", TraceFields{{"key", key}, {"parameters", params}});
}

void GameMarketing::SetUserProperty(const std::string& name, const std::string& value) {
    TraceAnalytics("SetUserProperty", TraceFields{{"name", name}, {"value", value}});
}

void GameMarketing::ShowInterstitial(std::function<void()> completeCallback) {
    auto done = std::make_shared<bool>(false);
    auto once = [done, cb = std::move(completeCallback)] {
        if (*done) {
            Log::Warning("An interstitial reported its end twice; the second report is ignored.");
            return;
        }
        *done = true;
        if (cb) cb();
    };
    once();
}

void GameMarketing::SetRemoteConfigLoadingCompleted() {}

void GameMarketing::ShowRateUsPopup() {}
