// Exploded puzzle: building (instantiating and preparing) the largest shipped level, a frame of it
// with its pieces in flight, and proving it solvable under every rule of play; building and a frame
// of generated levels of 10, 100 and 1000 pieces, to show how the costs grow with the number of pieces.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/LargestLevel.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "game/MiniGamesInfo.h"
#include "puzzle/ExplodedPuzzleMiniGame.h"
#include "puzzle/GeneratedLevel.h"
#include "puzzle/LevelSandbox.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzleSolver.h"

using namespace pw::engine;

namespace {

void Setup() {
    bench::RegisterAllTypes();
    core::Log::SetConsoleLevel(core::LogLevel::Warning);
}

// Between two levels the game runs frames: the one after a level is destroyed lets the scene drop
// what it still held of it (the starts it never ran, the gaps in its update list). Builds back to
// back without it would pile those up and measure a heap no game has.
void DestroyLevel(LevelSandbox& box, BaseMiniGame& level) {
    box.scene().DestroyImmediate(&level.gameObject());
    box.Step();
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
        DestroyLevel(box, *level);
        state.ResumeTiming();
    }
    state.SetLabel(name + ", " + std::to_string(pieces) + " pieces");
}
BENCHMARK(BM_PuzzleBuildLargestLevel)->Unit(benchmark::kMillisecond);

// Every movable piece is sent on a `seconds` flight, alternately to its exploded place and back
// onto its target. Returns how many pieces fly.
int LaunchFlights(MiniGame::TestMiniGame::ExplodedPuzzleMiniGame& game, bool toDefault, float seconds) {
    int flying = 0;
    for (auto& p : game.actualPuzzle->puzzlePieces)
        if (p && p->IsInitialized() && !p->isStable) {
            if (toDefault)
                p->OpenningToDefault(seconds);
            else
                p->ClosingToTarget(seconds);
            ++flying;
        }
    return flying;
}

int InFlight(MiniGame::TestMiniGame::ExplodedPuzzleMiniGame& game) {
    int n = 0;
    for (auto& p : game.actualPuzzle->puzzlePieces)
        if (p && p->_pieceMovementSequence.IsPlaying()) ++n;
    return n;
}

// Frames of a level whose movable pieces are always in flight: flights of 0.5 s out and back are
// relaunched (outside the timing) as they land. Reports the pieces in flight, counted (outside the
// timing too) on each flight's last frame before it lands.
void StepWithPiecesFlying(benchmark::State& state, LevelSandbox& box,
                          MiniGame::TestMiniGame::ExplodedPuzzleMiniGame& game) {
    constexpr int kFlightFrames = 30;
    box.Prepare();
    box.Start();
    // The level's own explosion first: the pieces accept taps once it is over.
    for (int i = 0; i < 600 && !MiniGame::TestMiniGame::ExplodedPuzzleMiniGame::CanClick; ++i) box.Step();
    bool toDefault = true;
    LaunchFlights(game, toDefault, kFlightFrames / 60.0f);
    box.Step(2);
    int frame = 2;
    double flyingSum = 0;
    int flights = 0;
    for (auto _ : state) {
        box.Step();
        if (++frame == kFlightFrames - 1) {
            state.PauseTiming();
            flyingSum += InFlight(game);
            ++flights;
            box.Step();
            toDefault = !toDefault;
            LaunchFlights(game, toDefault, kFlightFrames / 60.0f);
            frame = 0;
            state.ResumeTiming();
        }
    }
    state.counters["pieces_in_flight"] = flights > 0 ? flyingSum / flights : InFlight(game);
}

// A frame of the largest shipped level while its pieces fly (tweens, trails, trigger contacts, the
// pieces' own updates).
void BM_PuzzleExplosionFrameAllPiecesFlying(benchmark::State& state) {
    Setup();
    std::string name;
    const nlohmann::json& tmpl = Largest(name);
    LevelSandbox box;
    auto* game = dynamic_cast<MiniGame::TestMiniGame::ExplodedPuzzleMiniGame*>(box.Build(tmpl, name));
    if (!game) {
        state.SkipWithError("the largest level did not build");
        return;
    }
    StepWithPiecesFlying(state, box, *game);
    state.SetLabel(name + ", " + std::to_string(game->actualPuzzle->puzzlePieces.size()) + " pieces");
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

// Building a generated level of N pieces as the game builds one: its template text parsed,
// instantiated and prepared.
void BM_LevelBuildScaling(benchmark::State& state) {
    Setup();
    const std::string text = GeneratedLevel::Template(static_cast<int>(state.range(0))).dump();
    LevelSandbox box;
    int pieces = 0;
    for (auto _ : state) {
        BaseMiniGame* level = box.BuildText(text, "Generated");
        box.Prepare();
        auto* game = dynamic_cast<MiniGame::TestMiniGame::ExplodedPuzzleMiniGame*>(level);
        pieces = game ? static_cast<int>(game->actualPuzzle->puzzlePieces.size()) : 0;
        state.PauseTiming();
        DestroyLevel(box, *level);
        state.ResumeTiming();
    }
    if (box.buildErrors() > 0) state.SkipWithError("the generated level has errors");
    state.counters["pieces"] = pieces;
    state.counters["template_kb"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(BM_LevelBuildScaling)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A frame of a generated level of N pieces, every movable piece in flight.
void BM_LevelStepScaling(benchmark::State& state) {
    Setup();
    LevelSandbox box;
    auto* game = dynamic_cast<MiniGame::TestMiniGame::ExplodedPuzzleMiniGame*>(
        box.Build(GeneratedLevel::Template(static_cast<int>(state.range(0))), "Generated"));
    if (!game || box.buildErrors() > 0) {
        state.SkipWithError("the generated level did not build cleanly");
        return;
    }
    StepWithPiecesFlying(state, box, *game);
}
BENCHMARK(BM_LevelStepScaling)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
