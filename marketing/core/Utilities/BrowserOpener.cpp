/*
 * Checks an address, records it in the trace and, outside headless runs, starts a separate
 * xdg-open process for it. The trace comes before the headless test, so a headless run leaves the
 * same record. A true result means the opener started, not that a page appeared.
 */
#include "marketing/core/Utilities/BrowserOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/net/Http.h"

extern char** environ;

namespace Tandrel::MarketingSDK::Core::Utilities {

namespace core = pw::engine::core;

bool BrowserOpener::IsOpenable(const std::string& url) {
    if (!pw::engine::net::Http::IsHttpUrl(url)) return false;
    // Unsigned bytes matter: as signed chars, UTF-8 bytes from 0x80 up would be negative and be
    // refused as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool BrowserOpener::Open(const std::string& url) {
    if (!IsOpenable(url)) {
        core::Log::Error("Refused to open a page that is not an http or https address.");
        return false;
    }
    core::Trace::Record("open_url", core::TraceFields{{"url", pw::engine::net::Http::ShownUrl(url)}});
    if (core::Application::isHeadless()) return true;
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so rc rather than errno goes to strerror.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        core::Log::Error(std::string("Could not start xdg-open to open a page: ") + std::strerror(rc));
        return false;
    }
    // Reaps the child so it does not stay a zombie, without blocking the caller. The pid is
    // captured by value because Open has usually returned by then.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace Tandrel::MarketingSDK::Core::Utilities
