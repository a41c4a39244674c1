/*
 * Gives the current UTC time and converts times to and from 100 ns ticks and a decimal minute
 * stamp. Only Now depends on the run; the conversions depend on their argument alone.
 */
#include "marketing/core/Utilities/UtcClock.h"

#include <ctime>

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace Tandrel::MarketingSDK::Core::Utilities {

namespace {
constexpr int64_t kTicksAtUnixEpoch = 621355968000000000LL;
constexpr int64_t kHeadlessEpochSeconds = 1704067200;  // 2024-01-01 00:00 UTC
}  // namespace

UtcTime UtcClock::Now() {
    using namespace std::chrono;
    if (pw::engine::core::Application::isHeadless()) {
        // The fractional seconds are cast to the system clock's own duration, since a sum in
        // floating point would not convert implicitly to UtcTime.
        auto since = duration_cast<system_clock::duration>(
            duration<double>(pw::engine::core::Time::unscaledTimeAsDouble()));
        return UtcTime(seconds(kHeadlessEpochSeconds)) + since;
    }
    return system_clock::now();
}

int64_t UtcClock::ToTicks(UtcTime t) {
    using namespace std::chrono;
    auto us = duration_cast<microseconds>(t.time_since_epoch()).count();
    // One microsecond is ten ticks, so one second past the Unix epoch gives 621355968010000000.
    // Anything finer than a microsecond is dropped.
    return kTicksAtUnixEpoch + us * 10;
}

UtcTime UtcClock::FromTicks(int64_t ticks) {
    using namespace std::chrono;
    // The division drops the last tick digit: 19 ticks past the epoch come back as 1 microsecond.
    return UtcTime(duration_cast<system_clock::duration>(microseconds((ticks - kTicksAtUnixEpoch) / 10)));
}

int64_t UtcClock::ToYYMMDDhhmm(UtcTime t) {
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    int64_t year = (tm.tm_year + 1900) % 100;
    // Each step shifts two decimal digits: 24, 2403, 240305, 24030514, 2403051407. tm_mon counts
    // from 0, hence the + 1. Stamps sort by time only within one century.
    return (((year * 100 + tm.tm_mon + 1) * 100 + tm.tm_mday) * 100 + tm.tm_hour) * 100 + tm.tm_min;
}

}  // namespace Tandrel::MarketingSDK::Core::Utilities
