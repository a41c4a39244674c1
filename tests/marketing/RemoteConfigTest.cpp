/*
 * Drives the remote-config reader and its manager from single text conversions up to whole answers
 * from a file, a delayed test platform and a local HTTP server. Values land in static fields of
 * registered classes, so they outlive a test and the fixture resets them before and after. A test
 * chooses its source in the settings, calls Start, then steps game time until the source has
 * answered. The timing tests follow two separate signals: the fetched flag, which the source
 * raises, and the loading handshake, which the game must give.
 */
#include <chrono>
#include <fstream>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/core/Application.h"
#include "marketing/core/MarketingSDKRemoteConfigs.h"
#include "marketing/core/RemoteConfig/RemoteConfigManager.h"
#include "marketing/production/FileRemoteConfigPlatform.h"
#include "tests/support/MarketingFixture.h"

using namespace Tandrel::MarketingSDK::Core;
using RemoteConfig::RemoteConfigManager;
using RemoteConfig::RemoteConfigPlatformBase;
using Tandrel::MarketingSDK::Production::RemoteConfig::FileRemoteConfigPlatform;
using pw::engine::core::Time;

namespace {

// A game-side remote values class, declared the way the game declares its own.
struct TestRemoteConfigs {
    // Each field must appear here, in Reflect and in Reset, with the same default in the first and
    // the last. The values are static because registration works on addresses and not on an
    // object.
    static inline std::string LevelOrder = "1,2,3";
    static inline int LevelOrderID = 0;
    static inline float Speed = 1.5f;
    static inline bool IsOn = false;
    // The spaces around the first entry are deliberate: the default text for this field must come
    // out without them.
    static inline std::vector<std::string> Names = {" a ", "b"};
    static inline std::vector<int> Counts = {1, 2};
    // The string given here is the JSON key a remote value is matched against.
    static void Reflect(pw::engine::core::Fields<TestRemoteConfigs>& f) {
        f.Static("LevelOrder", &LevelOrder)
            .Static("LevelOrderID", &LevelOrderID)
            .Static("Speed", &Speed)
            .Static("IsOn", &IsOn)
            .Static("Names", &Names)
            .Static("Counts", &Counts);
    }
    static void Reset() {
        LevelOrder = "1,2,3", LevelOrderID = 0, Speed = 1.5f, IsOn = false;
        Names = {" a ", "b"}, Counts = {1, 2};
    }
};

// A second class repeating a name of the first.
struct DuplicateRemoteConfigs {
    // The value 99 differs from the first class's 0 and from the 7 sent by the file test, so a
    // check can tell which of the two fields was read or written.
    static inline int LevelOrderID = 99;
    static void Reflect(pw::engine::core::Fields<DuplicateRemoteConfigs>& f) { f.Static("LevelOrderID", &LevelOrderID); }
};

// A remote source that answers `answerAfter` seconds of game time after initialisation.
class LateRemoteConfigPlatform : public RemoteConfigPlatformBase {
public:
    // Static because the platform is created from its registered name, which leaves a test no
    // instance to configure beforehand.
    static inline float answerAfter = 4;
    LateRemoteConfigPlatform(pw::engine::core::Component& host, const Tandrel::MarketingSDK::Core::Settings& s)
        : RemoteConfigPlatformBase(host, s) {}
    // Reports itself ready at once but answers later, which separates a working source from one
    // whose values have arrived. The delay counts from this call, not from the start of the SDK.
    void Initialize(bool) override {
        InitializeFinished();
        HostComponent().gameObject().scene().delayedCalls().Schedule(answerAfter, [this] { RemoteFetched(); },
                                                                       &HostComponent(), false);
    }
    void DataSharableChanged(bool) override {}
};

// Returns the first field of that name, so of a duplicated name only the first is reachable. It
// throws on an unknown name, so a misspelling ends the test with the name in the message.
const pw::engine::core::FieldInfo& FieldNamed(const std::string& name) {
    for (auto* f : RemoteConfig::RemoteConfigClasses::AllFields())
        if (f->name == name) return *f;
    throw std::runtime_error("no field " + name);
}

class RemoteConfigTest : public pw::test::MarketingTest {
protected:
    // One file per process: ctest runs these tests side by side.
    std::string file = ::testing::TempDir() + "pw-remote-config-" + std::to_string(::getpid()) + ".json";
    void SetUp() override {
        MarketingTest::SetUp();
        RemoteConfigManager::RegisterConfigClass<TestRemoteConfigs>();
        RemoteConfigManager::RegisterConfigClass<DuplicateRemoteConfigs>();
        Utilities::GenericUtilities::RegisterType<RemoteConfigPlatformBase, LateRemoteConfigPlatform>("Tests.LateRemote");
        TestRemoteConfigs::Reset();
        // The file platform is the default for this suite. A test that needs another source must
        // overwrite the name before Start, when the platform is created.
        settings.RemoteConfigPlatformTypeName = FileRemoteConfigPlatform::TypeName;
    }
    void TearDown() override {
        TestRemoteConfigs::Reset();
        // Many tests write no file; std::remove then only returns an error, which is ignored.
        std::remove(file.c_str());
        MarketingTest::TearDown();
    }
    void WriteFile(const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anything can read the file.
        std::ofstream(file) << text;
        FileRemoteConfigPlatform::SetSource(file);
    }
};

}  // namespace

TEST_F(RemoteConfigTest, DefaultsAndArrayConversions) {
    // Entries are stripped of whitespace and joined with underscores: " a " and "b" give "a_b".
    EXPECT_EQ(RemoteConfigPlatformBase::GetArrayDefaultData(FieldNamed("Names")), "a_b");
    EXPECT_EQ(RemoteConfigPlatformBase::GetArrayDefaultData(FieldNamed("LevelOrder")), "");
    const auto& banner = FieldNamed("BannerConversionValueFactors");
    std::string text = RemoteConfigPlatformBase::GetArrayDefaultData(banner);
    // The first 13 characters cover exactly three entries with their separators (4 + 5 + 4), which
    // also pins the short number format, 0.2 and not a longer float expansion.
    EXPECT_EQ(text.substr(0, 13), "0.2_0.15_0.1_");
    auto parsed = RemoteConfigPlatformBase::ParseArrayData(banner, text);
    ASSERT_TRUE(parsed);
    // Must stop the test on a wrong size, because the loop below indexes 22 entries.
    ASSERT_EQ(parsed->size(), 22u);
    for (size_t i = 0; i < 22; ++i)
        EXPECT_FLOAT_EQ((*parsed)[i].get<float>(), MarketingSDKRemoteConfigs::BannerConversionValueFactors[i]);

    struct Case {
        std::string field, text;
        std::optional<nlohmann::json> expected;
    };
    // Whitespace goes before the split, so "1 0_-3" reads as 10 and -3. An empty text is an empty
    // array, but an empty piece between two separators is an error. One bad piece refuses the
    // whole text instead of giving a shorter array.
    const std::vector<Case> cases = {
        {"Names", "a _ b", nlohmann::json{"a", "b"}},
        {"Counts", "", nlohmann::json::array()},
        {"Counts", "1 0_-3", nlohmann::json{10, -3}},
        {"Counts", "1__2", std::nullopt},
        {"Counts", "1.5", std::nullopt},
        {"LevelOrder", "a_b", std::nullopt},  // not an array field
    };
    for (const Case& c : cases) EXPECT_EQ(RemoteConfigPlatformBase::ParseArrayData(FieldNamed(c.field), c.text), c.expected) << c.field << " '" << c.text << "'";

    records.clear();
    auto defaults = RemoteConfigPlatformBase::GetDefaultValuesDictionary(RemoteConfig::RemoteConfigClasses::AllFields());
    EXPECT_EQ(defaults["InterstitialCooldown"], 30);
    // The bool default is handed out as the number 0; a JSON false would not compare equal to 0
    // here.
    EXPECT_EQ(defaults["IsOn"], 0);
    EXPECT_EQ(defaults["LevelOrderID"], 0);  // the first class keeps its value
    EXPECT_TRUE(Logged("Remote config has duplicate field named -> LevelOrderID | GetDefaultValuesDictionary"));
}

// An empty table or a count of 0 gives no factor, so callers must handle the empty optional. A
// count past the end takes the last entry: 5 on {1, 2} gives 2.
TEST_F(RemoteConfigTest, EmptyFactorTableSkipsTheUpdate) {
    EXPECT_EQ(MarketingSDKRemoteConfigs::ConversionFactor({}, 1), std::nullopt);
    EXPECT_EQ(MarketingSDKRemoteConfigs::ConversionFactor({1, 2}, 0), std::nullopt);
    EXPECT_EQ(MarketingSDKRemoteConfigs::ConversionFactor({1, 2}, 5), 2.0f);
    EXPECT_EQ(MarketingSDKRemoteConfigs::ConversionFactor(MarketingSDKRemoteConfigs::RewardedConversionValueFactors, 24),
              1.08f);
}

// Loose types are accepted where they convert: the string "7" becomes the int 7, the integer 2 a
// float and 1 a true. "1_x" and "abc" do not convert, so those fields keep their defaults while
// the rest of the file still applies, and a key without a field does no harm.
TEST_F(RemoteConfigTest, FileValuesReachRegisteredClassesAndBadOnesKeepDefaults) {
    WriteFile(R"({"LevelOrder":"3,1,2","LevelOrderID":"7","Speed":2,"IsOn":1,
                  "Counts":"1_x","InterstitialCooldown":"abc","ExperimentID":"exp-4","Unknown":5})");
    Start();
    Step(30);
    EXPECT_FALSE(MarketingSDK::RemoteConfig().IsRemoteFetched());
    StepSeconds(1);
    EXPECT_TRUE(MarketingSDK::RemoteConfig().IsRemoteFetched());
    EXPECT_EQ(TestRemoteConfigs::LevelOrder, "3,1,2");
    EXPECT_EQ(TestRemoteConfigs::LevelOrderID, 7);
    EXPECT_EQ(TestRemoteConfigs::Speed, 2.0f);
    EXPECT_TRUE(TestRemoteConfigs::IsOn);
    EXPECT_EQ(TestRemoteConfigs::Counts, (std::vector<int>{1, 2}));
    // A duplicated key is written to the first registered class only.
    EXPECT_EQ(DuplicateRemoteConfigs::LevelOrderID, 99);
    EXPECT_EQ(MarketingSDKRemoteConfigs::InterstitialCooldown, 30);
    EXPECT_TRUE(Logged("key 'Counts' does not convert"));
    EXPECT_TRUE(Logged("key 'InterstitialCooldown' does not convert"));

    // The handshake applies the SDK's own values: cooldown and experiment id.
    MarketingSDKRemoteConfigs::InterstitialCooldown = 45;
    // The cooldown was changed by hand just above, after the file was applied. Seeing 45 in the
    // ads manager therefore shows that the handshake reads the field at this moment.
    MarketingSDK::RemoteConfig().SetLoadingCompleted();
    EXPECT_EQ(MarketingSDK::Ads().InterstitialCooldown(), 45);
    EXPECT_EQ(store.GetString(MarketingSDK::LastExperimentIDDataKey), "exp-4");
}

// Found by fuzzing the remote-config reader: a whole number beyond 64 bits was cast unchecked, and one
// of 2^64 - 1 wrapped round to -1.
TEST_F(RemoteConfigTest, NumbersBeyondTheFieldsRangeDoNotConvert) {
    struct Case {
        const char* key;
        const char* number;
    };
    // The values fail at different limits. The first is too big for 64 bits, 2^64 - 1 fits only an
    // unsigned one, and 4294967296 (2^32) fits 64 bits but not an int, where cutting it down would
    // leave 0. That is also the default, so only the returned count and the log can reveal such a
    // cut. The Speed values lie beyond a float's largest, about 3.4e38.
    for (const Case& c :
         {Case{"LevelOrderID", "9223372036854775808600"}, Case{"LevelOrderID", "18446744073709551615"},
          Case{"LevelOrderID", "9.3e18"}, Case{"LevelOrderID", "-9.3e18"}, Case{"LevelOrderID", "4294967296"},
          Case{"Speed", "1e300"}, Case{"Speed", "-1e39"}}) {
        SCOPED_TRACE(std::string(c.key) + " " + c.number);
        auto values = nlohmann::json::parse(std::string("{\"") + c.key + "\":" + c.number + "}");
        // The return value is the number of fields written, so a refused value counts as 0.
        EXPECT_EQ(RemoteConfigPlatformBase::ApplyRemoteValues(values), 0);
        EXPECT_EQ(TestRemoteConfigs::LevelOrderID, 0);
        EXPECT_EQ(TestRemoteConfigs::Speed, 1.5f);
        EXPECT_TRUE(Logged(std::string("key '") + c.key + "' does not convert"));
    }
    // A number written with a fraction part is accepted when it is whole and in range; this one is
    // exactly the largest int.
    EXPECT_EQ(RemoteConfigPlatformBase::ApplyRemoteValues(
                  nlohmann::json::parse(R"({"LevelOrderID":2147483647.0})")),
              1);
    EXPECT_EQ(TestRemoteConfigs::LevelOrderID, 2147483647);
}

TEST_F(RemoteConfigTest, MalformedFileGivesAnErrorAndTheDefaults) {
    // Three ways to be no JSON object: a text cut off before its brace, valid JSON of the wrong
    // kind, and an empty file.
    for (std::string text : {std::string(R"({"LevelOrder": 3,1)"), std::string("[1,2]"), std::string("")}) {
        SCOPED_TRACE(text);
        // Removes the SDK of the previous pass, so Start builds a new one that reads the new file.
        scene.DestroyAll();
        records.clear();
        WriteFile(text);
        Start();
        StepSeconds(1.1);
        // A failed read still counts as fetched; otherwise whoever waits for the flag would wait
        // for an answer that never comes.
        EXPECT_TRUE(MarketingSDK::RemoteConfig().IsRemoteFetched());
        EXPECT_EQ(TestRemoteConfigs::LevelOrder, "1,2,3");
        EXPECT_TRUE(Logged("is not a JSON object; keeping the built-in defaults."));
    }
    scene.DestroyAll();
    records.clear();
    FileRemoteConfigPlatform::SetSource("/nonexistent/remote.json");
    Start();
    StepSeconds(1.1);
    EXPECT_TRUE(Logged("cannot read the remote config file '/nonexistent/remote.json'"));
}

TEST_F(RemoteConfigTest, WatchdogReportsAForgottenHandshakeOnly) {
    Start();
    StepSeconds(9.9);
    MarketingSDK::RemoteConfig().SetLoadingCompleted();
    StepSeconds(1);
    EXPECT_FALSE(Logged("Loading completed flag not set"));
    EXPECT_TRUE(RemoteConfigManager::IsLoadingCompleted());

    scene.DestroyAll();
    // The flag belongs to the class and not to the instance, so destroying the scene does not
    // clear it. Left set, the second half would start with its handshake already given.
    RemoteConfigManager::ResetLoadingCompleted();
    Start();
    StepSeconds(9.9);
    EXPECT_FALSE(Logged("Loading completed flag not set"));
    StepSeconds(0.2);
    EXPECT_TRUE(Logged("[Tandrel-ERROR] [Fr:"));
    EXPECT_TRUE(Logged("] Loading completed flag not set for Remote Config Manager! | LoadingCompletedCheck"));
    int completed = 0;
    MarketingSDK::RemoteConfig().OnLoadingCompleted.Subscribe([&] { ++completed; });
    MarketingSDK::RemoteConfig().SetLoadingCompleted();
    MarketingSDK::RemoteConfig().SetLoadingCompleted();
    // The event is raised on each call, also after the watchdog has complained, so subscribers
    // must cope with a repeat.
    EXPECT_EQ(completed, 2);
}

TEST_F(RemoteConfigTest, LateSourceMakesLoadingTakeTheLongerPath) {
    // The loading screen's rule: after 3 s it ends if remote values have arrived, else after 3 s more.
    auto loadingEndsAt = [&]() {
        scene.DestroyAll();
        // Each run has to begin at time zero for its 3 s and 6 s marks to mean the same.
        Time::Reset();
        Start();
        StepSeconds(3);
        if (MarketingSDK::RemoteConfig().IsRemoteFetched()) return 3;
        StepSeconds(3);
        return 6;
    };
    settings.RemoteConfigPlatformTypeName = RemoteConfigManager::DummyPlatformTypeName;
    EXPECT_EQ(loadingEndsAt(), 3);
    settings.RemoteConfigPlatformTypeName = "Tests.LateRemote";
    LateRemoteConfigPlatform::answerAfter = 4;  // initialised at 1 s, answers at 5 s
    // At 3 s the answer due at 5 s is still missing, so loading takes the second wait and ends at
    // 6 s.
    EXPECT_EQ(loadingEndsAt(), 6);
    EXPECT_TRUE(MarketingSDK::RemoteConfig().IsRemoteFetched());
}

// Uses a real server on its own thread, so two clocks are at work: game time moves only through
// the steps, while the answer takes real time.
TEST_F(RemoteConfigTest, HttpSourceAnsweringLateIsAppliedWhenItArrives) {
    httplib::Server server;
    // Closes the connection after one answer, so no idle connection delays stopping the server.
    server.set_keep_alive_max_count(1);
    server.Get("/rc", [](const httplib::Request&, httplib::Response& r) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        r.set_content(R"({"LevelOrder":"2,3"})", "application/json");
    });
    // The system picks a free port, so tests running side by side do not collide.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The platform is still the file one chosen in SetUp; with an address in the settings it takes
    // its values from there.
    settings.RemoteConfigUrl = "http://127.0.0.1:" + std::to_string(port) + "/rc";
    pw::engine::core::Application::SetHeadless(false);
    Start();
    StepSeconds(1.05);
    EXPECT_FALSE(MarketingSDK::RemoteConfig().IsRemoteFetched());  // asked, not answered yet
    // Each turn moves both clocks: the step lets the SDK pick up the answer, the sleep gives the
    // server time. 300 turns of at least 5 ms allow 1.5 s for an answer due after 0.4 s, and a
    // lost one ends in a failed check, not a hang.
    for (int i = 0; i < 300 && !MarketingSDK::RemoteConfig().IsRemoteFetched(); ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(MarketingSDK::RemoteConfig().IsRemoteFetched());
    EXPECT_EQ(TestRemoteConfigs::LevelOrder, "2,3");
    // Stop must come before join, because the thread stays in its listen call until then. The
    // checks above are EXPECTs for the same reason: an ASSERT would return early and destroy a
    // thread that was never joined, which terminates the process.
    server.stop();
    thread.join();
}
