// How a level's object sits on phone and tablet screens, seen through its gameplay camera: the
// smallest margin in screen pixels between any piece and the HUD-safe area (inside the screen and
// below the HUD row of level badge, coin counter and settings gear), over the exploded pose turned
// to every spin angle, and for the assembled object shown before the level starts, also above the
// "Tap to start" line. Negative when a piece leaves the area.
#pragma once
#include <string>
#include <vector>

#include "puzzle/PuzzleModel.h"

namespace MiniGame::TestMiniGame {
class ExplodedPuzzleMiniGame;
}

struct LevelFramingResult {
    float margin = 0;   // pixels, of the screen named in `where`
    std::string piece;  // the piece nearest to (or furthest out of) the safe area
    std::string where;  // screen size and pose, for messages
};

class LevelFraming {
public:
    // Screens checked: 9:16, 9:20 and 9:21 phones and a 3:4 tablet.
    static const std::vector<std::pair<int, int>>& Screens();
    // The HUD row's height and the top of the "Tap to start" line, in pixels of a screen this wide
    // (the canvas scales with the screen's width).
    static float HudHeight(int screenWidth);
    static float InstructionTop(int screenWidth);

    static LevelFramingResult Measure(const MiniGame::TestMiniGame::ExplodedPuzzleMiniGame& game,
                                      const std::vector<SolverPiece>& pieces);
};
