/*
 * Runs recorded service calls through a persistent outbox and on to an HTTP collector served from
 * this same process. The fixture opens a fresh SQLite file per test and makes it the current
 * store. Tests record entries, name a collector URL and step the engine, which is what drives
 * delivery and retries. Entries leave the outbox only after the collector accepts them, so the
 * tests compare what arrived with what is still counted. Static state in the store, the outbox and
 * the attribution SDK has to be reset between tests.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/store/Outbox.h"
#include "engine/store/SqliteStore.h"
#include "sdk/AdjustSdk.h"
#include "sdk/CollectorDelivery.h"
#include "sdk/ServiceOutbox.h"
#include "tests/support/EngineFixture.h"

using pw::engine::store::Outbox;
using pw::engine::store::SqliteStore;
using pw::engine::store::Store;
using pw::sdk::CollectorDelivery;
using pw::sdk::ServiceOutbox;

namespace {

// A collector on a free local port that answers 500 to its first `failures` deliveries.
class Collector {
public:
    // The handler runs on the server's threads while the test steps the engine, so the mutex
    // guards the counters and the received list inside it.
    explicit Collector(int failures) : failuresLeft_(failures) {
        // One request per connection, so no idle kept-alive connection holds a server thread when
        // the collector stops.
        server_.set_keep_alive_max_count(1);
        server_.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            ++deliveries;
            // A refused delivery is counted but returns before parsing, so its entries never reach
            // `received` and a later retry is not seen as a duplicate.
            if (failuresLeft_ > 0) {
                --failuresLeft_;
                res.status = 500;
                return;
            }
            auto body = nlohmann::json::parse(req.body);
            for (auto& e : body["entries"]) received.push_back(e);
            res.status = 200;
        });
        // Binding comes before the thread starts, so the port is known by the time Url() can be
        // called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The constructor then waits for the server to run, so the destructor's stop() always
        // meets a running server.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Collector() {
        // Stopping makes the listen call return; without it the join would block forever.
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }
    std::vector<std::string> Calls() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (auto& e : received) out.push_back(e["call"].get<std::string>());
        return out;
    }
    int deliveries = 0;
    std::vector<nlohmann::json> received;

private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    int failuresLeft_;
    int port_ = 0;
};

class OutboxTest : public pw::test::EngineTest {
protected:
    std::filesystem::path dir;
    std::unique_ptr<SqliteStore> store;

    void SetUp() override {
        pw::engine::core::Application::SetHeadless(true);
        // Process id and test name keep tests that run in parallel off each other's database file.
        dir = std::filesystem::temp_directory_path() /
              ("pw-outbox-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        OpenStore();
        ServiceOutbox::Reset();
        pw::sdk::Adjust::Adjust::Reset();
    }
    void TearDown() override {
        ServiceOutbox::Reset();
        // Scene objects go first, while a current store still exists for them; the store is then
        // unset before it is destroyed.
        EngineTest::TearDown();
        Store::SetCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
        pw::engine::core::Application::SetHeadless(false);
    }
    void OpenStore() {
        std::string error;
        // Assigning to `store` destroys the previous one, so the current pointer is cleared first
        // and never dangles. If opening fails, no store is current.
        Store::SetCurrent(nullptr);
        store = SqliteStore::Open((dir / "prefs.sqlite").string(), error);
        ASSERT_TRUE(store) << error;
        Store::SetCurrent(store.get());
    }
    static std::vector<std::string> Names(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back("call" + std::to_string(i));
        return out;
    }
};

}  // namespace

TEST_F(OutboxTest, CollectorFailingTwiceStillGetsEveryEntryOnceInOrder) {
    Collector collector(2);
    const auto names = Names(250);  // more than two batches
    // Everything is recorded before a collector is set, so all 250 entries are waiting at the
    // first attempt.
    for (auto& n : names) ServiceOutbox::Record("Test", n, {{"n", n}});
    ServiceOutbox::SetCollector(collector.Url());
    StepSeconds(1.2);  // the first attempt fails; the retry 1 s later fails too
    EXPECT_EQ(collector.deliveries, 2);
    EXPECT_EQ(engine.GetService<CollectorDelivery>()->FailuresInARow(), 2);
    // The two failed deliveries must have removed nothing.
    EXPECT_EQ(ServiceOutbox::Current()->Count(), 250);
    StepSeconds(3.0);  // then 2 s, then success and the remaining batches frame by frame
    EXPECT_EQ(collector.Calls(), names);
    std::vector<int64_t> seqs;
    for (auto& e : collector.received) seqs.push_back(e["seq"].get<int64_t>());
    // Sorted with no equal neighbours means strictly increasing: no entry came twice or out of
    // order.
    EXPECT_TRUE(std::is_sorted(seqs.begin(), seqs.end()));
    EXPECT_EQ(std::adjacent_find(seqs.begin(), seqs.end()), seqs.end());
    EXPECT_EQ(ServiceOutbox::Current()->Count(), 0);
    EXPECT_EQ(collector.received.front()["sdk"], "Test");
    EXPECT_EQ(collector.received.front()["args"]["n"], "call0");
}

TEST_F(OutboxTest, KilledBeforeDeliveryLosesNothing) {
    // The fork happens before any collector exists, because a child gets only the calling thread
    // and not the server's.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child records and dies without any clean-up.
        for (auto& n : Names(40)) ServiceOutbox::Record("Test", n);
        ::kill(::getpid(), SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Death by signal proves that no destructor or exit handler had a chance to flush; reaching
    // _exit(3) would fail here.
    ASSERT_TRUE(WIFSIGNALED(status));
    ServiceOutbox::Reset();
    OpenStore();  // a new run on the same file
    ASSERT_EQ(ServiceOutbox::Current()->Count(), 40);
    Collector collector(0);
    ServiceOutbox::SetCollector(collector.Url());
    Step(3);
    EXPECT_EQ(collector.Calls(), Names(40));
    EXPECT_EQ(ServiceOutbox::Current()->Count(), 0);
}

TEST_F(OutboxTest, BackoffDoublesUpToAMinute) {
    std::vector<double> waits;
    // The wait is 2^(f-1) seconds capped at 60: the sixth failure gives 32, the seventh would give
    // 64 and is cut to 60.
    for (int f = 1; f <= 9; ++f) waits.push_back(CollectorDelivery::BackoffSeconds(f));
    EXPECT_EQ(waits, (std::vector<double>{1, 2, 4, 8, 16, 32, 60, 60, 60}));
}

TEST_F(OutboxTest, OutboxKeepsOrderAndRemovesOnlyWhatItIsTold) {
    std::string error;
    auto box = Outbox::Open(":memory:", error);
    ASSERT_TRUE(box) << error;
    // The quote and SQL text must come back unchanged, which fails if a payload is ever spliced
    // into a statement.
    int64_t a = box->Add("S", "a'); DROP TABLE outbox; --");
    int64_t b = box->Add("S", "b");
    int64_t c = box->Add("S", "c");
    ASSERT_TRUE(a < b && b < c);
    ASSERT_TRUE(box->Remove({b}));
    auto left = box->Oldest(10);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].payload, "a'); DROP TABLE outbox; --");
    EXPECT_EQ(left[1].id, c);
    // Entries a and c are left; trimming to one drops the oldest, a, and returns how many were
    // removed.
    EXPECT_EQ(box->TrimTo(1), 1);
    EXPECT_EQ(box->Oldest(10).front().id, c);
}

TEST_F(OutboxTest, AttributionHoldsDataUntilSharingIsDecided) {
    using pw::sdk::Adjust::Adjust;
    using pw::sdk::Adjust::AdjustConfig;
    using pw::sdk::Adjust::AdjustEnvironment;
    using pw::sdk::Adjust::AdjustEvent;
    for (bool allowed : {true, false}) {
        ServiceOutbox::Reset();
        OpenStore();
        // The second round reopens the same file, which still holds the three entries of the
        // first, so it is emptied here.
        ServiceOutbox::Current()->TrimTo(0);
        Adjust::Reset();
        Adjust::start(AdjustConfig("token", AdjustEnvironment::Sandbox));
        Adjust::setEnabled(false);  // at start, before consent is known
        Adjust::trackEvent(AdjustEvent("abc"));
        EXPECT_EQ(ServiceOutbox::Current()->Count(), 0);
        EXPECT_EQ(Adjust::heldCount(), 2u);  // the session and the event
        // This second call is the decision: true releases both held calls in order, false discards
        // them, although the earlier false only held them.
        Adjust::setEnabled(allowed);
        std::vector<std::string> sent;
        for (auto& e : ServiceOutbox::Current()->Oldest(10))
            sent.push_back(nlohmann::json::parse(e.payload)["call"]);
        if (allowed)
            EXPECT_EQ(sent, (std::vector<std::string>{"session", "event"}));
        else
            EXPECT_TRUE(sent.empty());
        Adjust::trackEvent(AdjustEvent("def"));
        // Once decided, nothing is held any more: the new event makes 2 + 1 = 3 entries when
        // allowed and is dropped otherwise.
        EXPECT_EQ(ServiceOutbox::Current()->Count(), allowed ? 3 : 0);
        EXPECT_EQ(Adjust::heldCount(), 0u);
    }
}
