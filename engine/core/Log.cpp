/*
 * Counts errors and warnings, prints lines that reach the console threshold to stderr, and records
 * each line to the trace whatever the threshold.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/Trace.h"

namespace pw::engine::core {

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::None: return "none";
    }
    return "info";
}

void Log::Write(LogLevel level, const std::string& text) {
    if (level == LogLevel::Error) ++errors_;
    if (level == LogLevel::Warning) ++warnings_;
    // A threshold of None (4) silences even Error (3); the second test keeps a line written at
    // None itself off the console.
    if (level >= console_ && level != LogLevel::None) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    Trace::Record("log", TraceFields{{"level", LevelName(level)}, {"text", text}});
}

}  // namespace pw::engine::core
