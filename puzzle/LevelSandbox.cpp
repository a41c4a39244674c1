/*
 * Owns one engine and drives a single level through it: construct, Build, Prepare, Start, then
 * Step or PlayToFinish. Time, input, screen size and the pointer camera are global state, which
 * the constructor and destructor reset so that one sandbox does not leak into the next. Two
 * sandboxes alive at once would therefore disturb each other.
 */
#include "puzzle/LevelSandbox.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "puzzle/ExplodedPuzzleMiniGame.h"
#include "puzzle/PuzzleAutoplayer.h"
#include "utility/InputHandler.h"

using namespace pw::engine;
using Game = MiniGame::TestMiniGame::ExplodedPuzzleMiniGame;
using Tandrel::Utility::GenericUtilities::InputHandler;

namespace {
constexpr double kStep = 1.0 / 60.0;
}

LevelSandbox::LevelSandbox() {
    core::Time::Reset();
    input::Input::Reset();
    core::Screen::Set(1080, 1920, 0);
    engine_ = std::make_unique<core::Engine>();
    engine_->GetOrAddService<input::InputService>();
}

// The camera is cleared before the scene that holds it goes, and the objects are destroyed while
// their engine still exists.
LevelSandbox::~LevelSandbox() {
    InputHandler::SetGameCamera(nullptr);
    engine_->scene().DestroyAll();
    engine_.reset();
    input::Input::Reset();
}

BaseMiniGame* LevelSandbox::Build(const std::string& templateName) {
    json::InstantiateResult r = json::Templates::Instantiate(scene(), "MiniGames/" + templateName);
    root_ = r.root;
    buildErrors_ = r.errors;
    return level();
}

BaseMiniGame* LevelSandbox::BuildText(std::string_view text, const std::string& file) {
    json::InstantiateResult r = json::Templates::InstantiateText(scene(), text, file);
    root_ = r.root;
    buildErrors_ = r.errors;
    return level();
}

BaseMiniGame* LevelSandbox::Build(const nlohmann::json& tmpl, const std::string& file) {
    json::InstantiateResult r = json::Templates::Instantiate(scene(), tmpl, file);
    root_ = r.root;
    buildErrors_ = r.errors;
    return level();
}

// Null when nothing was built or the root carries no mini-game, so callers have to check it.
BaseMiniGame* LevelSandbox::level() const {
    return root_ ? root_->GetComponent<BaseMiniGame>() : nullptr;
}

Game* LevelSandbox::puzzleLevel() const {
    return dynamic_cast<Game*>(level());
}

// The subscription made here is what sets finished_; without Prepare, PlayToFinish would run to
// its time limit.
void LevelSandbox::Prepare() {
    BaseMiniGame* l = level();
    if (!l) return;
    l->OnMiniGameFinished.Subscribe([this](BaseMiniGame*) { finished_ = true; });
    InputHandler::SetGameCamera(l->miniGameCamera.get());
    l->PrepareMiniGame(nullptr);
}

void LevelSandbox::Start() {
    if (BaseMiniGame* l = level()) l->StartMiniGame();
}

void LevelSandbox::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step(kStep);
}

double LevelSandbox::seconds() const {
    return core::Time::timeAsDouble();
}

// A later call reuses the same autoplayer, and a level already finished returns true without
// running a frame.
bool LevelSandbox::PlayToFinish(float maxSeconds) {
    if (!autoplayer_) {
        core::GameObject* go = scene().CreateGameObject("Autoplayer");
        autoplayer_ = go->AddComponent<PuzzleAutoplayer>();
    }
    // The limit counts from now in engine time: at 2 s with maxSeconds 60, it stops at 62.
    double until = seconds() + maxSeconds;
    while (!finished_ && seconds() < until) Step();
    return finished_;
}
