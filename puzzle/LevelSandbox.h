// One exploded-puzzle level built and played headless, on its own engine: what the level checker,
// the tests and the benchmarks use. Frames run at a fixed 1/60 s; input goes through the normal path
// (Input, the input service, InputHandler's pointer ray casts through the level camera).
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/json/Templates.h"

namespace MiniGame::TestMiniGame {
class ExplodedPuzzleMiniGame;
}
class BaseMiniGame;
class PuzzleAutoplayer;

class LevelSandbox {
public:
    LevelSandbox();
    ~LevelSandbox();
    LevelSandbox(const LevelSandbox&) = delete;
    LevelSandbox& operator=(const LevelSandbox&) = delete;

    // Builds "MiniGames/<name>" (or a template's text, or a parsed template); the root's mini-game,
    // or null. `file` names the template in messages.
    BaseMiniGame* Build(const std::string& templateName);
    BaseMiniGame* BuildText(std::string_view text, const std::string& file);
    BaseMiniGame* Build(const nlohmann::json& tmpl, const std::string& file);
    int buildErrors() const { return buildErrors_; }
    BaseMiniGame* level() const;
    MiniGame::TestMiniGame::ExplodedPuzzleMiniGame* puzzleLevel() const;

    // Prepares the level (the object shows assembled) and points the pointer ray casts at its camera.
    void Prepare();
    void Start();
    void Step(int frames = 1);
    double seconds() const;

    // Adds the autoplayer and runs frames until the level reports success or `maxSeconds` pass.
    bool PlayToFinish(float maxSeconds);
    bool finished() const { return finished_; }
    PuzzleAutoplayer* autoplayer() const { return autoplayer_; }

    pw::engine::core::Engine& engine() { return *engine_; }
    pw::engine::core::Scene& scene() { return engine_->scene(); }

private:
    std::unique_ptr<pw::engine::core::Engine> engine_;
    pw::engine::core::GameObject* root_ = nullptr;
    int buildErrors_ = 0;
    bool finished_ = false;
    PuzzleAutoplayer* autoplayer_ = nullptr;
};
