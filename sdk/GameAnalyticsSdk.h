// Stand-in for the GameAnalytics SDK: the calls the analytics adapter makes, each recorded (trace and
// outbox, ServiceOutbox) with its arguments under the service name "GameAnalytics". Events are sent
// only once Initialize() was called and while event submission is enabled; others are traced only.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace pw::sdk::GameAnalytics {

enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class GAAdAction {
    Undefined = 0,
    Clicked = 1,
    Show = 2,
    FailedShow = 3,
    RewardReceived = 4,
    Request = 5,
    Loaded = 6
};
enum class GAAdType { RewardedVideo = 2, Interstitial = 4, Banner = 6 };
enum class GAAdError { Unknown = 1, Offline = 2, NoFill = 3, InternalError = 4 };

// The SDK's behaviour component, added to a scene object before Initialize.
class GameAnalyticsBehaviour : public engine::core::Component {
public:
    void OnCreate() override;
};

class GameAnalytics {
public:
    static constexpr const char* ServiceName = "GameAnalytics";

    static void SetEnabledEventSubmission(bool enabled);
    static void Initialize();
    static void NewDesignEvent(const std::string& eventId);
    static void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02, const std::string& progression03);
    static void NewAdEvent(GAAdAction action, GAAdType adType, const std::string& adSdkName,
                           const std::string& adPlacement);
    static void NewAdEvent(GAAdAction action, GAAdType adType, const std::string& adSdkName,
                           const std::string& adPlacement, GAAdError noAdReason);

    static bool IsInitialized() { return initialized_; }
    static bool IsEventSubmissionEnabled() { return submission_; }
    // Back to a fresh process (tests).
    static void Reset();

private:
    static bool Sending() { return initialized_ && submission_; }
    static inline bool initialized_ = false;
    static inline bool submission_ = true;
};

}  // namespace pw::sdk::GameAnalytics

PW_ENUM_NAMES(pw::sdk::GameAnalytics::GAProgressionStatus, {"Undefined", 0}, {"Start", 1}, {"Complete", 2},
              {"Fail", 3})
PW_ENUM_NAMES(pw::sdk::GameAnalytics::GAAdAction, {"Undefined", 0}, {"Clicked", 1}, {"Show", 2},
              {"FailedShow", 3}, {"RewardReceived", 4}, {"Request", 5}, {"Loaded", 6})
PW_ENUM_NAMES(pw::sdk::GameAnalytics::GAAdType, {"RewardedVideo", 2}, {"Interstitial", 4}, {"Banner", 6})
PW_ENUM_NAMES(pw::sdk::GameAnalytics::GAAdError, {"Unknown", 1}, {"Offline", 2}, {"NoFill", 3},
              {"InternalError", 4})
