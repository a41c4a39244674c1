// Sends the outside-service outbox to the collector address (ServiceOutbox::SetCollector): the oldest
// entries, up to kBatchSize at a time, as one JSON object {"entries": [{"seq": id, "sdk", "call",
// "args", "frame", "t"}, ...]} in an HTTP POST off the main thread. An answer with a 2xx status
// acknowledges the batch, and only then are its entries removed; anything else (an error status, no
// answer, a timeout) leaves them and retries after 1, 2, 4 ... up to 60 s of real time. Entries keep
// their order and their "seq", so a collector that saw a batch whose answer was lost can tell the
// repeat. Headless runs wait for the answer at the next end of frame, so it lands on a known frame.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"

namespace pw::sdk {

class CollectorDelivery : public engine::core::Service {
public:
    static constexpr size_t kBatchSize = 100;
    static constexpr double kMaxBackoffSeconds = 60;
    static constexpr long kConnectTimeoutSeconds = 5;
    static constexpr long kTotalTimeoutSeconds = 10;

    CollectorDelivery() = default;
    ~CollectorDelivery() override;
    CollectorDelivery(const CollectorDelivery&) = delete;
    CollectorDelivery& operator=(const CollectorDelivery&) = delete;

    void Step(engine::core::Phase phase) override;
    bool Wants(engine::core::Phase phase) const override { return phase == engine::core::Phase::EndOfFrame; }

    // Waits for a delivery in flight and forgets its answer (the entries stay in the outbox).
    void Abandon();

    int FailuresInARow() const { return failures_; }
    // Seconds (real time) before the next attempt after `failures` failures in a row.
    static double BackoffSeconds(int failures);

private:
    struct Attempt {
        std::vector<int64_t> ids;
        std::string url, body;
        long status = 0;
        std::string error;
        std::atomic<bool> done{false};
    };
    void Start(const std::string& url);
    void Finish();
    static void Post(Attempt& attempt);

    std::unique_ptr<Attempt> attempt_;
    std::thread worker_;
    int failures_ = 0;
    double nextAttempt_ = 0;
};

}  // namespace pw::sdk
