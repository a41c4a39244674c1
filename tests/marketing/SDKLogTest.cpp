#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "marketing/core/SDKLog.h"
#include "marketing/core/Utilities/GenericUtilities.h"
#include "tests/support/MarketingFixture.h"

using namespace Tandrel::MarketingSDK::Core;
using pw::engine::core::Time;

class SDKLogTest : public pw::test::MarketingTest {};

TEST_F(SDKLogTest, LinesMatchTheFormatByteForByteAtEachThreshold) {
    Step(7);
    const std::string fr = "[Fr:" + std::to_string(Time::frameCount()) + "] ";
    struct Case {
        LogLevel level;
        std::vector<std::pair<std::string, std::string>> expected;  // engine level, text
    };
    const std::vector<Case> cases = {
        {LogLevel::None, {{"info", "[Tandrel-EDITOR] " + fr + "e | tagE"}}},
        {LogLevel::Error, {{"error", "[Tandrel-ERROR] " + fr + "boom | tagA"}, {"info", "[Tandrel-EDITOR] " + fr + "e | tagE"}}},
        {LogLevel::Warning,
         {{"error", "[Tandrel-ERROR] " + fr + "boom | tagA"},
          {"warning", "[Tandrel-WARNING] " + fr + "careful | tagB"},
          {"info", "[Tandrel-EDITOR] " + fr + "e | tagE"}}},
        {LogLevel::Info,
         {{"error", "[Tandrel-ERROR] " + fr + "boom | tagA"},
          {"warning", "[Tandrel-WARNING] " + fr + "careful | tagB"},
          {"info", "[Tandrel-INFO] " + fr + "Started Marketing SDK initialization. | SDKInitialize"},
          {"info", "[Tandrel-EDITOR] " + fr + "e | tagE"}}},
        {LogLevel::Debug,
         {{"error", "[Tandrel-ERROR] " + fr + "boom | tagA"},
          {"warning", "[Tandrel-WARNING] " + fr + "careful | tagB"},
          {"info", "[Tandrel-INFO] " + fr + "Started Marketing SDK initialization. | SDKInitialize"},
          {"debug", "[Tandrel-DEBUG] " + fr + "deep | tagD"},
          {"info", "[Tandrel-EDITOR] " + fr + "e | tagE"}}},
    };
    for (const Case& c : cases) {
        records.clear();
        SDKLog::SetLogLevel(c.level, true);
        EXPECT_EQ(SDKLog::GetLogLevel(), c.level);
        SDKLog::Error("boom", "tagA");
        SDKLog::Warning("careful", "tagB");
        SDKLog::Info("Started Marketing SDK initialization.", "SDKInitialize");
        SDKLog::Debug("deep", "tagD");
        SDKLog::Editor("e", "tagE");
        std::vector<std::pair<std::string, std::string>> got;
        for (auto& r : records)
            if (r["kind"] == "log") got.emplace_back(r["level"], r["text"]);
        EXPECT_EQ(got, c.expected) << "threshold " << static_cast<int>(c.level);
    }
}

TEST_F(SDKLogTest, UnknownAdapterNameFallsBackToTheDummyWithAnErrorNamingIt) {
    settings.AdPlatformTypeName = "Tandrel.MarketingSDK.Production.Ads.NoSuchAdPlatform";
    settings.RemoteConfigPlatformTypeName = "";
    MarketingSDK* sdk = Start();
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(MarketingSDK::Ads().adPlatform()->FullTypeName(), "Tandrel.MarketingSDK.Dummy.Ads.DummyAdPlatform");
    EXPECT_TRUE(MarketingSDK::Ads().IsDummy());
    EXPECT_EQ(MarketingSDK::RemoteConfig().remoteConfigPlatform()->FullTypeName(),
              "Tandrel.MarketingSDK.Dummy.RemoteConfig.DummyRemoteConfigPlatform");
    auto errors = Logs("error");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "[Tandrel-ERROR] [Fr:0] Could not find a type named 'Tandrel.MarketingSDK.Production.Ads.NoSuchAdPlatform', "
              "creating the fallback type 'Tandrel.MarketingSDK.Dummy.Ads.DummyAdPlatform' instead. | "
              "CreateInstanceFromTypeName");
    EXPECT_NE(errors[1].find("named ''"), std::string::npos);
}

TEST(GenericUtilities, RemoveWhitespaceAndNoFallback) {
    EXPECT_EQ(Utilities::GenericUtilities::RemoveWhitespace(" a\tb\nc \r d\v"), "abcd");
    pw::engine::core::Engine engine;
    auto* host = engine.scene().CreateGameObject("Host")->AddComponent<pw::test::Recorder>();
    Settings s;
    EXPECT_EQ(Utilities::GenericUtilities::CreateInstanceFromTypeName<Ads::AdPlatformBase>("Nope", "", *host, s), nullptr);
    EXPECT_EQ(Utilities::GenericUtilities::CreateInstanceFromTypeName<Ads::AdPlatformBase>("Nope", "AlsoNope", *host, s),
              nullptr);
}
