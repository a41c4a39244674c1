// A fresh engine with a MemoryStore, the marketing types registered, settings chosen by the test, and
// the trace's log, ad and panel records collected. Start() places the facade in the scene.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/net/Reachability.h"
#include "engine/store/MemoryStore.h"
#include "marketing/core/MarketingSDK.h"
#include "marketing/core/MarketingSDKRemoteConfigs.h"
#include "marketing/core/MarketingTypes.h"
#include "marketing/production/FileRemoteConfigPlatform.h"
#include "tests/support/EngineFixture.h"

namespace pw::test {

// Runs the marketing facade against state that is largely static, which is why SetUp resets it and
// TearDown puts it back. A test adjusts settings first and then calls Start, which hands them over
// before creating the component. Meanwhile the listener appends trace records in order, and Logs,
// Logged and Ads filter that list.
class MarketingTest : public EngineTest {
protected:
    using MarketingSDK = Tandrel::MarketingSDK::Core::MarketingSDK;
    using Settings = Tandrel::MarketingSDK::Core::Settings;
    engine::store::MemoryStore store;
    Settings settings;
    std::vector<engine::core::TraceFields> records;
    int listener = 0;

    void SetUp() override {
        Tandrel::MarketingSDK::Core::RegisterMarketingTypes();
        engine::store::Store::SetCurrent(&store);
        engine::core::Application::SetHeadless(true);
        engine::net::Reachability::SetOverride(std::nullopt);
        Tandrel::MarketingSDK::Core::MarketingSDKRemoteConfigs::ResetToDefaults();
        Tandrel::MarketingSDK::Core::RemoteConfig::RemoteConfigManager::ResetLoadingCompleted();
        Tandrel::MarketingSDK::Production::RemoteConfig::FileRemoteConfigPlatform::SetSource("");
        Tandrel::MarketingSDK::Core::SDKLog::SetLogLevel(Tandrel::MarketingSDK::Core::LogLevel::Error);
        // This takes part only once Start passes the settings on; the static level set above is
        // Error.
        settings.LogLevel = Tandrel::MarketingSDK::Core::LogLevel::Info;
        listener = engine::core::Trace::AddListener([this](const engine::core::TraceFields& r) { records.push_back(r); });
    }
    void TearDown() override {
        // The base teardown comes first, while the listener, settings and store are still in
        // place.
        EngineTest::TearDown();
        engine::core::Trace::RemoveListener(listener);
        MarketingSDK::UseSettings(std::nullopt);
        // Factories are static, so one left by a test would carry over into the next.
        MarketingSDK::Factories::analytics = nullptr;
        MarketingSDK::Factories::appTracking = nullptr;
        MarketingSDK::Factories::consent = nullptr;
        MarketingSDK::Factories::native = nullptr;
        engine::core::Time::SetTimeScale(1);
        engine::net::Reachability::SetOverride(std::nullopt);
        engine::core::Application::SetHeadless(false);
        engine::store::Store::SetCurrent(nullptr);
    }
    MarketingSDK* Start() {
        // Settings go in before the component exists, so they are already there when it is added.
        MarketingSDK::UseSettings(settings);
        return scene.CreateGameObject("MarketingSDK")->AddComponent<MarketingSDK>();
    }
    std::vector<std::string> Logs(const std::string& level = "") const {
        std::vector<std::string> out;
        for (auto& r : records)
            if (r["kind"] == "log" && (level.empty() || r["level"] == level)) out.push_back(r["text"]);
        return out;
    }
    // Looks for part anywhere in a text of any level, so "load" also matches "reloaded".
    bool Logged(const std::string& part) const {
        for (auto& t : Logs())
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    // Gives the event values of one ad format in the order traced, so a test can compare a whole
    // sequence.
    std::vector<std::string> Ads(const std::string& format) const {
        std::vector<std::string> out;
        for (auto& r : records)
            if (r["kind"] == "ad" && r["format"] == format) out.push_back(r["event"]);
        return out;
    }
};

}  // namespace pw::test
