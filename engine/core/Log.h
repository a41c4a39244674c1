// The engine's log: levels, a console threshold, and every line also recorded to the trace
// (kind "log", fields "level" and "text").
#pragma once
#include <string>

namespace pw::engine::core {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

class Log {
public:
    static void Debug(const std::string& text) { Write(LogLevel::Debug, text); }
    static void Info(const std::string& text) { Write(LogLevel::Info, text); }
    static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    static void Error(const std::string& text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, const std::string& text);

    // Lines at or above this level are printed to stderr (default: Info).
    static void SetConsoleLevel(LogLevel level) { console_ = level; }
    static LogLevel ConsoleLevel() { return console_; }
    static const char* LevelName(LogLevel level);  // "debug", "info", "warning", "error"

    // Counts of lines written since start (or the last reset), for tools and tests.
    static int ErrorCount() { return errors_; }
    static int WarningCount() { return warnings_; }
    static void ResetCounts() { errors_ = warnings_ = 0; }

private:
    static inline LogLevel console_ = LogLevel::Info;
    static inline int errors_ = 0;
    static inline int warnings_ = 0;
};

}  // namespace pw::engine::core
