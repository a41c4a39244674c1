// Exploded puzzle: building (instantiating and preparing) the largest shipped level, and one frame
// of it while every piece is in flight (tweens, trails, trigger contacts, the pieces' own updates), and
// proving it solvable under every rule of play.
#include <benchmark/benchmark.h>

#include "engine/core/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/MiniGamesInfo.h"
#include "puzzle/ExplodedPuzzleMiniGame.h"
#include "puzzle/LevelSandbox.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzleSolver.h"
#include "puzzle/PuzzleTypes.h"
#include "utility/InputHandlerTypes.h"
#include "utility/UtilityTypes.h"

using namespace pw::engine;

namespace {

void Setup() {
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
    core::Log::SetConsoleLevel(core::LogLevel::Warning);
}

// The shipped level with the most pieces, parsed.
const nlohmann::json& Largest(std::string& name) {
    static nlohmann::json best;
    static std::string bestName;
    if (bestName.empty()) {
        size_t most = 0;
        std::optional<MiniGamesInfo> info = MiniGamesInfo::Load();
        if (!info) return best;
        for (const MiniGameInfo& e : info->miniGameInfos) {
            auto t = core::Assets::LoadJson("MiniGames/" + e.templateName);
            if (!t) continue;
            size_t n = t->dump().size();
            if (n > most) most = n, best = *t, bestName = e.templateName;
        }
    }
    name = bestName;
    return best;
}

void BM_PuzzleBuildLargestLevel(benchmark::State& state) {
    Setup();
    std::string name;
    const nlohmann::json& tmpl = Largest(name);
    LevelSandbox box;
    int pieces = 0;
    for (auto _ : state) {
        BaseMiniGame* level = box.Build(tmpl, name);
        box.Prepare();
        auto* game = dynamic_cast<MiniGame::TestMiniGame::ExplodedPuzzleMiniGame*>(level);
        pieces = game ? static_cast<int>(game->actualPuzzle->puzzlePieces.size()) : 0;
        state.PauseTiming();
        box.scene().DestroyImmediate(&level->gameObject());
        state.ResumeTiming();
    }
    state.SetLabel(name + ", " + std::to_string(pieces) + " pieces");
}
BENCHMARK(BM_PuzzleBuildLargestLevel)->Unit(benchmark::kMillisecond);

void BM_PuzzleExplosionFrameAllPiecesFlying(benchmark::State& state) {
    Setup();
    std::string name;
    const nlohmann::json& tmpl = Largest(name);
    LevelSandbox box;
    auto* game = dynamic_cast<MiniGame::TestMiniGame::ExplodedPuzzleMiniGame*>(box.Build(tmpl, name));
    box.Prepare();
    box.Start();
    box.Step(3);
    // Every movable piece heads for its exploded place on a flight that outlasts the benchmark.
    int flying = 0;
    for (auto& p : game->actualPuzzle->puzzlePieces)
        if (p && !p->isStable) {
            p->OpenningToDefault(1e6f);
            ++flying;
        }
    game->actualPuzzle->ActivatePieces();
    box.Step(30);
    for (auto _ : state) box.Step();
    state.SetLabel(name + ", " + std::to_string(flying) + " pieces flying");
}
BENCHMARK(BM_PuzzleExplosionFrameAllPiecesFlying)->Unit(benchmark::kMicrosecond);

// Proving the largest shipped level under every rule of play and trying its 200 random tap orders,
// as `levels check` does for each level.
void BM_PuzzleProveLargestLevel(benchmark::State& state) {
    Setup();
    std::string name;
    const nlohmann::json& tmpl = Largest(name);
    LevelSandbox box;
    auto* game = dynamic_cast<MiniGame::TestMiniGame::ExplodedPuzzleMiniGame*>(box.Build(tmpl, name));
    if (!game) {
        state.SkipWithError("no puzzle level");
        return;
    }
    box.Prepare();
    std::vector<SolverPiece> pieces = PuzzleSolver::PiecesOf(*game->actualPuzzle);
    size_t taps = 0;
    for (auto _ : state) {
        SolverResult plan = PuzzleSolver::Solve(pieces, 20000);
        RandomOrders orders = PuzzleSolver::TryRandomOrders(pieces, 200, 21);
        taps = plan.moves.size();
        benchmark::DoNotOptimize(orders.sendBacks);
    }
    state.SetLabel(name + ", " + std::to_string(pieces.size()) + " pieces, plan of " + std::to_string(taps) +
                   " taps");
}
BENCHMARK(BM_PuzzleProveLargestLevel)->Unit(benchmark::kMillisecond);

}  // namespace
