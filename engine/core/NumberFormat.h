// The device's number format: the user's locale as the environment names it (LC_ALL, LC_NUMERIC,
// LANG), read without touching the process's own locale, which stays "C" so that files, traces and
// parsing keep a decimal point.
#pragma once
#include <string>

namespace pw::engine::core {

class NumberFormat {
public:
    // The device locale's decimal separator; "." when it names none or cannot be loaded.
    static std::string DecimalSeparator();
    // The shortest text that reads back as `value`, with the device's decimal separator.
    static std::string DeviceText(double value);
    static std::string DeviceText(float value);
};

}  // namespace pw::engine::core
