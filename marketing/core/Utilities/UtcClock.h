// The UTC wall clock of the marketing layer. Headless runs never read the real clock: there it is a
// fixed instant (2024-01-01 00:00 UTC) plus the run's real time, so a run is a function of its inputs.
#pragma once
#include <chrono>
#include <cstdint>

namespace Tandrel::MarketingSDK::Core::Utilities {

using UtcTime = std::chrono::system_clock::time_point;

class UtcClock {
public:
    static UtcTime Now();
    // Ticks of 100 ns since 0001-01-01 00:00 UTC, and back.
    static int64_t ToTicks(UtcTime t);
    static UtcTime FromTicks(int64_t ticks);
    // YYMMDDhhmm as a number (2024-03-05 14:07 gives 2403051407).
    static int64_t ToYYMMDDhhmm(UtcTime t);
};

}  // namespace Tandrel::MarketingSDK::Core::Utilities
