// The piece a solving order taps next in the current exploded-puzzle level, with a screen point where
// a tap lands on it: where a tutorial hand points and what page tools tap. The plan is kept while the
// pieces follow it and made again when they stand somewhere else. No hint before a level is built,
// while a piece is flying, once the puzzle is solved, or when no point of the piece is in sight.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "puzzle/PuzzleSolver.h"

class PuzzleHint {
public:
    struct Hint {
        std::string name;                 // the piece's object name
        pw::engine::math::Vector2 point;  // screen pixels, origin bottom-left
    };

    std::optional<Hint> Next();

private:
    std::vector<std::string> _names;  // the pieces the plan was made for
    std::vector<bool> _mounted;       // their mount state when it was made
    std::optional<SolverMove> _move;  // its first move
};
