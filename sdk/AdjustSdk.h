// Stand-in for the Adjust attribution SDK under the service name "Adjust". Every call is traced.
// Started disabled, it holds the events it is given until the next setEnabled call decides: true
// sends the held events (outbox, ServiceOutbox) and everything after, false drops them and sends
// nothing while disabled. Handlers hear about sessions and events on the next frame; a tracked event
// with an empty token is refused through the event-failure handler.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace pw::sdk::Adjust {

enum class AdjustEnvironment { Sandbox = 0, Production = 1 };
enum class AdjustLogLevel { Verbose = 1, Debug = 2, Info = 3, Warn = 4, Error = 5, Assert = 6, Suppress = 7 };

// A vendor answer; the handlers get null when there is none.
struct AdjustResponse {
    std::string message;
};
using AdjustHandler = std::function<void(const AdjustResponse*)>;

class AdjustConfig {
public:
    AdjustConfig(std::string appToken, AdjustEnvironment environment, bool allowSuppressLogLevel = false)
        : appToken(std::move(appToken)),
          environment(environment),
          allowSuppressLogLevel(allowSuppressLogLevel) {}
    void setSessionSuccessDelegate(AdjustHandler h, std::string scene = "Adjust") {
        sessionSuccess = std::move(h);
        sceneName = std::move(scene);
    }
    void setSessionFailureDelegate(AdjustHandler h, std::string scene = "Adjust") {
        sessionFailure = std::move(h);
        sceneName = std::move(scene);
    }
    void setEventSuccessDelegate(AdjustHandler h, std::string scene = "Adjust") {
        eventSuccess = std::move(h);
        sceneName = std::move(scene);
    }
    void setEventFailureDelegate(AdjustHandler h, std::string scene = "Adjust") {
        eventFailure = std::move(h);
        sceneName = std::move(scene);
    }
    void setLaunchDeferredDeeplink(bool launch) { launchDeferredDeeplink = launch; }
    void setEventBufferingEnabled(bool enabled) { eventBufferingEnabled = enabled; }
    void setSendInBackground(bool send) { sendInBackground = send; }
    void setLogLevel(AdjustLogLevel level) { logLevel = level; }

    std::string appToken;
    AdjustEnvironment environment;
    bool allowSuppressLogLevel;
    std::string sceneName;
    bool launchDeferredDeeplink = false;
    bool eventBufferingEnabled = false;
    bool sendInBackground = false;
    AdjustLogLevel logLevel = AdjustLogLevel::Info;
    AdjustHandler sessionSuccess, sessionFailure, eventSuccess, eventFailure;
};

struct AdjustEvent {
    explicit AdjustEvent(std::string eventToken) : eventToken(std::move(eventToken)) {}
    std::string eventToken;
};

class Adjust {
public:
    static constexpr const char* ServiceName = "Adjust";

    static void start(const AdjustConfig& config);
    static void setEnabled(bool enabled);
    static void trackEvent(const AdjustEvent& event);

    static bool isStarted() { return started_; }
    static bool isEnabled() { return enabled_; }
    // Events waiting for the sharing decision.
    static size_t heldCount() { return held_.size(); }
    // Back to a fresh process (tests).
    static void Reset();

private:
    enum class Sharing { Undecided, Allowed, Refused };
    static void Send(const std::string& token);

    static inline bool started_ = false;
    static inline bool enabled_ = false;
    static inline Sharing sharing_ = Sharing::Undecided;
    static inline std::vector<std::string> held_{};
    static inline AdjustHandler sessionSuccess_, sessionFailure_, eventSuccess_, eventFailure_;
};

}  // namespace pw::sdk::Adjust
