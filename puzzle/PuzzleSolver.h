// The tap-order solver of an exploded puzzle, on the pieces' authored rules alone (no scene):
// a piece mounts onto a target that is not itself mounted (or onto a mounted one when it may snap),
// dismounts under the same rule, and the puzzle is solved by the mount after which every piece has
// all the pieces that target it mounted on it. Finds such a tap order, or says why there is none.
#pragma once
#include <optional>
#include <string>
#include <vector>

struct SolverPiece {
    std::string name;
    int pieceID = 0;
    int targetPuzzlePieceID = 0;
    bool isStable = false;
    bool canSnapEvenTargetIsSnapped = false;
};

struct SolverMove {
    int piece = 0;      // index into the pieces
    bool mount = true;  // false: a dismount
};

struct SolverResult {
    bool solvable = false;
    std::vector<SolverMove> moves;    // the tap order, when solvable
    std::vector<std::string> faults;  // why not (or what is wrong even so), one sentence each
    int statesSearched = 0;
};

class PuzzleSolver {
public:
    // Structural faults first (duplicate ids, missing or cyclic targets, stable pieces that block a
    // target), then a search over mount states; gives up after `maxStates` states.
    static SolverResult Solve(const std::vector<SolverPiece>& pieces, int maxStates = 200000);
    // From a position where the pieces flagged in `mounted` already sit on their targets.
    static SolverResult Solve(const std::vector<SolverPiece>& pieces, const std::vector<bool>& mounted,
                              int maxStates = 200000);

    // Index of the piece each piece mounts on (the last piece with that id), or -1 when none has it.
    static std::vector<int> TargetIndices(const std::vector<SolverPiece>& pieces);
};
