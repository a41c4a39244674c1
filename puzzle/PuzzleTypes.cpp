/*
 * Hands each puzzle type to the engine's TypeRegistry with a string name, then gives the script
 * player a way to turn a piece name into a screen point.
 */
#include "puzzle/PuzzleTypes.h"

#include "engine/core/Types.h"
#include "engine/input/ScriptPlayer.h"
#include "puzzle/AnimatedLevelEndPuzzle.h"
#include "puzzle/BurgerLevelEndAnimation.h"
#include "puzzle/CameraController.h"
#include "puzzle/CarLevelEnd.h"
#include "puzzle/ExplodedPuzzleMiniGame.h"
#include "puzzle/ExplodedPuzzleUI.h"
#include "puzzle/LevelEndEnvironment.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzleAutoplayer.h"
#include "puzzle/PuzzlePiece.h"
#include "puzzle/RenderSettingsChanger.h"

using pw::engine::core::TypeRegistry;

void RegisterPuzzleTypes() {
    TypeRegistry::Register<PieceState>("PieceState");
    TypeRegistry::Register<PuzzlePiece>("PuzzlePiece");
    TypeRegistry::Register<PuzzlePieceList>("PuzzlePieceList");
    TypeRegistry::Register<PuzzlePieceOrder>("PuzzlePieceOrder");
    TypeRegistry::Register<Puzzle>("Puzzle");
    // The one name that spells out its enclosing scopes, joined with dots where C++ writes a
    // double colon. The others are registered under the bare type name.
    TypeRegistry::Register<MiniGame::TestMiniGame::ExplodedPuzzleMiniGame>(
        "MiniGame.TestMiniGame.ExplodedPuzzleMiniGame");
    TypeRegistry::Register<ExplodedPuzzleUI>("ExplodedPuzzleUI");
    TypeRegistry::Register<CarLevelEnd>("CarLevelEnd");
    TypeRegistry::Register<AnimatedLevelEndPuzzle>("AnimatedLevelEndPuzzle");
    TypeRegistry::Register<BurgerLevelEndAnimation>("BurgerLevelEndAnimation");
    TypeRegistry::Register<LevelEndEnvironment>("LevelEndEnvironment");
    TypeRegistry::Register<CameraController>("CameraController");
    TypeRegistry::Register<RenderSettingsChanger>("RenderSettingsChanger");
    TypeRegistry::Register<PuzzleAutoplayer>("PuzzleAutoplayer");
    // The lambda captures nothing, so it holds no pointer that could go stale. The piece is looked
    // up by name on each call, not bound here.
    pw::engine::input::ScriptPlayer::SetTargetResolver(
        "piece", [](const std::string& name) { return PuzzleAutoplayer::ScreenPointOfPiece(name); });
}
