/*
 * Turns numbers into text for the user by formatting them without any locale, then swapping the
 * point for the device's separator.
 */
#include "engine/core/NumberFormat.h"

#include <langinfo.h>
#include <locale.h>

#include <charconv>

namespace pw::engine::core {

namespace {

template <class T>
std::string WithSeparator(T value) {
    char buffer[64];
    // to_chars writes a point in every locale, so with a comma separator 1.5 becomes "1,5", while
    // 3 has no point and stays "3".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("0");
    const std::string separator = NumberFormat::DecimalSeparator();
    if (separator != ".")
        if (auto point = text.find('.'); point != std::string::npos) text.replace(point, 1, separator);
    return text;
}

}  // namespace

std::string NumberFormat::DecimalSeparator() {
    locale_t device = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (!device) return ".";
    const char* radix = nl_langinfo_l(RADIXCHAR, device);
    // The text is copied because radix belongs to the locale freed on the next line.
    std::string separator = radix && *radix ? radix : ".";
    freelocale(device);
    return separator;
}

std::string NumberFormat::DeviceText(double value) {
    return WithSeparator(value);
}

// Kept apart from the double version: 0.1f gives "0.1" here, but widened to double it would give
// "0.10000000149011612".
std::string NumberFormat::DeviceText(float value) {
    return WithSeparator(value);
}

}  // namespace pw::engine::core
