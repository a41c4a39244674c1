// The tap-order solver of an exploded puzzle under every rule of play (PuzzleModel): a piece mounts
// onto a target that is not itself mounted (or onto a mounted one when it may snap), dismounts under
// the same rule, a flight that touches a piece other than its target is sent back, and the puzzle is
// solved by the mount after which every piece has all the pieces that target it mounted on it.
// Finds such a tap order, or says why there is none.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/PuzzleModel.h"

class Puzzle;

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

// What seeded random tap orders do: each order taps every movable piece once, in a random order.
struct RandomOrders {
    int orders = 0;
    int succeeded = 0;  // every tap mounted (no refusal, no send-back) and the puzzle was solved
    int sendBacks = 0;  // send-backs over all the orders
    double share() const { return orders > 0 ? static_cast<double>(succeeded) / orders : 0.0; }
};

class PuzzleSolver {
public:
    // Structural faults first (duplicate ids, missing or cyclic targets, stable pieces that block a
    // target), then a search over mount states; gives up after `maxStates` states.
    static SolverResult Solve(const std::vector<SolverPiece>& pieces, int maxStates = 200000);
    // From a position where the pieces flagged in `mounted` already sit on their targets.
    static SolverResult Solve(const std::vector<SolverPiece>& pieces, const std::vector<bool>& mounted,
                              int maxStates = 200000);
    // Plays `orders` random tap orders drawn from `seed` on the model.
    static RandomOrders TryRandomOrders(const std::vector<SolverPiece>& pieces, int orders, uint32_t seed);

    // Index of the piece each piece mounts on (the last piece with that id), or -1 when none has it.
    static std::vector<int> TargetIndices(const std::vector<SolverPiece>& pieces);
    // The pieces of an initialised puzzle with their rules and geometry: exploded poses, mounted
    // offsets and trigger shapes in the puzzle's frame.
    static std::vector<SolverPiece> PiecesOf(const Puzzle& puzzle);
};
