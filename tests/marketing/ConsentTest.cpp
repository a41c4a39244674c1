/*
 * Drives the marketing facade's consent check from launch to its end and checks what it shows,
 * stores and reports. A test points the settings at a local HTTP server or at a dead port, starts
 * the facade and steps frames until a panel appears or the check finishes. Event handlers fill
 * `shown` and `finished`, while `store` and `records` tell what was saved and logged. Code that
 * starts the facade more than once in a test must destroy the scene and reset these counters
 * first, or results of the earlier launch leak into the next.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include <httplib.h>

#include "engine/ui/UISystem.h"
#include "marketing/core/GDPR/GDPRController.h"
#include "marketing/core/MarketingTypes.h"
#include "marketing/core/Utilities/BrowserOpener.h"
#include "tests/support/MarketingFixture.h"

using namespace Tandrel::MarketingSDK::Core;
using namespace Tandrel::MarketingSDK::Core::GDPR;

namespace {

// A geolocation service on a free local port, started by the test.
class GeoServer {
public:
    // Routes are registered before the server listens, and the constructor returns only once it
    // runs, so a request made right afterwards finds its route.
    GeoServer() {
        // Status and body are captured by value because the handlers outlive this constructor.
        // Each handled request adds one to `hits`, whatever its status.
        auto answer = [this](const char* path, int status, std::string body) {
            server_.Get(path, [this, status, body](const httplib::Request&, httplib::Response& r) {
                ++hits;
                r.status = status;
                r.set_content(body, "application/json");
            });
        };
        answer("/de", 200, R"({"countryCode":"DE","status":"success"})");
        answer("/us", 200, R"({"countryCode":"US","status":"success"})");
        answer("/gr", 200, R"({"countryCode":"GR"})");
        answer("/gb", 200, R"({"countryCode":"GB"})");
        // The closing brace is missing, so this is a parse failure, unlike the next two, which are
        // valid JSON without a usable country.
        answer("/malformed", 200, R"({"countryCode": "DE")");
        answer("/missing", 200, R"({"status":"fail"})");
        answer("/null", 200, R"({"countryCode":null})");
        answer("/lower", 200, R"({"countryCode":"us"})");
        answer("/500", 500, R"({"countryCode":"US"})");
        server_.set_keep_alive_max_count(1);  // close after each answer, so stopping never waits
        // Binding is separate from listening so that `port` is already known on this thread when
        // the server thread starts.
        port = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~GeoServer() {
        // The server thread sits in `listen_after_bind()` until `stop()` is called, so joining
        // first would wait forever.
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    int port = 0;
    // Atomic because the handlers raise it on server threads while the test reads it on its own.
    std::atomic<int> hits{0};

private:
    httplib::Server server_;
    std::thread thread_;
};

// A local port nobody listens on: the request gets no answer (connection refused).
int ClosedPort() {
    // The zeroed address leaves the port at 0, which asks the system to pick a free one.
    // `getsockname` reads the choice back, and closing the socket leaves that port without a
    // listener.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    // The socket address holds the port in network byte order, so it is converted before it goes
    // into a URL.
    return ntohs(a.sin_port);
}

// A local port that takes connections and never answers: a lookup there runs into its time limit.
class SilentPort {
public:
    // The socket listens but `accept` is never called. The system still completes the connection
    // from its backlog, so the client connects, sends its request and then waits for bytes that do
    // not come.
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 4);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
    }
    ~SilentPort() { ::close(fd_); }
    int port = 0;

private:
    int fd_ = -1;
};

// GoogleTest builds a new fixture for each test, so every test gets its own server with `hits` at
// 0 and an empty `shown`.
class ConsentTest : public pw::test::MarketingTest {
protected:
    GeoServer geo;
    std::vector<GDPRConsentRequirmentReason> shown;
    int finished = 0;

    void SetUp() override {
        MarketingTest::SetUp();
        UseMarketingServices();
        // These are cleared after `UseMarketingServices()`, as the later assignment wins. A test
        // that needs analytics calls that function again.
        MarketingSDK::Factories::analytics = nullptr;
        MarketingSDK::Factories::appTracking = nullptr;
        MarketingSDK::Factories::native = nullptr;
    }
    // Runs the facade until its first consent check ends or 2 s pass.
    void Run(const std::string& url) {
        // The address must be in the settings before `Start()`. The handlers are attached after
        // it, when the controller exists, but before the first `Step()`, so events raised while
        // stepping are caught.
        settings.CheckIpUrl = url;
        Start();
        auto& c = MarketingSDK::GDPRController();
        c.OnGDPRConsentPanelShown.Subscribe([this](GDPRConsentRequirmentReason r) { shown.push_back(r); });
        c.OnConsentCheckFinished.Subscribe([this] { ++finished; });
        // The loop ends on whichever comes first, a panel or a finished check. With 60 steps to a
        // second, 120 steps are the 2 s limit.
        for (int i = 0; i < 120 && shown.empty() && finished == 0; ++i) Step();
    }
    // The facade hands out its controller under another type, and the cast gives the tests
    // `OpenPanel()` and the other members of the concrete class. It is unchecked, so it holds only
    // while the facade runs a `GDPRController`.
    GDPRController& Controller() { return static_cast<GDPRController&>(MarketingSDK::GDPRController()); }
    // A missing key reads as status value 0, the same as a stored 0. Tests that mean "nothing was
    // stored" therefore ask `HasKey` instead.
    ConsentStatus Stored() const {
        return static_cast<ConsentStatus>(store.GetInt(GDPRController::ConsentStatusPrefsKey, 0));
    }
    // Counts what the panel itself put in the records, independently of the controller's event
    // that fills `shown`.
    int PanelsShown() const {
        int n = 0;
        for (auto& r : records)
            if (r["kind"] == "panel" && r["name"] == "PrivacyPolicyPanel" && r["event"] == "shown") ++n;
        return n;
    }
};

}  // namespace

TEST_F(ConsentTest, GeolocationAnswersGiveTheirOutcomes) {
    struct Case {
        std::string path;
        std::optional<GDPRConsentRequirmentReason> panel;  // none: "not required" stored
    };
    // The reason depends on how far the lookup got. Any HTTP reply that yields no usable country
    // is `GeoDataJsonError`: "/lower" fails because "us" is not upper case, and "/500" fails on
    // its status although its body names a valid country. `NetworkError` is left for no reply at
    // all.
    const std::vector<Case> cases = {
        {"/de", GDPRConsentRequirmentReason::UserCountryObligation},
        {"/gr", GDPRConsentRequirmentReason::UserCountryObligation},
        {"/gb", GDPRConsentRequirmentReason::UserCountryObligation},
        {"/us", std::nullopt},
        {"/malformed", GDPRConsentRequirmentReason::GeoDataJsonError},
        {"/missing", GDPRConsentRequirmentReason::GeoDataJsonError},
        {"/null", GDPRConsentRequirmentReason::GeoDataJsonError},
        {"/lower", GDPRConsentRequirmentReason::GeoDataJsonError},
        {"/500", GDPRConsentRequirmentReason::GeoDataJsonError},
        {"no answer", GDPRConsentRequirmentReason::NetworkError},
    };
    for (const Case& c : cases) {
        // Each case has to look like a first launch. A status left in the store by the "/us" case
        // would make the following cases skip their lookup.
        scene.DestroyAll();
        store.DeleteAll();
        records.clear();
        shown.clear();
        finished = 0;
        std::string url = c.path == "no answer" ? "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/geo"
                                                : geo.Url(c.path);
        Run(url);
        if (c.panel) {
            // This one is an `ASSERT` because the next line reads `shown[0]`, which must not
            // happen on an empty vector.
            ASSERT_EQ(shown.size(), 1u) << c.path;
            EXPECT_EQ(shown[0], *c.panel) << c.path;
            EXPECT_EQ(PanelsShown(), 1) << c.path;
            // Showing the panel does not end the check. It stays open, with nothing stored, until
            // the player answers.
            EXPECT_EQ(finished, 0) << c.path;
            EXPECT_FALSE(store.HasKey(GDPRController::ConsentStatusPrefsKey)) << c.path;
            EXPECT_NE(Controller().OpenPanel(), nullptr) << c.path;
        } else {
            EXPECT_TRUE(shown.empty()) << c.path;
            EXPECT_EQ(PanelsShown(), 0) << c.path;
            EXPECT_EQ(finished, 1) << c.path;
            EXPECT_EQ(Stored(), ConsentStatus::NotRequired) << c.path;
            EXPECT_TRUE(MarketingSDK::Instance()->IsInitialConsentCheckDone()) << c.path;
        }
    }
}

// A lookup that never gets an answer ends at the request's time limit and asks for consent, as a
// network failure does; nothing is stored and nothing is shared until the player answers.
TEST_F(ConsentTest, ALookupThatTimesOutAsksForConsent) {
    // Declared before `Run` and alive to the end of the test, so the connection is not closed
    // early and the request really has to run out of time.
    SilentPort silent;
    Run("http://127.0.0.1:" + std::to_string(silent.port) + "/geo");
    // `Run` may give up before the time limit is reached, so up to 60 more steps are allowed,
    // which makes 180 steps or 3 s in all.
    for (int i = 0; i < 60 && shown.empty(); ++i) Step();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], GDPRConsentRequirmentReason::NetworkError);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(store.HasKey(GDPRController::ConsentStatusPrefsKey));
    EXPECT_FALSE(MarketingSDK::Instance()->IsInitialConsentCheckDone()) << "ads and analytics wait";
    bool timedOut = false;
    // `value("text", "")` supplies an empty string for log records that carry no text, so the
    // search does not throw on them.
    for (auto& r : records)
        timedOut |= r["kind"] == "log" && r.value("text", "").find("timed out") != std::string::npos;
    EXPECT_TRUE(timedOut) << "the error line says the lookup timed out";
}

TEST_F(ConsentTest, AcceptAndRejectAreStoredAndFinishTheCheck) {
    for (bool accept : {true, false}) {
        scene.DestroyAll();
        store.DeleteAll();
        shown.clear();
        finished = 0;
        // The title carries the application's product name.
        pw::engine::core::Application::SetProductName(accept ? "Piecewise" : "Another Game");
        // The name is set before the panel is built and put back right after. The title is
        // compared only then, so the second pass expects "Another Game" while the application is
        // already called "Piecewise" again.
        Run(geo.Url("/de"));
        pw::engine::core::Application::SetProductName("Piecewise");
        PrivacyPolicyPanel* panel = Controller().OpenPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->titleText->text,
                  accept ? "Thanks for Playing\nPiecewise" : "Thanks for Playing\nAnother Game");
        // The autoplayer and scripts find the buttons by name.
        EXPECT_TRUE(
            pw::engine::ui::UISystem::FindClickTarget(accept ? "AcceptButton" : "RejectButton").has_value());
        (accept ? panel->mainPanelAcceptButton : panel->mainPanelRejectButton)->Press();
        // No frame is stepped between the press and these checks: storing the answer, finishing
        // the check and letting go of the panel all happen within `Press()`.
        EXPECT_EQ(Stored(), accept ? ConsentStatus::Accepted : ConsentStatus::Rejected);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(Controller().OpenPanel(), nullptr);
        Step();
        EXPECT_FALSE(
            pw::engine::ui::UISystem::FindClickTarget("AcceptButton").has_value());  // the panel is gone
    }
}

TEST_F(ConsentTest, StoredAnswerSkipsTheLookupOnTheNextRun) {
    Run(geo.Url("/us"));
    ASSERT_EQ(Stored(), ConsentStatus::NotRequired);
    // Kept as the mark for the loop below: one lookup so far, and the number must still be 1 after
    // both later launches.
    int hits = geo.hits;
    EXPECT_EQ(hits, 1);
    // "/de" would bring up the panel if it were asked, so an empty `shown` together with an
    // unchanged hit count shows that the stored status alone decided.
    for (ConsentStatus stored : {ConsentStatus::NotRequired, ConsentStatus::Rejected}) {
        scene.DestroyAll();
        store.SetInt(GDPRController::ConsentStatusPrefsKey, static_cast<int>(stored));
        records.clear();
        shown.clear();
        finished = 0;
        Run(geo.Url("/de"));
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(geo.hits, hits);  // no request
        EXPECT_EQ(Stored(), stored);
    }
}

TEST_F(ConsentTest, DiscardedPanelReadsAcceptedWithoutALookup) {
    settings.DiscardConsentPanel = true;
    Run(geo.Url("/de"));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(geo.hits, 0);
    // The status reads as accepted because of the setting, yet no key is written, so the store
    // holds no answer that the player never gave.
    EXPECT_EQ(Controller().GDPRConsentStatus(), ConsentStatus::Accepted);
    EXPECT_FALSE(store.HasKey(GDPRController::ConsentStatusPrefsKey));
}

TEST_F(ConsentTest, ReopenedPanelWithTheSameAnswerFinishesNothing) {
    // With an answer already stored, `Run` finishes the check without a panel, which leaves
    // `shown` empty for the request made from within the game.
    store.SetInt(GDPRController::ConsentStatusPrefsKey, static_cast<int>(ConsentStatus::Accepted));
    Run(geo.Url("/de"));
    ASSERT_EQ(finished, 1);
    int closed = 0;
    Controller().OnGDPRConsentPanelClosed.Subscribe([&](bool) { ++closed; });
    Controller().ShowGDPRConsentPanel();
    Controller().ShowGDPRConsentPanel();  // already open: not twice
    ASSERT_EQ(shown,
              std::vector<GDPRConsentRequirmentReason>{GDPRConsentRequirmentReason::UserInGameRequest});
    Controller().OpenPanel()->Accept();
    // Closing is reported even when the answer stays the same, but the finish event is not raised
    // again, so `finished` keeps the 1 from start-up.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(finished, 1);
}

TEST_F(ConsentTest, FinalStatusCombinesTheTrackingPermission) {
    using A = Tandrel::MarketingSDK::Core::AppTracking::ATTStatus;
    using C = ConsentStatus;
    const A atts[] = {A::NotAvailable, A::NotDetermined, A::Restricted, A::Denied, A::Authorized};
    // Rows follow the numeric values 0 to 3 of the consent status and columns follow `atts`, so
    // renumbering the enum breaks the table. Restricted and Denied give Rejected in every row. In
    // row 3, NotAvailable keeps NotRequired, while Authorized turns it into Accepted.
    const C table[4][5] = {{C::None, C::None, C::Rejected, C::Rejected, C::None},
                           {C::Rejected, C::Rejected, C::Rejected, C::Rejected, C::Rejected},
                           {C::Accepted, C::None, C::Rejected, C::Rejected, C::Accepted},
                           {C::NotRequired, C::None, C::Rejected, C::Rejected, C::Accepted}};
    for (int g = 0; g < 4; ++g)
        for (int a = 0; a < 5; ++a)
            EXPECT_EQ(GDPRController::Combine(static_cast<C>(g), atts[a]), table[g][a]) << g << "," << a;
}

TEST_F(ConsentTest, PagesOpenOnlyForWebAddresses) {
    settings.SDKConfigs.TermsOfUseURL = "https://example.com/terms";
    settings.SDKConfigs.PrivacyPolicyURL = "file:///etc/passwd";
    Run(geo.Url("/us"));
    Controller().OpenTermsOfUsePage();
    Controller().OpenPrivacyPolicyPage();
    std::vector<std::string> opened;
    for (auto& r : records)
        if (r["kind"] == "open_url") opened.push_back(r["url"]);
    // Both pages were asked for, but only the https one may reach the records; the `file:` address
    // is refused and logged.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/terms"});
    EXPECT_TRUE(Logged("Refused to open a page that is not an http or https address."));
    // An https scheme is not enough: the space in the path makes the address unacceptable.
    EXPECT_FALSE(Tandrel::MarketingSDK::Core::Utilities::BrowserOpener::IsOpenable("https://a.example/x y"));
}

TEST_F(ConsentTest, LevelEventsBeforeConsentReachBothServicesOnceAnalyticsStarts) {
    // `SetUp` cleared the analytics factory, so it has to be put back before `Start()` builds the
    // managers.
    UseMarketingServices();  // analytics and attribution too
    settings.AnalyticsPlatformTypeName = {
        "Tandrel.MarketingSDK.Production.Analytics.FacebookAnalyticsPlatform",
        "Tandrel.MarketingSDK.Production.Analytics.GameAnalyticsPlatform"};
    settings.SDKConfigs.FacebookAppId = "app";
    settings.SDKConfigs.GameAnalyticsAndroidGameKey = "game";
    settings.SDKConfigs.GameAnalyticsAndroidSecretKey = "secret";
    settings.CheckIpUrl = geo.Url("/de");
    Start();
    Step(2);  // the geolocation answer lands on the second frame
    ASSERT_NE(Controller().OpenPanel(), nullptr);
    static const Analytics::AnalyticsParameters none;
    // Logged while the panel is still open, so it has to be held back. The second event follows
    // the acceptance without a frame between them, and both must arrive in this order.
    MarketingSDK::Analytics()->LogLevelEvent(1, "4", Analytics::LevelStatus::Start, std::nullopt, &none);
    Controller().OpenPanel()->Accept();
    MarketingSDK::Analytics()->LogLevelEvent(1, "4", Analytics::LevelStatus::Success, 12.5f, &none);
    Step(3);
    std::vector<std::string> ga, fb;
    for (auto& r : records) {
        if (r["kind"] != "sdk") continue;
        // The two services get different forms of one event. GameAnalytics receives Success as
        // "Complete" and the time as text, with "0" when no time was given. Facebook keeps
        // "Success" and gets a JSON number, which `dump()` prints as "0.0".
        if (r["sdk"] == "GameAnalytics" && r["call"] == "NewProgressionEvent")
            ga.push_back(r["args"]["progressionStatus"].get<std::string>() + ":" +
                         r["args"]["progression03"].get<std::string>());
        if (r["sdk"] == "Facebook" && r["call"] == "LogAppEvent" && r["args"]["eventName"] == "LevelEvent")
            fb.push_back(r["args"]["parameters"]["LevelStatus"].get<std::string>() + ":" +
                         r["args"]["parameters"]["LevelTime"].dump());
    }
    EXPECT_EQ(ga, (std::vector<std::string>{"Start:0", "Complete:12.5"}));
    EXPECT_EQ(fb, (std::vector<std::string>{"Start:0.0", "Success:12.5"}));
}
