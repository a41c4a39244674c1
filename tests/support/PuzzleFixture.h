// Exploded-puzzle levels built headless for tests: every type registered, assets from the fixtures
// folder (or the shipped assets), taps fed through Input at points where the ray hits the piece.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "marketing/core/MarketingTypes.h"
#include "puzzle/ExplodedPuzzleMiniGame.h"
#include "puzzle/LevelSandbox.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzleAutoplayer.h"
#include "puzzle/PuzzlePiece.h"
#include "puzzle/PuzzleTypes.h"
#include "utility/InputHandlerTypes.h"
#include "utility/UtilityTypes.h"

namespace pw::test {

// Drives a puzzle level through a LevelSandbox by pointer events followed by steps, as a player's
// touches would. Types are registered and the assets root is set before the sandbox is made; a
// test then calls Build, Play to reach the listening state, and Piece to find what to Tap. The
// helpers all work on box, so a level moves on only when one of them steps it.
inline void RegisterEveryType() {
    engine::core::RegisterCoreTypes();
    engine::physics::RegisterPhysicsTypes();
    engine::ui::RegisterUITypes();
    engine::render::RegisterRenderTypes();
    Tandrel::Utility::GenericUtilities::RegisterInputHandlerTypes();
    Tandrel::Utility::GenericUtilities::RegisterUtilityTypes();
    Tandrel::MarketingSDK::Core::RegisterMarketingTypes();
    RegisterGameTypes();
    RegisterPuzzleTypes();
}

inline std::string PuzzleFixtures() {
    return std::string(PW_SOURCE_DIR) + "/tests/puzzle/fixtures";
}

class PuzzleLevelTest : public ::testing::Test {
protected:
    using Game = MiniGame::TestMiniGame::ExplodedPuzzleMiniGame;

    void SetUp() override {
        RegisterEveryType();
        engine::core::Assets::SetRoot(PuzzleFixtures());
        engine::core::Log::SetConsoleLevel(engine::core::LogLevel::Warning);
        box = std::make_unique<LevelSandbox>();
    }
    void TearDown() override {
        // Destroyed before the console level goes back to Info, so its teardown still logs at
        // Warning.
        box.reset();
        engine::core::Log::SetConsoleLevel(engine::core::LogLevel::Info);
    }

    Game& Build(const std::string& name = "Mini") {
        Game* g = dynamic_cast<Game*>(box->Build(name));
        EXPECT_NE(g, nullptr);
        // A level that loads but reports errors while building fails the test too.
        EXPECT_EQ(box->buildErrors(), 0);
        return *g;
    }
    PuzzlePiece& Piece(const std::string& name) {
        Game* g = box->puzzleLevel();
        for (PuzzlePiece* p : g->actualPuzzle->gameObject().GetComponentsInChildren<PuzzlePiece>(true))
            if (p->gameObject().Name() == name) return *p;
        // A missing name throws, which GoogleTest reports as a failure of the running test, since
        // there is no piece to return a reference to.
        throw std::runtime_error("no piece " + name);
    }
    // Rounds to the nearest frame at 60 per second: 0.33 s is 19.8, plus 0.5 is 20.3, cut to 20
    // steps instead of 19.
    void Seconds(double s) { box->Step(static_cast<int>(s * 60 + 0.5)); }
    // Prepared, started, opened and armed: the release that makes the mini-game listen.
    void Play() {
        box->Prepare();
        box->Start();
        Seconds(1.2);
        Release({40, 40});
    }
    void Press(engine::math::Vector2 at) {
        engine::input::Input::FeedPointer(0, engine::input::PointerAction::Down, at);
        box->Step();
    }
    // Sends its own Down first, so no earlier Press is needed; the step between gives the press
    // and the release separate frames.
    void Release(engine::math::Vector2 at) {
        engine::input::Input::FeedPointer(0, engine::input::PointerAction::Down, at);
        box->Step();
        engine::input::Input::FeedPointer(0, engine::input::PointerAction::Up, at);
        box->Step();
    }
    // Taps the piece where a ray through the level camera meets it first.
    bool Tap(PuzzlePiece& piece) {
        std::optional<engine::math::Vector2> at = PuzzleAutoplayer::TapPoint(piece);
        // With no point to hit, nothing is fed or stepped and the caller gets false.
        if (!at) return false;
        Release(*at);
        return true;
    }

    std::unique_ptr<LevelSandbox> box;
};

}  // namespace pw::test
