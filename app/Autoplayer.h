// The player stand-in of --autoplay: presses what a player would press on every panel and test ad
// screen, starts each level with a tap, lets the puzzle autoplayer solve it, and stops the run after
// the asked number of finished levels. Choices (take the balloon, claim a reward, open the settings,
// rate) are drawn from the run's seeded random numbers and special offers are taken and declined in
// turn, so a long run walks every path. On the playable ad's end card it presses PlayButton and ends
// the run.
// Every press goes through the normal input path (a touch down, then up a frame later).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"

namespace pw::app {

class Autoplayer : public engine::core::Component {
public:
    int levelsToPlay = 0;        // stop after this many finished levels (0: never)
    float thinkSeconds = 0.6f;   // pause after each press, like a person
    bool playable = false;       // the playable ad: its end card's PlayButton ends the run

    int ExecutionOrder() const override { return 1000; }
    void OnStart() override;
    void Update() override;
    void OnDestroy() override;

    int levelsFinished() const { return finished_; }

private:
    bool Press(const std::string& uiName, const char* why);
    bool Visible(const std::string& uiName) const;
    void Tap(engine::math::Vector2 at, const char* why);
    bool HandlePanels(double now);
    bool HandleGameplay(double now);
    bool Decide(const std::string& key, float probability);
    void Record(const char* action, const std::string& target);

    double nextAt_ = 0;
    bool releasePending_ = false;
    engine::math::Vector2 releaseAt_{};
    int finished_ = 0;
    int failedTestTaps_ = 0;
    int testVisits_ = 0;            // test levels played (a retry is the same visit)
    bool retryingTest_ = false;     // the visit's miss was made; the retry hits
    uint64_t lastTestLevel_ = 0;    // instance id of the test level last seen
    double quitAt_ = -1;
    bool unsettled_ = false;  // the last finish never settled: the run fails
    double lastProgressAt_ = 0;
    std::string decisionKey_;   // the screen a decision was made for
    bool decision_ = false;
    bool toggledVibration_ = false;
    bool pressedPlay_ = false;      // the playable's end card was answered
    int offersSeen_ = 0;
    int offerChoice_ = -1;          // for the offer on screen: 1 take, 0 decline, -1 none yet
    double doneSeenAt_ = -1;
    engine::core::Subscription finishedSub_ = 0;
};

}  // namespace pw::app
