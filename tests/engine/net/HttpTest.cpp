#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/core/Application.h"
#include "engine/core/Trace.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "tests/support/EngineFixture.h"

using namespace pw::engine;
using namespace pw::engine::net;
using core::TraceFields;

namespace {

// A local server on a free port, started and stopped by the test.
class LocalServer {
public:
    httplib::Server server;
    int port = 0;
    std::thread thread;
    void Start() {
        server.set_keep_alive_max_count(1);  // one request a connection: no idle connection delays stop()
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        server.stop();
        if (thread.joinable()) thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

class HttpTest : public pw::test::EngineTest {
protected:
    LocalServer local;
    void SetUp() override {
        core::Application::SetHeadless(false);
        local.server.Get("/ok", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("{\"a\":1}", "application/json");
        });
        local.server.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("no", "text/plain");
        });
        local.server.Get("/big", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(Http::kMaxBodyBytes + 1, 'x'), "text/plain");
        });
        local.server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset > Http::kMaxBodyBytes + 1) {
                    sink.done();
                    return true;
                }
                std::string piece(64 * 1024, 'y');
                return sink.write(piece.data(), piece.size());
            });
        });
        local.server.Get("/exact", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(Http::kMaxBodyBytes, 'z'), "text/plain");
        });
        local.server.Get("/to-file", [](const httplib::Request&, httplib::Response& r) {
            r.set_redirect("file:///etc/passwd");
        });
        local.server.Get("/to-ok", [this](const httplib::Request&, httplib::Response& r) {
            r.set_redirect(local.Url("/ok"));
        });
        local.server.Get("/slow", [](const httplib::Request&, httplib::Response& r) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            r.set_content("late", "text/plain");
        });
        local.Start();
    }
    void TearDown() override {
        core::Application::SetHeadless(false);
        pw::test::EngineTest::TearDown();
    }
    // Steps frames (with short real pauses) until `done` or about five seconds have passed.
    template <class F>
    void StepUntil(F done) {
        for (int i = 0; i < 500 && !done(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    HttpResponse Fetch(const std::string& url) {
        HttpResponse got;
        bool done = false;
        Http::Instance().Get(url, [&](const HttpResponse& r) { got = r, done = true; });
        StepUntil([&] { return done; });
        EXPECT_TRUE(done) << url;
        return got;
    }
};

}  // namespace

TEST_F(HttpTest, DeliversOnALaterFrameOnTheMainThreadAndTracesIt) {
    std::vector<TraceFields> http;
    int id = core::Trace::AddListener([&](const TraceFields& r) {
        if (r["kind"] == "http") http.push_back(r);
    });
    bool called = false;
    std::thread::id caller;
    HttpResponse got;
    Http::Instance().Get(local.Url("/ok?key=secret"), [&](const HttpResponse& r) {
        called = true;
        caller = std::this_thread::get_id();
        got = r;
    });
    EXPECT_FALSE(called);  // never inside Get
    StepUntil([&] { return called; });
    core::Trace::RemoveListener(id);
    ASSERT_TRUE(called);
    EXPECT_EQ(caller, std::this_thread::get_id());
    EXPECT_TRUE(got.IsSuccess());
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "{\"a\":1}");
    ASSERT_EQ(http.size(), 1u);
    EXPECT_EQ(http[0]["url"], local.Url("/ok?key=")) << "the query's value is not traced";
    EXPECT_EQ(http[0]["status"], 200);
}

// Keys travel in credentials, query values and fragments: none of them reaches a trace or a log line.
TEST(HttpShownUrl, DropsCredentialsQueryValuesAndFragments) {
    struct Case {
        const char* url;
        const char* shown;
    } cases[] = {
        {"https://a.example/geo", "https://a.example/geo"},
        {"https://user:secret@a.example/p?key=abc123&x=1#tok", "https://a.example/p?key=&x="},
        {"http://a.example/?apikey=K&flagtoken&=v", "http://a.example/?apikey=&&="},
        {"https://a.example/p?", "https://a.example/p?"},
        {"https://a.example/mail@b?u=me@x", "https://a.example/mail@b?u="},
    };
    for (const Case& c : cases) EXPECT_EQ(Http::ShownUrl(c.url), c.shown) << c.url;
}

TEST_F(HttpTest, StatusesSizesAndSchemes) {
    struct Case {
        std::string url;
        long status;
        bool transferOk;
        size_t bodySize;
    };
    const std::vector<Case> cases = {
        {local.Url("/missing"), 404, true, 2},
        {local.Url("/big"), 200, false, 0},          // over 1 MB with a length: refused
        {local.Url("/big-chunked"), 200, false, 0},  // over 1 MB without a length: cut off and refused
        {local.Url("/exact"), 200, true, Http::kMaxBodyBytes},
        {local.Url("/to-file"), 302, false, 0},      // redirect to another scheme: not followed
        {local.Url("/to-ok"), 200, true, 7},         // redirect within http: followed
        {"file:///etc/passwd", 0, false, 0},
        {"ftp://127.0.0.1/x", 0, false, 0},
        {"http://127.0.0.1:1/closed", 0, false, 0},
    };
    for (const Case& c : cases) {
        HttpResponse r = Fetch(c.url);
        EXPECT_EQ(r.status, c.status) << c.url;
        EXPECT_EQ(r.error.empty(), c.transferOk) << c.url << ": " << r.error;
        EXPECT_EQ(r.body.size(), c.bodySize) << c.url;
    }
    EXPECT_NE(Fetch(local.Url("/big")).error.find("larger than"), std::string::npos);
}

TEST_F(HttpTest, HeadlessAnswersArriveOnTheNextFrame) {
    core::Application::SetHeadless(true);
    std::vector<int64_t> frames;
    Step();
    int64_t asked = core::Time::frameCount();
    Http::Instance().Get(local.Url("/slow"), [&](const HttpResponse& r) {
        EXPECT_EQ(r.body, "late");
        frames.push_back(core::Time::frameCount());
    });
    Http::Instance().Get(local.Url("/ok"), [&](const HttpResponse&) { frames.push_back(core::Time::frameCount()); });
    Step();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], asked + 1);
    EXPECT_EQ(frames[1], asked + 1);
}

TEST_F(HttpTest, CancelledAndOrphanedRequestsAreNotDelivered) {
    int calls = 0;
    HttpRequestId id = Http::Instance().Get(local.Url("/ok"), [&](const HttpResponse&) { ++calls; });
    Http::Instance().Cancel(id);
    auto* owner = scene.CreateGameObject("Owner");
    Http::Instance().Get(local.Url("/ok"), [&](const HttpResponse&) { ++calls; }, owner);
    scene.DestroyImmediate(owner);
    bool last = false;
    Http::Instance().Get(local.Url("/ok"), [&](const HttpResponse&) { last = true; });
    StepUntil([&] { return last; });
    EXPECT_TRUE(last);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Http::Instance().Pending(), 0);
}

TEST(Reachability, OverrideAndHeadlessAnswerWithoutTouchingTheNetwork) {
    core::Application::SetHeadless(true);
    EXPECT_TRUE(Reachability::IsReachable());
    Reachability::SetOverride(false);
    EXPECT_FALSE(Reachability::IsReachable());
    core::Application::SetHeadless(false);
    Reachability::SetOverride(std::nullopt);
    EXPECT_EQ(Reachability::IsReachable(), Reachability::HasNetworkInterface());
}
