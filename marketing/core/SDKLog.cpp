/*
 * Filters the marketing layer's log lines by one shared threshold and hands those that pass to the
 * engine log. Each levelled writer asks Allows first and builds its text only afterwards, so a
 * suppressed line costs no formatting here, though the caller has already built its message. A new
 * level affects later lines only.
 */
#include "marketing/core/SDKLog.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Tandrel::MarketingSDK::Core {

namespace core = pw::engine::core;

namespace {
// Compares the numeric values: at Info (4) a Warning (2) passes and a Debug (8) does not. At None
// (0) no levelled line passes, since the lowest threshold asked for is 1.
bool Allows(LogLevel threshold) { return static_cast<int>(SDKLog::GetLogLevel()) >= static_cast<int>(threshold); }
}  // namespace

std::string SDKLog::Format(const std::string& levelWord, const std::string& message, const std::string& tag) {
    return "[Tandrel-" + levelWord + "] [Fr:" + std::to_string(core::Time::frameCount()) + "] " + message + " | " +
           tag;
}

void SDKLog::Error(const std::string& message, const std::string& tag) {
    if (Allows(LogLevel::Error)) core::Log::Error(Format("ERROR", message, tag));
}

void SDKLog::Warning(const std::string& message, const std::string& tag) {
    if (Allows(LogLevel::Warning)) core::Log::Warning(Format("WARNING", message, tag));
}

void SDKLog::Info(const std::string& message, const std::string& tag) {
    if (Allows(LogLevel::Info)) core::Log::Info(Format("INFO", message, tag));
}

void SDKLog::Debug(const std::string& message, const std::string& tag) {
    if (Allows(LogLevel::Debug)) core::Log::Info(Format("DEBUG", message, tag));
}

void SDKLog::Exception(const std::exception& exception, const std::string& tag) {
    (void)tag;
    if (Allows(LogLevel::Error)) core::Log::Error(std::string("Exception: ") + exception.what());
}

void SDKLog::Editor(const std::string& message, const std::string& tag) {
    core::Log::Info(Format("EDITOR", message, tag));
}

void SDKLog::SetLogLevel(LogLevel level, bool force) {
    (void)force;
    level_ = level;
}

}  // namespace Tandrel::MarketingSDK::Core
