// Facts about the running application and the request to quit: the product name, the platform
// identity (Android by default, iOS for testing its paths), whether this is a debug run, and whether
// the frame loop should stop (with which exit status).
#pragma once
#include <string>
#include <utility>

namespace pw::engine::core {

enum class Platform { Android, IOS };

class Application {
public:
    static Platform platform() { return platform_; }
    static void SetPlatform(Platform p) { platform_ = p; }
    static bool isDebugBuild() { return debug_; }
    static void SetDebugBuild(bool d) { debug_ = d; }
    static bool isHeadless() { return headless_; }
    static void SetHeadless(bool h) { headless_ = h; }
    static const std::string& productName() { return productName_; }
    static void SetProductName(std::string name) { productName_ = std::move(name); }
    static const std::string& version() { return version_; }
    static const std::string& identifier() { return identifier_; }

    static void Quit(int exitCode = 0) { quitRequested_ = true; exitCode_ = exitCode; }
    static bool QuitRequested() { return quitRequested_; }
    static int ExitCode() { return exitCode_; }
    static void ResetQuit() { quitRequested_ = false; exitCode_ = 0; }

private:
    static inline Platform platform_ = Platform::Android;
    static inline bool debug_ = false;
    static inline bool headless_ = false;
    static inline std::string productName_ = "Piecewise";
    static inline std::string version_ = "1.0.0";
    static inline std::string identifier_ = "com.piecewise.game";
    static inline bool quitRequested_ = false;
    static inline int exitCode_ = 0;
};

}  // namespace pw::engine::core
