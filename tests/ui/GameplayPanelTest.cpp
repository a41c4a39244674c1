// The gameplay panel over the real game flow: the invisible tap to start, the interrupt overlay, the
// levels of the other mini-game types, and the rewarded balloon's availability rules, payout and
// click events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/GameData.h"
#include "game/GeneralSaveData.h"
#include "game/MiniGameController.h"
#include "marketing/core/MarketingSDK.h"
#include "marketing/dummy/DummyAdPlatform.h"
#include "puzzle/ExplodedPuzzleMiniGame.h"
#include "puzzle/Puzzle.h"
#include "tests/support/GameUIFixture.h"

using namespace pw::engine;
using math::Vector2;

namespace {

// The shipped assets with the test level also as a ChestRoom (level 101), Bonus (102) and
// FortuneWheel (103) level; made once per process.
std::filesystem::path TypedLevelAssets() {
    namespace fs = std::filesystem;
    // The static runs the lambda on first use only, and later calls return the same folder. The
    // process id in its name keeps test processes running side by side out of each other's files,
    // and remove_all clears what an earlier process with the same id left behind.
    static const fs::path root = [] {
        fs::path dir = fs::temp_directory_path() / ("pw-typed-levels-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::copy(PW_ASSETS_DIR, dir, fs::copy_options::recursive);
        nlohmann::json level = nlohmann::json::parse(std::ifstream(dir / "MiniGames" / "TestMiniGame.json"));
        nlohmann::json info = nlohmann::json::parse(std::ifstream(dir / "MiniGamesInfo.json"));
        int id = 101;
        for (const char* type : {"ChestRoom", "Bonus", "FortuneWheel"}) {
            // The one parsed level is reused: each pass overwrites the type of its first component
            // and writes the result under a new name, so the three files differ in that field
            // alone.
            level["components"][0]["miniGameType"] = type;
            std::ofstream(dir / "MiniGames" / (std::string("Test") + type + ".json")) << level.dump();
            // The prefabString must equal the file name without its extension, such as
            // TestChestRoom for level 101. id++ then hands 102 to Bonus and 103 to FortuneWheel,
            // the numbers the tests put in their level order.
            info["miniGameInfos"].push_back(
                {{"levelId", id++}, {"prefabString", std::string("Test") + type}});
        }
        std::ofstream(dir / "MiniGamesInfo.json") << info.dump();
        return dir;
    }();
    return root;
}

class GameplayPanelTest : public pw::test::GameUITest {
protected:
    GameplayPanel& panel() { return *ui->gameplayPanel; }
    RewardedBalloon& balloon() { return *ui->gameplayPanel->rewardedBalloon; }
    // Reads through ActiveMiniGame, so call it only once a level has been built.
    bool Started() { return flow.miniGameController->ActiveMiniGame->IsActive; }
    // Builds and runs until the level is on screen and the cover has lifted.
    void ToLevel(const std::string& order = "1") {
        Build(order);
        ASSERT_TRUE(StepUntilState(GameState::Gameplay));
        while (!panel().IsShown) Step();
        shownAt = core::Time::timeAsDouble();
        firstSeen = -1;
        // 36 frames at 60 a second are 0.6 s, time for the cover to lift. They go through Watch
        // rather than Step so that a balloon due at once, as with a first cooldown of 0, still
        // gets its true time recorded.
        for (int i = 0; i < 36; ++i) Watch();
    }
    void Watch() {
        Step();
        // Only the first sighting is kept, measured from shownAt. Frames run with Step or
        // StepSeconds are not looked at, so a balloon that appears during them is timed late, at
        // the next Watch.
        if (firstSeen < 0 && balloon().IsActive) firstSeen = core::Time::timeAsDouble() - shownAt;
    }
    // Counts over everything recorded since records was last cleared; a test that wants the events
    // of one click clears it first.
    int Events(const std::string& key) const {
        int n = 0;
        for (auto& r : Records("analytics"))
            if (r["args"].value("key", "") == key) ++n;
        return n;
    }
    // Game seconds from the panel being shown until the balloon first appears (-1: never).
    double BalloonDue(double limit) {
        // The limit counts from this call, not from shownAt: after ToLevel's 0.6 s, a limit of 6
        // watches up to about 6.6 s of panel time. If the balloon has already been seen, no frame
        // runs and the earlier time is returned.
        for (int i = 0; i < limit * 60 && firstSeen < 0; ++i) Watch();
        return firstSeen;
    }
    int Prepared() const {
        int n = 0;
        for (auto& r : Records("level")) n += r.value("event", "") == "prepared" ? 1 : 0;
        return n;
    }
    // Finishes the level with a win and runs until the next one is prepared and on screen.
    void NextLevel() {
        // Taken before the level is finished, because the old level has its own "prepared" record
        // and its panel may still be shown. Waiting for the count to grow, say from 1 to 2, as
        // well as for the panel keeps the loop from stopping on the old level.
        const int prepared = Prepared();
        GeneralSaveData::PlayerLinearLevelIndex += 1;
        gm().FullyFinishGameplay(true, false);
        for (int i = 0; i < 600 && (Prepared() == prepared || !panel().IsShown); ++i) Step();
        ASSERT_GT(Prepared(), prepared);
        ASSERT_EQ(gm().CurrentGameState(), GameState::Gameplay);
        // Restarts the clock for the new level. Without clearing firstSeen, BalloonDue would at
        // once return the time found in the previous level.
        shownAt = core::Time::timeAsDouble();
        firstSeen = -1;
    }
    // A regular level with the balloon up, then the level of `order`'s second entry: it starts with
    // no touch and the balloon is gone for good.
    void StartsAtOnceWithoutTheBalloon(const std::string& order) {
        // The root has to change before ToLevel builds the game, since levels 101 to 103 exist
        // only in the copied assets.
        core::Assets::SetRoot(TypedLevelAssets());
        RemoteConfigs::RewardedBalloonType = 3;  // due at once in every regular level
        RemoteConfigs::RewardedBalloonFirstCooldown = 0;
        ToLevel(order);
        ASSERT_GE(BalloonDue(3), 0) << "the regular level shows the balloon";
        EXPECT_FALSE(Started()) << "a regular level waits for a touch";
        NextLevel();
        EXPECT_TRUE(Started()) << "started with no touch";
        EXPECT_FALSE(panel().IsInvisibleTapToStartEnabled());
        EXPECT_FALSE(balloon().IsActive);
        // With a first cooldown of 0 a regular level would have its balloon up well within these
        // two seconds, so its absence comes from the level's type and not from a wait still
        // running.
        StepSeconds(2);
        EXPECT_FALSE(balloon().IsActive) << "not shown again in this level";
    }
    // Game time at which the current wait began: the panel being shown, or the moment a test
    // resets it, such as after a payout.
    double shownAt = 0;
    // Seconds from shownAt to the first balloon seen, with -1 for none yet. Reset it together with
    // shownAt to time another appearance.
    double firstSeen = -1;
};

TEST_F(GameplayPanelTest, OwnControlsDoNotStartTheLevelButTheViewDoes) {
    ToLevel();
    EXPECT_EQ(panel().levelText->text, "Level 1");
    EXPECT_TRUE(panel().IsInvisibleTapToStartEnabled());
    for (const char* control : {"SettingsButton", "CurrencyHud/Pill"}) {
        // The settings button is looked up as a click target, while for the HUD the press goes to
        // the centre of the widget's own rectangle; its string only labels the messages.
        auto at =
            control == std::string("SettingsButton")
                ? Target(control)
                : std::optional<Vector2>(
                      ui->currencyHudWidget->gameObject().GetComponent<ui::RectTransform>()->ScreenCenter());
        ASSERT_TRUE(at) << control;
        Press(*at);
        // Checked while the pointer is still down, because a level starts on the press and not on
        // the release.
        EXPECT_FALSE(Started()) << control;
        Release(*at);
        // Releasing on the settings button completes a click and opens the popup, which covers the
        // game and would keep the later presses from reaching the view.
        ui->generalPanel->settingsPopup->Hide();
    }
    Press({540, 800});
    EXPECT_TRUE(Started());
    EXPECT_FALSE(panel().instructionText->gameObject().activeSelf());
    EXPECT_FALSE(panel().IsInvisibleTapToStartEnabled());
    Release({540, 800});
}

TEST_F(GameplayPanelTest, TheRotationSliderTurnsAPuzzleLevelOnly) {
    ToLevel("1,2");
    EXPECT_FALSE(Target("RotationSlider")) << "the test level has no slider";
    // Index 1 picks the second entry of "1,2", the puzzle level. It is set before finishing so
    // that the next level built is that one.
    GeneralSaveData::PlayerLinearLevelIndex = 1;
    gm().FullyFinishGameplay(true, false);
    ASSERT_TRUE(StepUntilState(GameState::Gameplay));
    StepSeconds(1.5);
    auto* level = dynamic_cast<MiniGame::TestMiniGame::ExplodedPuzzleMiniGame*>(
        flow.miniGameController->ActiveMiniGame.get());
    ASSERT_NE(level, nullptr);
    auto at = Target("RotationSlider");
    ASSERT_TRUE(at) << "the puzzle level shows its slider";
    const math::Quaternion before = level->actualPuzzle->transform().rotation();
    // The handle runs over 688 px: a press in the middle is half a turn, a drag a quarter further on
    // makes three quarters, a quarter turn the short way round.
    Press(*at);
    EXPECT_NEAR(math::Quaternion::Angle(before, level->actualPuzzle->transform().rotation()), 180.0f, 1.0f);
    // The move is fed straight to the input and needs the Step after it to be handled while the
    // pointer is still down. 172 is a quarter of 688, so the puzzle stands at 180 + 90 = 270
    // degrees, which Angle reports as 90.
    input::Input::FeedPointer(0, input::PointerAction::Move, *at + Vector2(172, 0));
    Step();
    Release(*at + Vector2(172, 0));
    EXPECT_NEAR(math::Quaternion::Angle(before, level->actualPuzzle->transform().rotation()), 90.0f, 1.0f);
}

TEST_F(GameplayPanelTest, InterruptOverlayTakesTheFirstPressAndTheHeldPointer) {
    RemoteConfigs::IsGameplayInterruptPanelActive = true;
    ToLevel();
    ASSERT_TRUE(panel().interruptPanel->activeSelf());
    // Its "Tap anywhere to continue" stands in for the start hint, which waits for it.
    EXPECT_FALSE(panel().instructionText->gameObject().activeSelf());
    Press({540, 800});
    EXPECT_FALSE(panel().interruptPanel->activeSelf());
    EXPECT_TRUE(panel().instructionText->gameObject().activeSelf());
    // About 30 frames with the pointer that closed the overlay still down. Neither holding it nor
    // letting it go may start the level; that takes a new press.
    StepSeconds(0.5);  // still held
    EXPECT_FALSE(Started());
    Release({540, 800});
    EXPECT_FALSE(Started());
    Press({540, 800});
    EXPECT_TRUE(Started());
}

TEST_F(GameplayPanelTest, BalloonAvailabilityByType) {
    struct Case {
        int type, first, cooldown;
        double due;  // seconds after the panel is shown; -1 never
    };
    // Type 0 never shows the balloon, and the others show it after their own first cooldown. The
    // last row has no wait at all: 0.1 with the 0.2 tolerance accepts anything up to 0.3 s, which
    // falls inside the frames ToLevel already watches.
    const Case cases[] = {{0, 5, 30, -1}, {1, 5, 30, 5.0}, {2, 2, 30, 2.0}, {3, 3, 30, 3.0}, {1, 0, 0, 0.1}};
    for (const Case& c : cases) {
        RemoteConfigs::RewardedBalloonType = c.type;
        RemoteConfigs::RewardedBalloonFirstCooldown = c.first;
        RemoteConfigs::RewardedBalloonCooldown = c.cooldown;
        ToLevel();
        // Where no balloon is expected the watch lasts 40 s, longer than the first cooldown and
        // the cooldown together (5 + 30 = 35), so one that came late would still be caught.
        double due = BalloonDue(c.due < 0 ? 40 : c.due + 1);
        if (c.due < 0)
            EXPECT_EQ(due, -1) << "type " << c.type;
        else
            EXPECT_NEAR(due, c.due, 0.2) << "type " << c.type;
        // Each case builds the game anew through ToLevel, so the previous scene and its records
        // must be gone first.
        scene.DestroyAll();
        records.clear();
    }
}

TEST_F(GameplayPanelTest, CooldownBalloonPaysSavesAndComesBackAfterTheCooldown) {
    RemoteConfigs::RewardedBalloonType = 1;
    RemoteConfigs::RewardedBalloonCurrency = 300;
    ToLevel();
    // Neither cooldown is set here: the test leans on the defaults, 5 s before the first balloon
    // and 30 s before the next.
    ASSERT_NEAR(BalloonDue(6), 5.0, 0.2);
    const int before = flow.gameData->Currency;
    // Leaves only what the click causes, so the event counts and the search through the stored
    // values below cannot match anything older.
    records.clear();
    ASSERT_TRUE(Click("RewardedBalloon"));
    EXPECT_FALSE(balloon().IsActive);
    EXPECT_EQ(flow.gameData->Currency, before + 300);
    EXPECT_TRUE(flow.gameData->IsWatchedRewardedFromBalloon);
    EXPECT_EQ(Events("InGameRewardedBalloonClicked"), 1);
    EXPECT_EQ(Events("InGameRewardedBalloonShown"), 1);
    bool stored = false;
    // Looks for the digits of the new balance anywhere in the saved text, so the check does not
    // depend on how the save data is laid out.
    for (auto& r : Records("store"))
        stored |= r.value("key", "") == "GeneralSaveData" &&
                  r["value"].dump().find(std::to_string(before + 300)) != std::string::npos;
    EXPECT_TRUE(stored) << "the new balance is saved at once";
    EXPECT_GT(ui->currencyHudWidget->FlyingCount(), 0) << "coins fly from the balloon";
    // The next one after 30 s of panel time, not before.
    shownAt = core::Time::timeAsDouble();
    firstSeen = -1;
    // 29.5 * 60 = 1770 watched frames, just short of the cooldown. BalloonDue(2) then carries on
    // from the same shownAt up to about 31.5 s, so together they bracket the return at 30 s from
    // both sides.
    for (int i = 0; i < 29.5 * 60; ++i) Watch();
    EXPECT_FALSE(balloon().IsActive);
    EXPECT_NEAR(BalloonDue(2), 30.0, 0.2);
}

TEST_F(GameplayPanelTest, ClickWithoutAnAdIsReportedOnceInTwoSeconds) {
    ToLevel();
    RemoveMarketing();
    balloon().Show();
    Step();
    ASSERT_TRUE(Click("RewardedBalloon"));
    EXPECT_EQ(Events("InGameRewardedBalloonClicked"), 1);
    EXPECT_EQ(Events("InGameRewardedBalloonShown"), 0) << "no ad was available";
    EXPECT_FALSE(balloon().IsActive);
    balloon().Show();
    StepSeconds(1.0);
    ASSERT_TRUE(Click("RewardedBalloon"));
    EXPECT_EQ(Events("InGameRewardedBalloonClicked"), 1);
    balloon().Show();
    // The third click comes about 2.2 s after the first but only 1.2 s after the second. That it
    // is reported shows the two seconds run from the last reported click; if the unreported one
    // restarted them, the count would stay at 1.
    StepSeconds(1.2);
    ASSERT_TRUE(Click("RewardedBalloon"));
    EXPECT_EQ(Events("InGameRewardedBalloonClicked"), 2);
}

TEST_F(GameplayPanelTest, BalloonWandersInsideItsArea) {
    ToLevel();
    balloon().speed = 0;  // the default speed instead of standing still
    balloon().Show();
    auto* area = dynamic_cast<ui::RectTransform*>(balloon().transform().parent());
    Vector2 start = balloon()._rectTransform->anchoredPosition();
    for (int i = 0; i < 300; ++i) {
        Step();
        Vector2 p = balloon()._rectTransform->anchoredPosition();
        // The position must stay between 5% and 95% of the parent's size on both axes, with half a
        // unit allowed for rounding. In an area 1000 wide that is 49.5 to 950.5.
        ASSERT_GE(p.x, 0.05f * area->rect().width - 0.5f);
        ASSERT_LE(p.x, 0.95f * area->rect().width + 0.5f);
        ASSERT_GE(p.y, 0.05f * area->rect().height - 0.5f);
        ASSERT_LE(p.y, 0.95f * area->rect().height + 0.5f);
    }
    EXPECT_GT(Vector2::Distance(start, balloon()._rectTransform->anchoredPosition()), 1.0f);
    // Wherever it goes, all of the balloon stays on screen and below the HUD.
    auto* pill = static_cast<ui::RectTransform*>(ui->currencyHudWidget->transform().Find("Pill"));
    ASSERT_NE(pill, nullptr);
    const float hudBottom = pill->ScreenRect().yMin();
    // Puts the balloon at each corner of its range and reads the rectangle with no Step between,
    // so its own wandering cannot move it first. The walk above might not reach the corners in 300
    // frames.
    for (float fx : {0.05f, 0.95f})
        for (float fy : {0.05f, 0.95f}) {
            balloon()._rectTransform->SetAnchoredPosition(
                {fx * area->rect().width, fy * area->rect().height});
            math::Rect r = balloon()._rectTransform->ScreenRect();
            EXPECT_GE(r.xMin(), 0);
            EXPECT_LE(r.xMax(), 1080);
            EXPECT_GE(r.yMin(), 0);
            // Asks for room to spare: the top edge raised by 5% must still be under the HUD, so a
            // top at 1400 is compared as 1470.
            EXPECT_LT(r.yMax() * 1.05f, hudBottom) << fx << "," << fy;
        }
    // The two scales move in opposite directions by the same amount, such as 1.05 and 0.95, so
    // their sum stays at 2.
    const float sx = balloon().balloon->localScale().x, sy = balloon().balloon->localScale().y;
    EXPECT_NEAR(sx + sy, 2.0f, 0.01f) << "squashes as much as it stretches";
}

TEST_F(GameplayPanelTest, ChestRoomLevelStartsAtOnceWithoutTheBalloon) {
    StartsAtOnceWithoutTheBalloon("1,101");
}

TEST_F(GameplayPanelTest, FortuneWheelLevelStartsAtOnceWithoutTheBalloon) {
    StartsAtOnceWithoutTheBalloon("1,103");
}

TEST_F(GameplayPanelTest, ABonusLevelHidesTheBalloonAndWaitsForATouch) {
    core::Assets::SetRoot(TypedLevelAssets());
    RemoteConfigs::RewardedBalloonType = 3;
    RemoteConfigs::RewardedBalloonFirstCooldown = 0;
    ToLevel("1,102");
    ASSERT_GE(BalloonDue(3), 0);
    NextLevel();
    EXPECT_FALSE(balloon().IsActive);
    // Here a bonus level parts from the chest room and the fortune wheel: all three drop the
    // balloon, but this one does not start by itself.
    EXPECT_FALSE(Started());
    StepSeconds(2);
    EXPECT_FALSE(balloon().IsActive);
    Press({540, 800});
    EXPECT_TRUE(Started());
}

TEST_F(GameplayPanelTest, ATouchOnTheActiveOverlayStartsTheLevel) {
    ToLevel("2");
    auto at = Target("RotationSlider");
    ASSERT_TRUE(at) << "the puzzle level's overlay";
    EXPECT_FALSE(Started());
    // The slider lies on the level's overlay, so unlike the HUD's controls a press on it also
    // counts as the touch that starts the level, before it is released.
    Press(*at);
    EXPECT_TRUE(Started());
    Release(*at);
}

TEST_F(GameplayPanelTest, EverySessionBalloonDoesNotReturnAfterAPayout) {
    RemoteConfigs::RewardedBalloonType = 2;
    RemoteConfigs::RewardedBalloonFirstCooldown = 2;
    ToLevel("1,1");
    ASSERT_NEAR(BalloonDue(3), 2.0, 0.2);
    ASSERT_TRUE(Click("RewardedBalloon"));
    EXPECT_TRUE(flow.gameData->IsWatchedRewardedFromBalloon);
    // firstSeen still holds the first balloon's time, so Watch only steps here, and the check
    // after the loop looks at the balloon itself. Ten seconds is five times the first cooldown.
    for (int i = 0; i < 10 * 60; ++i) Watch();
    EXPECT_FALSE(balloon().IsActive);
    NextLevel();
    EXPECT_EQ(BalloonDue(10), -1) << "never again until the next launch";
}

TEST_F(GameplayPanelTest, EveryLevelBalloonReArmsOnTheNextLevel) {
    RemoteConfigs::RewardedBalloonType = 3;
    RemoteConfigs::RewardedBalloonFirstCooldown = 3;
    ToLevel("1,1");
    ASSERT_NEAR(BalloonDue(4), 3.0, 0.2);
    ASSERT_TRUE(Click("RewardedBalloon"));
    // Both are reset so that BalloonDue looks for a second balloon instead of returning the first
    // one's time. Its 8 s are well past the first cooldown of 3 s, so a balloon armed again in the
    // same level would show.
    shownAt = core::Time::timeAsDouble();
    firstSeen = -1;
    EXPECT_EQ(BalloonDue(8), -1) << "not again in the level it paid out in";
    NextLevel();
    EXPECT_NEAR(BalloonDue(5), 3.0, 0.2) << "again after the first cooldown of the next level";
}

TEST_F(GameplayPanelTest, AnUnpaidBalloonStaysAvailable) {
    Tandrel::MarketingSDK::Core::Settings withScreens;
    withScreens.ShowDummyAds = true;  // the test screen can be closed without the reward
    // Set before ToLevel builds the game. With the test screen on, the click only opens the ad,
    // and the outcome waits for how that screen is closed.
    Tandrel::MarketingSDK::Core::MarketingSDK::UseSettings(withScreens);
    RemoteConfigs::RewardedBalloonType = 1;
    RemoteConfigs::RewardedBalloonFirstCooldown = 1;
    ToLevel();
    ASSERT_NEAR(BalloonDue(2), 1.0, 0.2);
    const int before = flow.gameData->Currency;
    records.clear();
    ASSERT_TRUE(Click("RewardedBalloon"));
    auto* ads = dynamic_cast<Tandrel::MarketingSDK::Dummy::Ads::DummyAdPlatform*>(
        Tandrel::MarketingSDK::Core::MarketingSDK::Ads().adPlatform());
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(ads->RewardedScreen(), nullptr);
    // Closing without the reward ends the ad unpaid: the balance and the watched flag stay as they
    // were, yet the ad still counts as shown, with RewardEarned "False".
    ads->RewardedScreen()->PressClose();
    Step();
    EXPECT_FALSE(balloon().IsActive);
    EXPECT_EQ(flow.gameData->Currency, before);
    EXPECT_FALSE(flow.gameData->IsWatchedRewardedFromBalloon);
    EXPECT_TRUE(panel().CanShowRewardedBalloon());
    int shownEvents = 0;
    for (auto& r : Records("analytics"))
        if (r["args"].value("key", "") == "InGameRewardedBalloonShown") {
            ++shownEvents;
            EXPECT_EQ(r["args"]["parameters"].value("RewardEarned", ""), "False") << r.dump();
        }
    EXPECT_EQ(shownEvents, 1);
    // Back at the next check, well before a cooldown would bring it.
    shownAt = core::Time::timeAsDouble();
    firstSeen = -1;
    EXPECT_GE(BalloonDue(1), 0);
    // Sooner than even the first cooldown of 1 s, so the balloon came back because it was never
    // paid out and not because a wait ran down.
    EXPECT_LT(firstSeen, 0.3);
}

}  // namespace
