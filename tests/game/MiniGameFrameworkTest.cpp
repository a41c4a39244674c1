/*
 * Drives the mini game base class, its overlay and the level controller with small probe classes,
 * and compares what they report with written lists of events. The first fixture writes both the
 * level's hooks and its public events into one log, so their order against each other is checked
 * too. The second writes a catalogue and templates into a temporary folder, points the assets
 * there and lets a controller build levels from them. Reports with a delay, even a delay of 0,
 * arrive only while frames are stepped, so the tests step before they look for them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "game/BaseMiniGame.h"
#include "game/BaseMiniGameUI.h"
#include "game/GameData.h"
#include "game/MiniGameController.h"
#include "tests/support/GameFlowFixture.h"

using namespace pw::engine::core;

namespace {

// A level that makes the base class's finish, fail and points calls public and logs its hooks. The
// log is set only by the MiniGameFramework fixture; a level the controller builds from a template
// has none, so Add must cope with null.
class ProbeMiniGame : public BaseMiniGame {
public:
    std::vector<std::string>* log = nullptr;
    static void Reflect(Fields<ProbeMiniGame>& f) { f.Base<BaseMiniGame>(); }
    void Win(float delay) {
        FinishMiniGame(delay, [this] { Add("endAction"); });
    }
    void Lose(float delay) { FailMiniGame(delay); }
    void Lose5() { LoseGamePoints(5); }
    void Gain(int p) { GainGamePoints(p); }

protected:
    void OnMiniGamePrepare() override { Add("prepare"); }
    void OnMiniGameStart() override { Add("start"); }

private:
    void Add(const char* what) {
        if (log) log->push_back(what);
    }
};

class MiniGameFramework : public pw::test::GameFlowTest {
protected:
    std::vector<std::string> log;
    ProbeMiniGame* level = nullptr;
    GameData data;
    void SetUp() override {
        GameFlowTest::SetUp();
        level = scene.CreateGameObject("Level")->AddComponent<ProbeMiniGame>();
        level->log = &log;
        // The events are logged in the past tense and the hooks in the plain form, so "prepared"
        // comes from the event and "prepare" from the override.
        level->OnMiniGamePrepared.Subscribe([this](BaseMiniGame*) { log.push_back("prepared"); });
        level->OnMiniGameStarted.Subscribe([this](BaseMiniGame*) { log.push_back("started"); });
        level->OnMiniGamePreFinished.Subscribe([this](BaseMiniGame*) { log.push_back("preFinished"); });
        level->OnMiniGameFinished.Subscribe([this](BaseMiniGame*) { log.push_back("finished"); });
        level->OnMiniGameFailed.Subscribe([this](BaseMiniGame*) { log.push_back("failed"); });
        level->OnVibrationRequested.Subscribe([this](HapticKind k) {
            log.push_back(std::string("haptic:") + pw::engine::platform::Haptics::TypeName(k));
        });
    }
};

TEST_F(MiniGameFramework, LifecycleOrderAndOneReportPerLevel) {
    level->PrepareMiniGame(&data);
    EXPECT_EQ(level->gameData(), &data);
    level->StartMiniGame();
    // The first Win ends the activity at once, so the second Win and the Lose find no running
    // level and add nothing to the log. The haptic and preFinished come straight away; the end
    // action and the finished event wait for the delay.
    level->Win(0.5f);
    level->Win(0.5f);
    level->Lose(0.1f);
    EXPECT_FALSE(level->IsActive);
    EXPECT_FALSE(level->IsPrepared);
    StepSeconds(1);
    EXPECT_EQ(log, (std::vector<std::string>{"prepared", "prepare", "started", "start", "haptic:Success",
                                             "preFinished", "endAction", "finished"}));
    // The level time runs on through the 0.5 s delay up to the report and then stops, although a
    // whole second was stepped.
    EXPECT_NEAR(level->LevelTime, 0.5f, 0.02f);
}

TEST_F(MiniGameFramework, FinishOrFailBeforeStartIsIgnored) {
    level->PrepareMiniGame(&data);
    // The level is prepared but not started, so neither call may leave a trace, not even a haptic.
    // The wait shows that nothing arrives late.
    level->Win(0);
    level->Lose(0);
    StepSeconds(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"prepared", "prepare"}));
}

TEST_F(MiniGameFramework, FrozenGameTimeDelaysNothingAndAddsNoLevelTime) {
    level->PrepareMiniGame(&data);
    level->StartMiniGame();
    StepSeconds(1);
    // The report's delay is counted in real time: with the game frozen, nothing has come after 0.4
    // s, and after 0.6 s the 0.5 s delay is over. The level time follows game time and stays at
    // the one second played before.
    Time::SetTimeScale(0);
    level->Lose(0.5f);
    StepSeconds(0.4);
    EXPECT_EQ(log.back(), "haptic:Failure");
    StepSeconds(0.2);
    EXPECT_EQ(log.back(), "failed");
    EXPECT_NEAR(level->LevelTime, 1.0f, 0.02f);
}

TEST_F(MiniGameFramework, PointsAndProgressRequests) {
    std::vector<int> changes;
    level->OnGamePointsChangeRequested.Subscribe([&](int c) { changes.push_back(c); });
    // A loss goes out on the same event as a gain, as a negative change: losing 5 points is
    // reported as -5.
    level->Lose5();
    level->Gain(3);
    EXPECT_EQ(changes, (std::vector<int>{-5, 3}));
}

TEST_F(MiniGameFramework, DestroyedLevelNeverReports) {
    level->PrepareMiniGame(&data);
    level->StartMiniGame();
    level->Win(0.2f);
    // The level is destroyed while its report is still pending. Neither the end action nor the
    // finished event may follow, so preFinished stays the last entry.
    scene.Destroy(&level->gameObject());
    StepSeconds(0.5);
    EXPECT_EQ(log.back(), "preFinished");
}

class ProbeOverlay : public BaseMiniGameUI {
public:
    std::vector<std::string> calls;

protected:
    void OnPrepareMiniGame(BaseMiniGame*) override { calls.push_back("prepare"); }
    void OnStartMiniGame(BaseMiniGame*) override { calls.push_back("start"); }
    void OnFinishGame(BaseMiniGame*) override { calls.push_back("finish"); }
};

TEST_F(MiniGameFramework, OverlayShowsAndHidesThroughItsCanvasGroup) {
    auto* overlay = scene.CreateGameObject("Overlay")->AddComponent<ProbeOverlay>();
    std::vector<std::string> events;
    // The handlers read IsShown as the event fires, so a "?" in the list would mean that the event
    // came before the flag had changed.
    overlay->OnPanelShown.Subscribe([&] { events.push_back(overlay->IsShown ? "shown" : "?"); });
    overlay->OnPanelHidden.Subscribe([&] { events.push_back(overlay->IsShown ? "?" : "hidden"); });
    overlay->PrepareMiniGame(level, &data);
    EXPECT_EQ(overlay->gameData(), &data);
    overlay->StartMiniGame(level);
    overlay->FinishMiniGame(level);
    EXPECT_EQ(overlay->calls, (std::vector<std::string>{"prepare", "start", "finish"}));
    overlay->HidePanel();
    // The test adds no CanvasGroup, so the overlay has to bring its own. Hiding must also turn off
    // interaction and raycasts, since an overlay that is only transparent would still catch
    // presses.
    auto* group = overlay->gameObject().GetComponent<pw::engine::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    overlay->ShowPanel();
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->interactable && group->blocksRaycasts);
    EXPECT_EQ(events, (std::vector<std::string>{"hidden", "shown"}));
}

// The level controller with a catalogue of templates written for the test.
class LevelController : public pw::test::GameFlowTest {
protected:
    std::filesystem::path root;
    MiniGameController* controller = nullptr;
    std::vector<std::string> events;
    void SetUp() override {
        GameFlowTest::SetUp();
        TypeRegistry::Register<ProbeMiniGame>("Test.ProbeMiniGame");
        // The process id in the folder name keeps test processes that run at the same time from
        // writing into each other's files.
        root = std::filesystem::temp_directory_path() / ("pw-levels-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "MiniGames");
        // Only level 2 can be built. Level 3 names a template that has no file, and level 4 one
        // whose objects hold no mini game.
        Write("MiniGamesInfo.json", R"({"miniGameInfos": [{"levelId": 2, "prefabString": "Probe"},
            {"levelId": 3, "prefabString": "Missing"}, {"levelId": 4, "prefabString": "NoGame"}]})");
        Write("MiniGames/Probe.json", R"({"name": "Probe", "components": [{"type": "Test.ProbeMiniGame"}]})");
        Write("MiniGames/NoGame.json", R"({"name": "NoGame", "children": [{"name": "Child"}]})");
        // The root must be set before the controller is added, because the controller reads its
        // catalogue at that moment.
        Assets::SetRoot(root);
        controller = scene.CreateGameObject("MiniGameController")->AddComponent<MiniGameController>();
        controller->OnMiniGamePrepared.Subscribe(
            [this](BaseMiniGame* m) { events.push_back("prepared" + std::to_string(m->ID)); });
        controller->OnMiniGameFinished.Subscribe(
            [this](BaseMiniGame* m) { events.push_back("finished" + std::to_string(m->ID)); });
        controller->OnGamePointsChanged.Subscribe(
            [this](int c) { events.push_back("points" + std::to_string(c)); });
    }
    void TearDown() override {
        GameFlowTest::TearDown();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
    // Null when there is no active level or when it isn't a probe.
    ProbeMiniGame* Active() { return dynamic_cast<ProbeMiniGame*>(controller->ActiveMiniGame.get()); }
};

TEST_F(LevelController, BuildsForwardsAndClears) {
    controller->CreateLevel(2);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->ID, 2);
    EXPECT_EQ(&Active()->transform().parent()->gameObject(), &controller->gameObject());
    controller->PrepareLevel();
    controller->StartLevel();
    Active()->Gain(7);
    EXPECT_EQ(GeneralSaveData::GamePoints, 7);
    Active()->Win(0);
    // Even with a delay of 0 the finish isn't reported inside Win, so frames are needed before the
    // events are compared.
    Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"prepared2", "points7", "finished2"}));

    // The reference is empty at once, but the child list is read only after a frame. The second
    // clear finds nothing to remove, so there is just one "cleared" record.
    controller->ClearLevel();
    EXPECT_FALSE(controller->ActiveMiniGame);
    controller->ClearLevel();
    Step();
    EXPECT_TRUE(controller->transform().children().empty());
    int cleared = 0;
    for (auto& r : Records("level")) cleared += r["event"] == "cleared";
    EXPECT_EQ(cleared, 1);
}

TEST_F(LevelController, AClearedLevelsPendingReportGoesNowhere) {
    controller->CreateLevel(2);
    ProbeMiniGame* old = Active();
    controller->PrepareLevel();
    controller->StartLevel();
    old->Win(0);
    // The old level has won, but its report is still pending when the new one replaces it. Both
    // have id 2, so a stray report would show up as "finished2" in the list.
    controller->CreateLevel(2);
    EXPECT_NE(Active(), old);
    Step(3);
    EXPECT_EQ(events, (std::vector<std::string>{"prepared2"}));
}

TEST_F(LevelController, NothingIsBuiltForBadIdsOrTemplates) {
    controller->CreateLevel(2);
    ProbeMiniGame* kept = Active();
    // An unknown id is refused before anything is touched, so the current level stays. A known id
    // with a bad template costs the current level: afterwards there is none.
    controller->CreateLevel(9);
    EXPECT_EQ(Active(), kept);
    EXPECT_EQ(CountErrors("Invalid mini game id."), 1);

    for (int id : {3, 4}) {
        SCOPED_TRACE(id);
        records.clear();
        controller->CreateLevel(id);
        EXPECT_FALSE(controller->ActiveMiniGame);
        EXPECT_GE(Errors().size(), 1u);
        // Preparing and starting without an active level must do nothing; level 2 was built but
        // not prepared, so the event list is still empty.
        controller->PrepareLevel();
        controller->StartLevel();
        EXPECT_TRUE(events.empty() || events == std::vector<std::string>{});
    }
    Step();
    // The object made from the template without a mini game must not be left under the controller
    // either.
    EXPECT_TRUE(controller->transform().children().empty());
}

TEST_F(LevelController, MissingCatalogueBuildsNothing) {
    // The fixture's controller has already loaded its catalogue, so a second one is added after
    // the file is gone. It must log an error and stay usable with no levels at all.
    std::filesystem::remove(root / "MiniGamesInfo.json");
    auto* other = scene.CreateGameObject("Other")->AddComponent<MiniGameController>();
    EXPECT_TRUE(other->miniGames.empty());
    EXPECT_GE(Errors().size(), 1u);
    other->ParseSpecialLevelList("2,3");
    EXPECT_TRUE(other->LevelIdList.empty());
    other->CreateLevel(2);
    EXPECT_FALSE(other->ActiveMiniGame);
}

}  // namespace
