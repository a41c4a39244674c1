/*
 * Turns analytics values into text and announces when an adapter is ready. ValueText picks the
 * overload by the type the variant holds and sends both floating types through NumberText, so the
 * result does not depend on the locale.
 */
#include "marketing/core/Analytics/AnalyticsPlatformBase.h"

#include <charconv>

namespace Tandrel::MarketingSDK::Core::Analytics {

void AnalyticsPlatformBase::InitializeFinished() {
    // Set before the event, so a subscriber that asks IsInitialized() already gets true.
    isInitialized_ = true;
    OnInitializeFinished.Raise();
}

std::string AnalyticsPlatformBase::NumberText(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string AnalyticsPlatformBase::NumberText(float value) {
    char buffer[64];
    // Formatted as float: 0.1f gives "0.1", while widened to double it would give
    // "0.10000000149011612".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string AnalyticsPlatformBase::ValueText(const AnalyticsValue& value) {
    struct Visit {
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const { return NumberText(v); }
        std::string operator()(double v) const { return NumberText(v); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const AnalyticsEnum& v) const { return v.name; }
    };
    return std::visit(Visit{}, value);
}

}  // namespace Tandrel::MarketingSDK::Core::Analytics
