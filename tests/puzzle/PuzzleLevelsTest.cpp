// The shipped levels: each one is solved by the autoplayer's taps from start to finish, each ends
// the way its data says (car drives off, burger hops and sinks, model dances, the rest replays),
// and `levels check` passes on them and names what is wrong in broken templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Trace.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SplineFollower.h"
#include "engine/render/VirtualCamera.h"
#include "game/MiniGamesInfo.h"
#include "puzzle/AnimatedLevelEndPuzzle.h"
#include "puzzle/CarLevelEnd.h"
#include "puzzle/LevelCheck.h"
#include "puzzle/RenderSettingsChanger.h"
#include "tests/support/PuzzleFixture.h"
#include "tests/support/RunCommand.h"

namespace pw::test {
namespace {

namespace fs = std::filesystem;

// Plays the real levels in an in-process sandbox, puts altered templates through the level
// checker, and runs the built binary as a command. Sandbox tests share the fixture's box and
// follow one order: build a template, prepare, start, play to the finish, then inspect the final
// state. Tests that need a broken level write it to a temporary folder named after the process id,
// so parallel test processes don't collide. The shipped assets themselves are only read.
class ShippedLevels : public PuzzleLevelTest {
protected:
    void SetUp() override {
        PuzzleLevelTest::SetUp();
        // Set after the base set-up, so this root is the one in force when a test builds its first
        // level.
        engine::core::Assets::SetRoot(PW_ASSETS_DIR);
    }
};

// The autoplayer taps the proven plan: no piece is sent back on the way.
TEST_F(ShippedLevels, EveryLevelIsSolvedByTapsAndFinishes) {
    auto info = MiniGamesInfo::Load();
    ASSERT_TRUE(info);
    std::vector<std::string> sentBack;
    // Send-backs are recognised by the wording of the log line. If that message is reworded, this
    // text must change with it, or sentBack stays empty and the check below proves nothing.
    int listener = engine::core::Trace::AddListener([&](const engine::core::TraceFields& r) {
        std::string text = r.value("text", "");
        if (r.value("kind", "") == "log" && text.find("' and goes back.") != std::string::npos)
            sentBack.push_back(text);
    });
    int played = 0;
    for (const MiniGameInfo& e : info->miniGameInfos) {
        // The old sandbox is destroyed before the next is built. Assignment alone would construct
        // the new one while the old was still alive.
        box.reset();
        box = std::make_unique<LevelSandbox>();
        Game* game = dynamic_cast<Game*>(box->Build(e.templateName));
        if (!game) continue;  // the test mini-game
        SCOPED_TRACE(e.templateName);
        EXPECT_EQ(box->buildErrors(), 0);
        // The counter keeps running across levels, so only its growth from here matters; errors
        // during the build are covered by buildErrors above.
        int errors = engine::core::Log::ErrorCount();
        box->Prepare();
        box->Start();
        ASSERT_TRUE(box->PlayToFinish(120)) << "taps made: " << box->autoplayer()->tapsMade();
        EXPECT_EQ(engine::core::Log::ErrorCount(), errors);
        int pieces = static_cast<int>(game->actualPuzzle->puzzlePieces.size());
        EXPECT_GE(pieces, 6);
        EXPECT_LE(pieces, 40);
        // One piece is allowed to be the fixed base, which takes no tap: a level of 6 pieces needs
        // at least 5 taps.
        EXPECT_GE(box->autoplayer()->tapsMade(), pieces - 1);  // every movable piece was tapped
        // front() is evaluated only when the expectation fails, so an empty list is never
        // dereferenced.
        EXPECT_TRUE(sentBack.empty()) << sentBack.front();
        sentBack.clear();
        ++played;
    }
    engine::core::Trace::RemoveListener(listener);
    // Templates that give no Game are skipped silently above; this floor keeps the test from
    // passing when many of them stop loading.
    EXPECT_GE(played, 30);
}

// A stray tap mounts the ship's deck before the cabin and mast are on it: the autoplayer must follow
// one plan out of that (deck off, cabin and mast on, deck back) instead of re-planning each tap and
// taking the cabin roof off and on forever.
TEST_F(ShippedLevels, TheAutoplayerFinishesAfterAStrayTapMountedABlockingPiece) {
    Game* game = dynamic_cast<Game*>(box->Build("Ship"));
    ASSERT_NE(game, nullptr);
    Play();
    for (const char* name : {"Chimney", "CabinRoof", "Deck"}) {
        ASSERT_TRUE(Tap(Piece(name))) << name;
        // Lets the flight land, since a tap made while a piece is flying does nothing.
        Seconds(0.6);
        ASSERT_EQ(Piece(name).pieceState, PieceState::Mounted) << name;
    }
    int errors = engine::core::Log::ErrorCount();
    ASSERT_TRUE(box->PlayToFinish(120)) << "taps made: " << box->autoplayer()->tapsMade();
    EXPECT_EQ(engine::core::Log::ErrorCount(), errors);
}

// Each row gets a fresh sandbox and plays to the finish; the camera checks apply to every ending,
// then one branch checks what is particular to it.
TEST_F(ShippedLevels, EachEndingPlaysAsItsLevelSays) {
    struct Case {
        const char* level;
        const char* ending;
    };
    // Each row spells out Case because the loop deduces the list's type from its elements; bare
    // braces would not compile.
    for (Case c : {Case{"CarRed", "car"}, Case{"BurgerClassic", "burger"}, Case{"Robot", "dance"},
                   Case{"House", "replay"}}) {
        SCOPED_TRACE(c.level);
        box.reset();
        box = std::make_unique<LevelSandbox>();
        Game* game = dynamic_cast<Game*>(box->Build(c.level));
        ASSERT_NE(game, nullptr);
        // Stays negative unless the solved event fires, so the later check for a positive time
        // also proves that the event came.
        double solvedAt = -1;
        game->actualPuzzle->OnPuzzleSolved.Subscribe([&] { solvedAt = box->seconds(); });
        box->Prepare();
        box->Start();
        ASSERT_TRUE(box->PlayToFinish(120));
        ASSERT_GT(solvedAt, 0);
        // The switch to the end camera is a swapped pair of priorities, so both sides are checked.
        EXPECT_EQ(game->levelendVCam->Priority(), 1);
        EXPECT_EQ(game->gameplayVCam->Priority(), 0);
        std::string ending = c.ending;
        if (ending == "car") {
            engine::render::SplineFollower* car = game->carLevelEnd->referenceCar.get();
            EXPECT_TRUE(car->gameObject().activeSelf());
            EXPECT_FLOAT_EQ(car->followSpeed, 15.0f);
            // The assembled puzzle is hidden and the separate reference car takes its place; the
            // dance ending makes the same swap with its model.
            EXPECT_FALSE(game->actualPuzzle->gameObject().activeSelf());
            EXPECT_GT(car->percent(), 0.0f);  // it drives along its path
            // This flag is static, but Prepare clears it, so a true value here comes from this
            // level and not from one played earlier.
            EXPECT_TRUE(Game::_isPlayedParticle);
        } else if (ending == "dance") {
            AnimatedLevelEndPuzzle* model = game->animatedModel.get();
            EXPECT_TRUE(model->gameObject().activeSelf());
            EXPECT_FALSE(game->actualPuzzle->gameObject().activeSelf());
            EXPECT_EQ(model->animatorController->currentClip(), "Dance");
            EXPECT_NEAR(model->transform().localPosition().y, model->finalY, 1e-3f);
        } else if (ending == "burger") {
            EXPECT_NEAR(game->actualPuzzle->transform().localPosition().y, game->actualPuzzleFinalY, 1e-3f);
            // By the end the pieces hang directly under the puzzle, no longer under the pieces
            // they were mounted on, and each is back at its recorded local height.
            for (auto& p : game->orderedPuzzlePieces) {
                EXPECT_EQ(p->transform().parent(), &game->actualPuzzle->transform());
                EXPECT_NEAR(p->transform().localPosition().y, p->_levelEndInitialPos.y, 1e-3f);
            }
        } else {
            for (auto& p : game->actualPuzzle->puzzlePieces) {
                // The fixed piece has the state Stable, never Mounted, so it is left out.
                if (!p->isStable) {
                    EXPECT_EQ(p->pieceState, PieceState::Mounted);
                }
            }
            // Unlike the car and dance endings, the replay keeps the assembled puzzle itself
            // visible.
            EXPECT_TRUE(game->actualPuzzle->gameObject().activeSelf());
        }
    }
}

TEST_F(ShippedLevels, LevelsCheckPassesOnEveryShippedLevel) {
    box.reset();  // the checker runs each level on an engine of its own
    std::string error;
    std::vector<LevelCheckResult> results = LevelCheck::CheckAll(false, error);
    ASSERT_TRUE(error.empty()) << error;
    int puzzles = 0;
    for (const LevelCheckResult& r : results) {
        EXPECT_TRUE(r.ok) << r.Line();
        puzzles += r.testLevel ? 0 : 1;
    }
    EXPECT_GE(puzzles, 30);
    // Every kind of ending must occur in at least one shipped level, or its code would go
    // unexercised by the check.
    for (const char* ending : {"car", "burger", "dance", "replay"})
        EXPECT_TRUE(std::any_of(results.begin(), results.end(), [&](auto& r) { return r.ending == ending; }))
            << ending;
}

// Broken copies of the fixture level, one fault each, checked the way the command checks them.
class LevelsCheckFaults : public PuzzleLevelTest {
protected:
    // Parses the fixture anew on each call, so a case can damage its copy freely and its one fault
    // is the only reason to fail.
    nlohmann::json Mini() {
        std::ifstream in(PuzzleFixtures() + "/MiniGames/Mini.json");
        nlohmann::json t = nlohmann::json::parse(in);
        // Solvable as shipped to the check: the floating wall goes.
        for (auto& node : t["children"])
            if (node["name"] == "Puzzle") {
                auto& kids = node["children"];
                // remove_if only moves the kept children to the front; erase then cuts off the
                // leftover tail.
                kids.erase(
                    std::remove_if(kids.begin(), kids.end(), [](auto& k) { return k["name"] == "Wall"; }),
                    kids.end());
            }
        return t;
    }
    // Returns a reference into the caller's tree, so edits through it change the template. The
    // first match wins, and a missing name throws, which fails the test instead of silently
    // mutating nothing.
    static nlohmann::json& Child(nlohmann::json& node, const std::string& name) {
        for (auto& c : node["children"])
            if (c["name"] == name) return c;
        throw std::runtime_error("no child " + name);
    }
    // Writes the template as the sole level of a temporary asset root and checks it there. A
    // non-empty raw text is written in place of t, which allows files that are not valid JSON.
    LevelCheckResult Check(const nlohmann::json& t, const std::string& raw = "") {
        fs::path dir = fs::temp_directory_path() / ("pw-levels-" + std::to_string(::getpid()));
        fs::create_directories(dir / "MiniGames");
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the checker reads it.
        std::ofstream(dir / "MiniGames" / "Broken.json") << (raw.empty() ? t.dump(1) : raw);
        engine::core::Assets::SetRoot(dir);
        box.reset();
        LevelCheckResult r = LevelCheck::CheckTemplate(5, "Broken", true);
        fs::remove_all(dir);
        return r;
    }
};

// Baseline for the fault cases: if the untouched fixture failed, their failures would prove
// nothing.
TEST_F(LevelsCheckFaults, TheFixtureItselfPasses) {
    LevelCheckResult r = Check(Mini());
    EXPECT_TRUE(r.ok) << r.Line();
    // One tap each for Tip, Snapper, Carrier and Runner; Base is fixed and Wall has been removed.
    EXPECT_EQ(r.solutionLength, 4);
    EXPECT_GT(r.secondsToFinish, 3.0f);
}

TEST_F(LevelsCheckFaults, EachKindOfFaultIsNamed) {
    using Mutate = std::function<void(nlohmann::json&)>;
    // The explicit reference return type matters: a deduced one would return a copy, and the
    // mutations would never reach the template.
    auto piece = [](nlohmann::json& t, const char* name) -> nlohmann::json& {
        return Child(Child(t, "Puzzle"), name);
    };
    struct Case {
        const char* what;
        Mutate mutate;
        // Part of the expected report line, so a level that fails for some other reason does not
        // satisfy the case.
        const char* reason;
    };
    // Component indexes follow the order in Mini.json: 0 holds the piece's own fields, 2 the
    // material, 3 the trigger collider. Reordering them there breaks these cases. Id 3 is Tip,
    // which targets Carrier, so pointing Carrier at 3 closes the loop Tip, Carrier, Tip; giving
    // Snapper the id 3 makes it clash with Tip.
    std::vector<Case> cases = {
        {"unknown component type", [&](auto& t) { piece(t, "Tip")["components"][1]["type"] = "MeshFilterX"; },
         "unknown component type 'MeshFilterX'"},
        {"broken reference", [](auto& t) { t["components"][0]["actualPuzzle"] = "Puzzles"; },
         "broken path 'Puzzles'"},
        {"missing reference", [](auto& t) { t["components"][0].erase("gameplayVCam"); },
         "gameplayVCam is missing"},
        {"collider missing", [&](auto& t) { piece(t, "Tip")["components"].erase(3); },
         "'Tip' has no trigger collider"},
        {"layer outside the mask", [&](auto& t) { piece(t, "Snapper")["layer"] = 3; },
         "'Snapper' is on layer 3"},
        {"outline not starting at 0",
         [&](auto& t) { piece(t, "Tip")["components"][2]["material"]["floats"]["_OutlineWidth"] = 0.02; },
         "'Tip' does not start with _OutlineWidth 0"},
        {"target missing", [&](auto& t) { piece(t, "Runner")["components"][0]["targetPuzzlePieceID"] = 42; },
         "'Runner' targets id 42, which no piece has"},
        {"targets in a cycle",
         [&](auto& t) { piece(t, "Carrier")["components"][0]["targetPuzzlePieceID"] = 3; },
         "target each other in a cycle"},
        {"order keys not 0..N-1",
         [](auto& t) {
             // Two keys must be 0 and 1; 0 and 2 leave a gap.
             Child(t, "Puzzle")["components"][0]["order"]["keyData"] = {0, 2};
         },
         "keys are not 0..1"},
        {"duplicate ids", [&](auto& t) { piece(t, "Snapper")["components"][0]["pieceID"] = 3; },
         "share the id 3"},
        {"dancing model missing", [](auto& t) { t["components"][0]["hasAnimatedLevelEndModel"] = true; },
         "animatedModel is missing"},
    };
    for (const Case& c : cases) {
        nlohmann::json t = Mini();
        c.mutate(t);
        LevelCheckResult r = Check(t);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.Line().find(c.reason), std::string::npos) << c.what << ": " << r.Line();
        EXPECT_NE(r.Line().find("Broken"), std::string::npos) << c.what;
    }
}

TEST_F(LevelsCheckFaults, ATruncatedTemplateIsNamed) {
    // Cutting after 200 characters leaves brackets unclosed, so parsing fails. The checker has to
    // turn that into a named result, as an escaping exception would fail this test.
    std::string text = Mini().dump(1).substr(0, 200);
    LevelCheckResult r = Check(nlohmann::json(), text);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.Line().find("Broken"), std::string::npos) << r.Line();
}

TEST(LevelsCommand, PrintsOneLinePerLevelAndFailsOnABrokenCopy) {
    CommandOutput ok = RunBinary(PW_BINARY, {"levels", "check", "--no-play"});
    EXPECT_EQ(ok.status, 0) << ok.out;
    int lines = 0;
    // Counts the lines that follow a newline; stepping at forward keeps find from returning the
    // same match forever. The first line has no newline before it and is added below: "ok A" and
    // "ok B" give 1 here plus 1 there.
    for (size_t at = 0; (at = ok.out.find("\nok ", at)) != std::string::npos; ++at) ++lines;
    EXPECT_GE(lines + (ok.out.rfind("ok ", 0) == 0 ? 1 : 0), 13) << ok.out;

    fs::path dir = fs::temp_directory_path() / ("pw-levels-copy-" + std::to_string(::getpid()));
    // Clears what a stopped run may have left under the same process id; the copy has no overwrite
    // option and would throw on existing files.
    fs::remove_all(dir);
    fs::copy(PW_ASSETS_DIR, dir, fs::copy_options::recursive);
    fs::path victim = dir / "MiniGames" / "Cake.json";
    std::string text;
    {
        // The inner scope closes the reader before the same file is reopened and truncated.
        std::ifstream in(victim);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(victim, std::ios::trunc) << text.substr(0, 200);
    CommandOutput bad = RunBinary(PW_BINARY, {"levels", "check", "--no-play", "--assets", dir.string()});
    fs::remove_all(dir);
    EXPECT_NE(bad.status, 0);
    bool named = false;
    std::istringstream lines2(bad.out);
    // Both words must be on one line, with FAIL at its start, so a mention of Cake elsewhere in
    // the output doesn't count.
    for (std::string line; std::getline(lines2, line);)
        if (line.rfind("FAIL", 0) == 0 && line.find("Cake") != std::string::npos) named = true;
    EXPECT_TRUE(named) << bad.out;
}

// The JSON report carries every figure per level, and a piece lifted far above its object leaves
// the HUD-safe area: the check fails naming the level and the piece.
TEST_F(ShippedLevels, LevelsCheckReportsFiguresAndCatchesAPieceOutOfFrame) {
    CommandOutput ok = RunBinary(PW_BINARY, {"levels", "check", "--no-play", "--json"});
    ASSERT_EQ(ok.status, 0) << ok.out;
    nlohmann::json report = nlohmann::json::parse(ok.out);
    // At least 30 puzzles plus the test level.
    ASSERT_GE(report.size(), 31u);
    int withSendBacks = 0;
    for (const auto& l : report) {
        for (const char* key : {"id", "template", "pieces", "solution", "ending", "playThrough",
                                "randomSuccess", "sendBacks", "framing"})
            EXPECT_TRUE(l.contains(key)) << key;
        // The test level must carry all the keys too, but the puzzle figures below don't apply to
        // it.
        if (l["ending"] == "test") continue;
        EXPECT_GE(l["framing"].get<double>(), 0.0) << l["template"];
        EXPECT_GE(l["solution"].get<int>(), l["pieces"].get<int>() - 1) << l["template"];
        withSendBacks += l["sendBacks"].get<int>() > 0 ? 1 : 0;
    }
    // At least a third of the puzzles must have send-backs: with 31 entries, 10 levels give 30
    // against 30 and pass, while 9 give 27 and fail. Multiplying avoids the rounding of an integer
    // division.
    EXPECT_GE(withSendBacks * 3, static_cast<int>(report.size()) - 1);

    fs::path dir = fs::temp_directory_path() / ("pw-levels-lifted-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(PW_ASSETS_DIR, dir, fs::copy_options::recursive);
    fs::path file = dir / "MiniGames" / "Mushroom.json";
    nlohmann::json t = nlohmann::json::parse(std::ifstream(file));
    // The loops go by reference so the edit lands in t. Only the height of the one piece changes.
    for (auto& node : t["children"])
        if (node["name"] == "Puzzle")
            for (auto& piece : node["children"])
                if (piece["name"] == "Snail") piece["position"][1] = piece["position"][1].get<double>() + 40;
    std::ofstream(file, std::ios::trunc) << t.dump();
    CommandOutput bad = RunBinary(PW_BINARY, {"levels", "check", "--no-play", "--assets", dir.string()});
    fs::remove_all(dir);
    EXPECT_NE(bad.status, 0);
    // The run of spaces is the report's column padding, so changing the column width breaks this
    // match.
    EXPECT_NE(bad.out.find("Mushroom          piece 'Snail' leaves the HUD-safe area"), std::string::npos)
        << bad.out;
}

// The per-level look: applied in order, with the edge cases of the data.
TEST_F(ShippedLevels, RenderSettingsChangerAppliesAndRestores) {
    using engine::render::RenderSettings;
    // These settings are static and outlive the sandbox, so the test resets them both before and
    // after.
    RenderSettings::Reset();
    engine::core::GameObject* go = box->scene().CreateGameObject("Changer");
    auto* changer = go->AddComponent<RenderSettingsChanger>();
    box->Step();
    // Read before any change: these are the values SetDefaultRenderSettings must bring back at the
    // end.
    auto fogBefore = RenderSettings::fog();
    auto modeBefore = RenderSettings::ambientMode();

    CustomRenderSettings off;
    // The inner fog switch is on while the outer one stays off, which shows that the outer switch
    // wins.
    off.customFog.enabled = true;
    off.customFog.fogDensity = 0.5f;
    changer->ChangeRenderSettings(off);  // block switched off: nothing, fog included
    EXPECT_EQ(RenderSettings::fog(), fogBefore);
    EXPECT_NE(RenderSettings::fogDensity(), 0.5f);

    CustomRenderSettings s;
    s.enabled = true;
    // Inside an enabled block this is a value to apply, not a gate: fog goes off, yet mode,
    // distances and density are still written.
    s.customFog.enabled = false;
    s.customFog.fogMode = 2;
    s.customFog.fogDistances = {3, 9};
    s.customFog.fogDensity = 0.25f;
    s.customLightningColor.enabled = true;
    s.customLightningColor.lightningSource = 4;  // custom: keeps the engine's source
    s.customLightningColor.intensityMultiplier = 1.7f;
    changer->ChangeRenderSettings(s);
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogMode(), engine::render::FogMode::Exponential);
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 3);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 9);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.25f);
    EXPECT_EQ(RenderSettings::ambientMode(), modeBefore);
    EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity(), 1.7f);

    // Source 4 left the ambient mode alone; 3 must now set it to Flat. The other fields carry over
    // from the first change.
    s.customLightningColor.lightningSource = 3;
    s.customFog.enabled = true;
    changer->ChangeRenderSettings(s);
    EXPECT_EQ(RenderSettings::ambientMode(), engine::render::AmbientMode::Flat);
    EXPECT_TRUE(RenderSettings::fog());

    // Restoring goes back past both changes, not just the last: intensity returns to 1.0, not to
    // the 1.7 set by the first.
    changer->SetDefaultRenderSettings();
    EXPECT_EQ(RenderSettings::fog(), fogBefore);
    EXPECT_EQ(RenderSettings::ambientMode(), modeBefore);
    EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity(), 1.0f);
    RenderSettings::Reset();
}

}  // namespace
}  // namespace pw::test
