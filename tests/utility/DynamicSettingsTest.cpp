/*
 * Tests the frame-rate check that decides on graphics settings. Initialize takes a minimum rate
 * and a duration, StartTest opens a measuring window, and StopTest or the end of the duration
 * closes it and judges the average. The verdict goes out through OnTestFinished, as a log line and
 * into the store, and a later Initialize with the same minimum reports the stored verdict instead
 * of measuring again. In the store 2 is a pass, 1 a failure and 0 no verdict. The last test
 * follows stored verdicts through the game flow to the shadow setting.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSettings.h"
#include "game/GameManager.h"
#include "game/GameScene.h"
#include "tests/support/GameFlowFixture.h"
#include "utility/DynamicSettings.h"

using Tandrel::Utility::GenericUtilities::DynamicSettings;
using Tandrel::Utility::GenericUtilities::TestResult;

namespace {

class DynamicSettingsTest : public pw::test::GameFlowTest {
protected:
    DynamicSettings* ds = nullptr;
    // Verdicts in the order they were reported, so a test can also see that none or more than one
    // arrived.
    std::vector<bool> verdicts;
    // The base SetUp runs first, before the component is created in its scene.
    void SetUp() override {
        GameFlowTest::SetUp();
        ds = scene.CreateGameObject("Settings")->AddComponent<DynamicSettings>();
        ds->OnTestFinished.Subscribe([this](bool passed) { verdicts.push_back(passed); });
    }
    // Leaves the store as an earlier run would have. The minimum is kept beside the result because
    // a verdict holds for that minimum alone.
    void Store(int result, int minFps) {
        store.SetInt("DynamicSettingsSavedTestResult", result);
        store.SetInt("DynamicSettingsSavedTestMinRequiredFPS", minFps);
    }
    // rfind with position 0 tests for the prefix, so other log lines are left out.
    std::vector<std::string> InfoLines() {
        std::vector<std::string> out;
        for (auto& r : Records("log"))
            if (r["text"].get<std::string>().rfind("AverageFPS:", 0) == 0) out.push_back(r["text"]);
        return out;
    }
};

TEST_F(DynamicSettingsTest, StoredVerdictIsReportedForTheSameMinimumOnly) {
    struct Case {
        int storedResult, storedMin, min;
        std::vector<bool> expected;
        bool startOpensWindow;
    } cases[] = {
        {0, 0, 40, {}, true},         // empty store
        {2, 40, 40, {true}, false},   // stored pass
        {1, 40, 40, {false}, false},  // stored fail
        {2, 40, 45, {}, true},        // new minimum: a new test is needed
        {0, 40, 40, {}, true},        // a minimum without a verdict
    };
    // One component serves all the cases. Stopping an open window reports and stores a failure,
    // which the clear and the Store call of the next round wipe out.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.storedResult << "/" << c.storedMin << " -> " << c.min);
        verdicts.clear();
        Store(c.storedResult, c.storedMin);
        ds->Initialize(c.min, 0);
        // Compared before StartTest, so a stored verdict has to arrive during Initialize.
        EXPECT_EQ(verdicts, c.expected);
        ds->StartTest();
        EXPECT_EQ(ds->IsTestActive(), c.startOpensWindow);
        ds->StopTest();
    }
}

TEST_F(DynamicSettingsTest, MeasuredAverageIsJudgedAndStored) {
    struct Case {
        int frames;
        double dt;
        int min;
        bool passed;
        const char* line;
    } cases[] = {
        {120, 2.0 / 120, 40, true, "AverageFPS:60"},
        {80, 2.0 / 80, 40, false, "AverageFPS:40"},   // exactly the minimum fails
        {57, 1.0 / 57.9, 40, true, "AverageFPS:57"},  // truncated toward zero
    };
    // The average is frames over elapsed time: 120 in 2 s give 60, 80 in 2 s give 40, and 57
    // frames of 1/57.9 s give 57.9, logged as 57.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        verdicts.clear();
        records.clear();
        // Without this, a verdict stored by the case before could stand in for a measurement.
        store.DeleteAll();
        ds->Initialize(c.min, 0);
        ds->StartTest();
        Step(c.frames, c.dt);
        ds->StopTest();
        EXPECT_EQ(verdicts, std::vector<bool>{c.passed});
        EXPECT_EQ(InfoLines(), std::vector<std::string>{c.line});
        EXPECT_EQ(store.GetInt("DynamicSettingsSavedTestResult"), c.passed ? 2 : 1);
        EXPECT_EQ(store.GetInt("DynamicSettingsSavedTestMinRequiredFPS"), c.min);
        EXPECT_FALSE(ds->IsTestActive());
    }
}

TEST_F(DynamicSettingsTest, NoElapsedTimeIsAFailedTestNeverAPass) {
    ds->Initialize(40, 0);
    // Closing at once gives 0 frames over 0 seconds, which is not a number; it has to end as a
    // failure, with 0 in the log line and one error.
    ds->StartTest();
    ds->StopTest();
    EXPECT_EQ(verdicts, std::vector<bool>{false});
    EXPECT_EQ(InfoLines(), std::vector<std::string>{"AverageFPS:0"});
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_EQ(ds->SavedTestResult(), TestResult::Failed);

    // Frames counted while game time stands still: also not finite.
    store.DeleteAll();
    verdicts.clear();
    ds->StartTest();
    // With game time stopped, 30 frames over 0 seconds would be infinite, and infinity would beat
    // any minimum.
    pw::engine::core::Time::SetTimeScale(0);
    Step(30);
    ds->StopTest();
    EXPECT_EQ(verdicts, std::vector<bool>{false});
}

TEST_F(DynamicSettingsTest, SelfFinishingWindowClosesOnTheFirstFrameAtItsDuration) {
    ds->Initialize(40, 3);
    ds->StartTest();
    // Three seconds are 180 frames at 60 per second, so the window is still open after 179 and
    // closes on the next.
    Step(179);
    EXPECT_TRUE(ds->IsTestActive());
    Step(1);
    EXPECT_FALSE(ds->IsTestActive());
    EXPECT_EQ(verdicts, std::vector<bool>{true});
    EXPECT_EQ(InfoLines(), std::vector<std::string>{"AverageFPS:60"});

    store.DeleteAll();
    // A duration of 0 means no end of its own: after 600 frames, or ten seconds, the window is
    // still open.
    ds->Initialize(40, 0);
    ds->StartTest();
    Step(600);
    EXPECT_TRUE(ds->IsTestActive());
}

TEST_F(DynamicSettingsTest, StopWithoutAWindowDoesNothing) {
    records.clear();
    ds->StopTest();
    EXPECT_TRUE(verdicts.empty());
    EXPECT_TRUE(records.empty());
}

TEST_F(DynamicSettingsTest, StoredFailureSwitchesShadowsOffInTheGameFlow) {
    // The minimum has to be the 40 that the game flow asks for, as the log line below shows; a
    // verdict for another one would be ignored.
    Store(1, 40);
    // Removes the fixture's component, so that the one in the game flow is alone in reading the
    // store.
    scene.DestroyImmediate(&ds->gameObject());
    pw::engine::render::RenderSettings::SetShadows(true);
    RemoteConfigs::LevelOrder = "1";
    GameFlow flow = BuildGameFlow(scene, GameSceneRefs{});
    Step();
    // Building the flow and running a frame leave shadows on; the verdict takes effect in
    // InitializeAfterLoading.
    EXPECT_TRUE(pw::engine::render::RenderSettings::shadows());
    // Cleared right before the call, so the single render record expected below must come from it.
    records.clear();
    flow.gameManager->InitializeAfterLoading();
    EXPECT_FALSE(pw::engine::render::RenderSettings::shadows());
    auto render = Records("render");
    ASSERT_EQ(render.size(), 1u);
    EXPECT_EQ(render[0]["what"], "shadows");
    EXPECT_EQ(render[0]["value"], false);
    bool reported = false;
    for (auto& r : Records("log"))
        reported |= r["text"] == "DynamicSettings: stored frame-rate verdict for 40 fps: failed";
    EXPECT_TRUE(reported);

    // A stored pass leaves shadows on.
    scene.DestroyAll();
    // The second half starts the game anew, so the saved progress goes back to its defaults before
    // the flow is built again.
    GeneralSaveData::ResetToDefaults();
    Store(2, 40);
    RemoteConfigs::LevelOrder = "1";
    pw::engine::render::RenderSettings::SetShadows(true);
    flow = BuildGameFlow(scene, GameSceneRefs{});
    Step();
    flow.gameManager->InitializeAfterLoading();
    EXPECT_TRUE(pw::engine::render::RenderSettings::shadows());
}

}  // namespace
