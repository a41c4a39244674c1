/*
 * Works out which piece to tap next and where, or returns nothing when the level has no clear
 * answer yet. Next gathers the pieces and their mount flags, solves only when these differ from
 * the stored ones, and looks up the tap point on each call.
 */
#include "puzzle/PuzzleHint.h"

#include "puzzle/ExplodedPuzzleMiniGame.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzleAutoplayer.h"
#include "puzzle/PuzzlePiece.h"

using Game = MiniGame::TestMiniGame::ExplodedPuzzleMiniGame;

std::optional<PuzzleHint::Hint> PuzzleHint::Next() {
    Game* game = Game::instance.get();
    Puzzle* puzzle = game ? game->actualPuzzle.get() : nullptr;
    if (!puzzle || game->IsPuzzleSolved()) return std::nullopt;
    std::vector<SolverPiece> pieces;
    std::vector<std::string> names;
    std::vector<bool> mounted;
    std::vector<PuzzlePiece*> live;
    for (auto& p : puzzle->puzzlePieces) {
        if (!p) continue;
        if (p->pieceState == PieceState::Moving) return std::nullopt;
        pieces.push_back({p->gameObject().Name(), p->pieceID, p->targetPuzzlePieceID, p->isStable,
                          p->canSnapEvenTargetIsSnapped});
        names.push_back(p->gameObject().Name());
        mounted.push_back(p->pieceState == PieceState::Mounted);
        live.push_back(p.get());
    }
    if (pieces.empty()) return std::nullopt;
    // A position without a solution is stored as well, with _move empty, so repeated calls do not
    // solve it again.
    if (names != _names || mounted != _mounted) {
        SolverResult plan = PuzzleSolver::Solve(pieces, mounted);
        _names = std::move(names);
        _mounted = std::move(mounted);
        _move.reset();
        if (plan.solvable && !plan.moves.empty()) _move = plan.moves.front();
    }
    if (!_move) return std::nullopt;
    // live skips the same null entries as pieces, so the move's index fits both.
    PuzzlePiece* piece = live[static_cast<size_t>(_move->piece)];
    std::optional<pw::engine::math::Vector2> at = PuzzleAutoplayer::TapPoint(*piece);
    if (!at) return std::nullopt;
    return Hint{piece->gameObject().Name(), *at};
}
