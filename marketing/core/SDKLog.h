// The marketing layer's log: a threshold and one line format, "[Tandrel-LEVEL] [Fr:n] message | tag",
// with n the engine's frame counter and tag the name of the operation that writes the line. Lines go
// through the engine log (and so reach the trace): Error as an error, Warning as a warning, Info and
// Debug as plain (info) lines, so the threshold alone decides whether a debug line reaches the
// console; Editor lines are always written.
#pragma once
#include <exception>
#include <string>

#include "engine/core/Types.h"

namespace Tandrel::MarketingSDK::Core {

// Values are thresholds: a line is written when the level is at least its value.
enum class LogLevel { None = 0, Error = 1, Warning = 2, Info = 4, Debug = 8 };

class SDKLog {
public:
    static void Error(const std::string& message, const std::string& tag);    // level >= 1
    static void Warning(const std::string& message, const std::string& tag);  // level >= 2
    static void Info(const std::string& message, const std::string& tag);     // level >= 4
    static void Debug(const std::string& message, const std::string& tag);    // level >= 8
    static void Exception(const std::exception& exception, const std::string& tag);  // level >= 1; tag unused
    static void Editor(const std::string& message, const std::string& tag);   // always

    static void SetLogLevel(LogLevel level, bool force = false);
    static LogLevel GetLogLevel() { return level_; }
    // One line in the SDK's format, as written.
    static std::string Format(const std::string& levelWord, const std::string& message, const std::string& tag);

private:
    static inline LogLevel level_ = LogLevel::Error;
};

}  // namespace Tandrel::MarketingSDK::Core

PW_ENUM_NAMES(Tandrel::MarketingSDK::Core::LogLevel, {"None", 0}, {"Error", 1}, {"Warning", 2}, {"Info", 4},
              {"Debug", 8})
