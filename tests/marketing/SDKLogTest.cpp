/*
 * Pins the exact text and filtering of the SDK's log lines, then the type-name helpers that create
 * adapters and list registered classes. The log tests read what the engine recorded, except for
 * one that captures stderr to see what reaches the console. The SDK threshold and the console
 * threshold are separate and outlive a test, so the code that changes them sets them again at its
 * end. The helper tests use no fixture and build or register what they need themselves.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "marketing/core/Analytics/AnalyticsPlatformBase.h"
#include "marketing/core/MarketingTypes.h"
#include "marketing/core/SDKLog.h"
#include "marketing/core/Utilities/GenericUtilities.h"
#include "marketing/dummy/DummyAdPlatform.h"
#include "tests/support/MarketingFixture.h"

using namespace Tandrel::MarketingSDK::Core;
using pw::engine::core::Time;

class SDKLogTest : public pw::test::MarketingTest {};

TEST_F(SDKLogTest, LinesMatchTheFormatByteForByteAtEachThreshold) {
    // Moves off frame 0 so that the number in the prefix is a real count. No step follows in this
    // test, so the prefix built once below holds for all its lines.
    Step(7);
    const std::string fr = "[Fr:" + std::to_string(Time::frameCount()) + "] ";
    struct Case {
        LogLevel level;
        std::vector<std::pair<std::string, std::string>> expected;  // engine level, text
    };
    // Each threshold adds one kind of line to those before it. Two rows are easy to break: the
    // editor line appears even at None, and a debug line goes to the engine as "info", so
    // filtering by debug is the SDK's job alone.
    const std::vector<Case> cases = {
        {LogLevel::None, {{"info", "[Tandrel-EDITOR] " + fr + "e | tagE"}}},
        {LogLevel::Error,
         {{"error", "[Tandrel-ERROR] " + fr + "boom | tagA"},
          {"info", "[Tandrel-EDITOR] " + fr + "e | tagE"}}},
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
          {"info", "[Tandrel-DEBUG] " + fr + "deep | tagD"},  // a plain line: it reaches the console
          {"info", "[Tandrel-EDITOR] " + fr + "e | tagE"}}},
    };
    for (const Case& c : cases) {
        records.clear();
        SDKLog::SetLogLevel(c.level, true);
        EXPECT_EQ(SDKLog::GetLogLevel(), c.level);
        // The same five calls are made in every pass, so the threshold alone accounts for the
        // difference in output.
        SDKLog::Error("boom", "tagA");
        SDKLog::Warning("careful", "tagB");
        SDKLog::Info("Started Marketing SDK initialization.", "SDKInitialize");
        SDKLog::Debug("deep", "tagD");
        SDKLog::Editor("e", "tagE");
        std::vector<std::pair<std::string, std::string>> got;
        // The records hold other kinds of entries too, so only log entries are kept. Comparing the
        // whole list also fixes the order and catches extra lines.
        for (auto& r : records)
            if (r["kind"] == "log") got.emplace_back(r["level"], r["text"]);
        EXPECT_EQ(got, c.expected) << "threshold " << static_cast<int>(c.level);
    }
    // The console, at the engine's default threshold, prints the debug line.
    using pw::engine::core::Log;
    // The console threshold is shared by the whole process, so it is remembered here and put back
    // at the end.
    const auto console = Log::ConsoleLevel();
    Log::SetConsoleLevel(pw::engine::core::LogLevel::Info);
    SDKLog::SetLogLevel(LogLevel::Debug, true);
    // Capturing has to start before the line is logged; GetCapturedStderr ends it and gives stderr
    // back.
    testing::internal::CaptureStderr();
    SDKLog::Debug("to the console", "tagD");
    // Searches instead of comparing, because the console may print more around the line.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[Tandrel-DEBUG] " + fr + "to the console | tagD"),
              std::string::npos);
    SDKLog::SetLogLevel(LogLevel::Error, true);
    Log::SetConsoleLevel(console);
}

// Covers two failing names at once, an unknown one and an empty one. Neither stops the start: each
// manager gets its dummy and logs one error.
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
    // Stops on any other count, since both entries are indexed below.
    ASSERT_EQ(errors.size(), 2u);
    // The frame is 0 because the adapters are created within Start, before any step.
    EXPECT_EQ(errors[0],
              "[Tandrel-ERROR] [Fr:0] Could not find a type named 'Tandrel.MarketingSDK.Production.Ads.NoSuchAdPlatform', "
              "creating the fallback type 'Tandrel.MarketingSDK.Dummy.Ads.DummyAdPlatform' instead. | "
              "CreateInstanceFromTypeName");
    // An empty name is reported like any other, as a pair of quotes with nothing between them.
    EXPECT_NE(errors[1].find("named ''"), std::string::npos);
}

TEST(GenericUtilities, RemoveWhitespaceAndNoFallback) {
    using Utilities::GenericUtilities;
    struct Case {
        std::string in, out;
    };
    // The text is UTF-8, so one whitespace character can be several bytes and must be removed as a
    // whole. The malformed row shows the risk: E2 80 begins an em space (E2 80 83), but with z as
    // the next byte it is no whitespace, so the two bytes stay and the z is not swallowed.
    const Case cases[] = {
        {" a\tb\nc \r d\v\f", "abcd"},
        // No-break, em, narrow no-break, ideographic spaces; line and paragraph separators; next line.
        {"a\u00A0b\u2003c\u202Fd\u3000e\u2028f\u2029g\u0085h\u1680i\u205Fj", "abcdefghij"},
        {"\u00E9 \u20AC\u00A0\U0001F600", "\u00E9\u20AC\U0001F600"},  // other letters stay whole
        {"x\xFFy \xE2\x80z", "x\xFFy\xE2\x80z"},                      // malformed bytes stay as they are
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GenericUtilities::RemoveWhitespace(c.in), c.out) << c.in;
    pw::engine::core::Engine engine;
    // An adapter is created on a host component with settings, so the call needs both even where
    // nothing gets created.
    auto* host = engine.scene().CreateGameObject("Host")->AddComponent<pw::test::Recorder>();
    Settings s;
    // Without a usable fallback the result is null, whether the fallback name is empty or unknown,
    // so a caller that gives none must check for it.
    EXPECT_EQ(Utilities::GenericUtilities::CreateInstanceFromTypeName<Ads::AdPlatformBase>("Nope", "", *host, s), nullptr);
    EXPECT_EQ(Utilities::GenericUtilities::CreateInstanceFromTypeName<Ads::AdPlatformBase>("Nope", "AlsoNope", *host, s),
              nullptr);
}

TEST(GenericUtilities, InheritedClassTypesOfOneBaseAndOfSeveral) {
    using Utilities::ClassType;
    using Utilities::GenericUtilities;
    // No fixture has prepared this test, so it registers the types itself before asking for them.
    RegisterMarketingTypes();
    auto has = [](const std::vector<std::string>& names, const std::string& name) {
        // Counts instead of searching, so a class listed twice fails the positive checks just as a
        // missing one does.
        return std::count(names.begin(), names.end(), name) == 1;
    };
    const std::string dummyAds = "Tandrel.MarketingSDK.Dummy.Ads.DummyAdPlatform";
    const std::string gameAnalytics = "Tandrel.MarketingSDK.Production.Analytics.GameAnalyticsPlatform";
    const std::string facebook = "Tandrel.MarketingSDK.Production.Analytics.FacebookAnalyticsPlatform";
    const std::string adjust = "Tandrel.MarketingSDK.Production.AppTracking.AdjustAppTrackingPlatform";

    auto analytics =
        GenericUtilities::GetInheritedClassTypes(ClassType::Of<Analytics::AnalyticsPlatformBase>());
    EXPECT_TRUE(has(analytics, gameAnalytics));
    EXPECT_TRUE(has(analytics, facebook));
    EXPECT_FALSE(has(analytics, dummyAds));
    EXPECT_FALSE(has(analytics, adjust));

    // Several bases give the union: a class needs to derive from one of them, not from all.
    auto either = GenericUtilities::GetInheritedClassTypes(
        {ClassType::Of<Ads::AdPlatformBase>(), ClassType::Of<Analytics::AnalyticsPlatformBase>()});
    EXPECT_TRUE(has(either, dummyAds));
    EXPECT_TRUE(has(either, gameAnalytics));
    EXPECT_FALSE(has(either, adjust));
    // Each class once, also when it derives from several of the bases asked for.
    auto twice = GenericUtilities::GetInheritedClassTypes(
        {ClassType::Of<Utilities::PlatformAdapter>(), ClassType::Of<Ads::AdPlatformBase>()});
    EXPECT_TRUE(has(twice, dummyAds));
    // This class is no ad platform; it is listed through the common adapter base alone.
    EXPECT_TRUE(has(twice, adjust));
    // Proper subclasses only: a class is not its own.
    EXPECT_FALSE(has(GenericUtilities::GetInheritedClassTypes(
                         ClassType::Of<Tandrel::MarketingSDK::Dummy::Ads::DummyAdPlatform>()),
                     dummyAds));
}
