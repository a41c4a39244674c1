#include "app/Autoplayer.h"

#include <array>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"
#include "game/GameManager.h"
#include "game/MiniGameController.h"
#include "game/TestMiniGame.h"

namespace pw::app {

using namespace pw::engine;
using core::Time;
using math::Vector2;

namespace {

constexpr double kStallSeconds = 240.0;  // no finished level for this long: the run is stuck

// Accept/decline pairs of the special-level offer, in both layouts.
struct Choice {
    const char* yes;
    const char* no;
};
constexpr std::array<Choice, 2> kOffers{{{"TakeOnOfferButton", "NoThanksOfferButton"}, {"TakeOnButton", "NoThanksButton"}}};

}  // namespace

void Autoplayer::OnStart() {
    lastProgressAt_ = Time::unscaledTimeAsDouble();
}

void Autoplayer::OnDestroy() {
    if (GameManager* gm = GameManager::Instance(); gm && gm->miniGameController && finishedSub_)
        gm->miniGameController->OnMiniGameFinished.Unsubscribe(finishedSub_);
}

void Autoplayer::Record(const char* action, const std::string& target) {
    core::Trace::Record("autoplay", core::TraceFields{{"action", action}, {"target", target}});
}

bool Autoplayer::Visible(const std::string& uiName) const {
    return ui::UISystem::FindClickTarget(uiName).has_value();
}

void Autoplayer::Tap(Vector2 at, const char* why) {
    input::Input::FeedPointer(0, input::PointerAction::Down, at);
    releasePending_ = true;
    releaseAt_ = at;
    nextAt_ = Time::unscaledTimeAsDouble() + thinkSeconds;
    (void)why;
}

bool Autoplayer::Press(const std::string& uiName, const char* why) {
    std::optional<Vector2> at = ui::UISystem::FindClickTarget(uiName);
    if (!at) return false;
    Record(why, uiName);
    Tap(*at, why);
    return true;
}

// One decision per screen: the same answer until another screen asks.
bool Autoplayer::Decide(const std::string& key, float probability) {
    if (decisionKey_ != key) {
        decisionKey_ = key;
        decision_ = core::Random::Chance(probability);
    }
    return decision_;
}

bool Autoplayer::HandlePanels(double now) {
    // The playable ad's end card: the player takes the offer, and the ad is over.
    if (playable && Visible("PlayButton")) {
        if (!pressedPlay_) {
            pressedPlay_ = true;
            return Press("PlayButton", "play now");
        }
        core::Log::Info("Autoplay pressed the end card's PlayButton; the ad is over.");
        core::Application::Quit(0);
        return true;
    }
    // Consent and the review sheet come over everything else.
    for (const char* name : {"AcceptButton", "ConsentAcceptButton"})
        if (Press(name, "consent")) return true;
    if (Visible("ReviewNotNowButton") || Visible("ReviewSubmitButton")) {
        if (Decide("review", 0.5f) && Press("ReviewSubmitButton", "rate")) return true;
        return Press("ReviewNotNowButton", "rate");
    }
    // Test ad screens: a fresh choice each time the rewarded screen comes up.
    if (!Visible("DummyRewardedAdClaimButton") && decisionKey_ == "rewarded") decisionKey_.clear();
    if (Visible("DummyRewardedAdClaimButton")) {
        if (Decide("rewarded", 0.85f)) return Press("DummyRewardedAdClaimButton", "claim reward");
        return Press("DummyRewardedAdCloseButton", "close rewarded");
    }
    if (Press("DummyRewardedAdCloseButton", "close rewarded")) return true;
    if (Press("DummyInterstitialAdCloseButton", "close interstitial")) return true;
    // Settings popup: switch vibration once, then close it.
    if (Visible("VibrationToggle") && Visible("CloseButton")) {
        if (!toggledVibration_) {
            toggledVibration_ = true;
            return Press("VibrationToggle", "switch vibration");
        }
        return Press("CloseButton", "close settings");
    }
    toggledVibration_ = false;
    // Special-level offer.
    bool offerShown = false;
    for (const Choice& c : kOffers) offerShown = offerShown || Visible(c.yes) || Visible(c.no);
    if (!offerShown) offerChoice_ = -1;
    for (const Choice& c : kOffers) {
        if (!Visible(c.yes) && !Visible(c.no)) continue;
        // Offers are taken and declined in turn, the first one taken, so every run of a few levels
        // plays its special level and a long run walks both paths.
        if (offerChoice_ < 0) offerChoice_ = offersSeen_++ % 2 == 0 ? 1 : 0;
        if (offerChoice_ == 1) {
            if (Press(c.yes, "accept offer")) {
                nextAt_ = now + 2.5;  // without an ad the offer stays: try again later
                return true;
            }
        } else if (Press(c.no, "decline offer")) {
            return true;
        }
        return false;  // the decline button fades in after a delay
    }
    // Finish panels.
    if (Visible("DoneButton")) {
        if (doneSeenAt_ < 0) doneSeenAt_ = now;
        if (now - doneSeenAt_ < 1.0) return false;  // look at the success screen a moment
        if (Decide("done:" + std::to_string(finished_), 0.2f) && Press("SettingsButton", "open settings")) {
            decisionKey_ = "done-settings";
            return true;
        }
        doneSeenAt_ = -1;
        return Press("DoneButton", "continue");
    }
    doneSeenAt_ = -1;
    return Press("RetryButton", "retry");
}

bool Autoplayer::HandleGameplay(double now) {
    (void)now;
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->CurrentGameState() != GameState::Gameplay || !gm->miniGameController) return false;
    BaseMiniGame* level = gm->miniGameController->ActiveMiniGame.get();
    if (!level || !level->IsPrepared) return false;
    // The balloon: taken or left, once per appearance.
    if (Visible("RewardedBalloon")) {
        if (Decide("balloon:" + std::to_string(finished_), 0.6f)) return Press("RewardedBalloon", "tap balloon");
    }
    if (!level->IsActive) {
        // Invisible tap to start: a touch on the 3D view, clear of the panel's controls.
        Vector2 at{core::Screen::width() * 0.5f, core::Screen::height() * 0.42f};
        Record("start level", std::to_string(level->ID));
        Tap(at, "start level");
        nextAt_ = now + 1.0;
        return true;
    }
    if (auto* test = dynamic_cast<MiniGame::TestMiniGame::TestMiniGame*>(level)) {
        // The test level: miss once (to see the fail flow), then hit the box.
        core::Camera* cam = test->miniGameCamera ? test->miniGameCamera.get() : core::Camera::main();
        if (!cam || !test->box) return false;
        Vector2 target;
        // Every second visit of the test level misses once first, so the fail flow and its retry
        // are walked without changing the order of levels built on a single pass.
        if (test->InstanceId() != lastTestLevel_) {
            lastTestLevel_ = test->InstanceId();
            if (!retryingTest_) ++testVisits_;
        }
        core::Transform* decoy = test->gameObject().transform().Find("Decoy");
        if (failedTestTaps_ == 0 && decoy && testVisits_ % 2 == 0 && !retryingTest_) {
            retryingTest_ = true;
            target = Vector2(cam->WorldToScreenPoint(decoy->position()));
            ++failedTestTaps_;
        } else {
            target = Vector2(cam->WorldToScreenPoint(test->box->transform().position()));
            failedTestTaps_ = 0;
            retryingTest_ = false;
        }
        Record("tap test box", failedTestTaps_ ? "decoy" : "box");
        Tap(target, "test level");
        nextAt_ = now + 1.5;
        return true;
    }
    return false;  // puzzle levels: the puzzle autoplayer taps the pieces
}

void Autoplayer::Update() {
    double now = Time::unscaledTimeAsDouble();
    if (releasePending_) {
        input::Input::FeedPointer(0, input::PointerAction::Up, releaseAt_);
        releasePending_ = false;
        return;
    }
    GameManager* gm = GameManager::Instance();
    if (gm && gm->miniGameController && !finishedSub_) {
        finishedSub_ = gm->miniGameController->OnMiniGameFinished.Subscribe(*this, [this](BaseMiniGame*) {
            ++finished_;
            lastProgressAt_ = Time::unscaledTimeAsDouble();
        });
    }
    if (levelsToPlay > 0 && finished_ >= levelsToPlay) {
        // Stop once the last finish has been handled and saved: close any test ad in the way and
        // wait for the screen after the level (success, fail or the next offer).
        bool settled = gm && gm->CurrentGameState() != GameState::Gameplay;
        if (quitAt_ < 0 && settled) quitAt_ = now + 0.5;
        if (quitAt_ < 0 && now - lastProgressAt_ > 30.0) {
            core::Log::Error("Autoplay: the last level's finish did not settle; stopping the run.");
            quitAt_ = now;
            unsettled_ = true;
        }
        if (quitAt_ >= 0 && now >= quitAt_) {
            core::Log::Info("Autoplay finished " + std::to_string(finished_) + " levels");
            core::Application::Quit(unsettled_ ? 3 : 0);  // an error line is a failed run
            return;
        }
        if (now >= nextAt_ && !Press("DummyInterstitialAdCloseButton", "close interstitial"))
            Press("DummyRewardedAdCloseButton", "close rewarded");
        return;
    }
    if (now - lastProgressAt_ > kStallSeconds) {
        core::Log::Error("Autoplay made no progress for " + std::to_string(static_cast<int>(kStallSeconds)) +
                         " s; stopping the run.");
        core::Application::Quit(3);
        return;
    }
    if (now < nextAt_) return;
    if (HandlePanels(now)) return;
    HandleGameplay(now);
}

}  // namespace pw::app
