/*
 * Finds the level with the most puzzle pieces and sets it up for drawing in a LevelSandbox.
 * RegisterAllTypes comes first, as the other functions do not call it; LargestLevel then gives a
 * name that SetUpLevel can build, and PieceCount reads the size of what was built.
 */
#include "bench/LargestLevel.h"

#include <optional>

#include "engine/core/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/MiniGamesInfo.h"
#include "puzzle/ExplodedPuzzleMiniGame.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzleTypes.h"
#include "puzzle/RenderSettingsChanger.h"
#include "utility/InputHandlerTypes.h"
#include "utility/UtilityTypes.h"

namespace bench {

using namespace pw::engine;
using MiniGame::TestMiniGame::ExplodedPuzzleMiniGame;

void RegisterAllTypes() {
    // Later calls return at once, so several benchmarks can each call this.
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterCoreTypes();
    physics::RegisterPhysicsTypes();
    ui::RegisterUITypes();
    render::RegisterRenderTypes();
    Tandrel::Utility::GenericUtilities::RegisterInputHandlerTypes();
    Tandrel::Utility::GenericUtilities::RegisterUtilityTypes();
    RegisterGameTypes();
    RegisterPuzzleTypes();
    core::Assets::SetRoot(PW_ASSETS_DIR);
}

std::string LargestLevel() {
    static std::string best;
    // The result is cached after the first successful search. An empty name means nothing was
    // found, so the search runs again on the next call.
    if (!best.empty()) return best;
    size_t most = 0;
    std::optional<MiniGamesInfo> info = MiniGamesInfo::Load();
    if (!info) return best;
    for (const MiniGameInfo& e : info->miniGameInfos) {
        // A new sandbox for each entry, so one level's objects are gone before the next is built.
        LevelSandbox box;
        auto* game = dynamic_cast<ExplodedPuzzleMiniGame*>(box.Build(e.templateName));
        if (!game || !game->actualPuzzle) continue;
        box.Prepare();
        // Strictly greater, so of levels with 40, 52 and 52 pieces the first with 52 is kept.
        if (game->actualPuzzle->puzzlePieces.size() > most) {
            most = game->actualPuzzle->puzzlePieces.size();
            best = e.templateName;
        }
    }
    return best;
}

// The returned renderer is a service of the sandbox's engine, so use it only while `box` exists.
render::Renderer* SetUpLevel(LevelSandbox& box, const std::string& name, bool shadows, std::string& error) {
    auto* game = dynamic_cast<ExplodedPuzzleMiniGame*>(box.Build(name));
    if (!game || !game->actualPuzzle) {
        error = "the level '" + name + "' did not build";
        return nullptr;
    }
    auto* changer = box.scene().CreateGameObject("RenderSettings")->AddComponent<RenderSettingsChanger>();
    box.Prepare();
    changer->ChangeRenderSettings(game->renderSettings);
    // Set after the level's own render settings, so that the caller's choice of shadows is the
    // last one made.
    render::RenderSettings::SetShadows(shadows);
    auto& r = box.engine().GetOrAddService<render::Renderer>();
    if (!r.InitGl(error)) return nullptr;
    box.Start();
    box.Step(180);  // blown apart, pieces at rest
    r.SetAutoRender(true);
    return &r;
}

size_t PieceCount(const LevelSandbox& box) {
    auto* game = box.puzzleLevel();
    return game && game->actualPuzzle ? game->actualPuzzle->puzzlePieces.size() : 0;
}

}  // namespace bench
