// Registers the exploded-puzzle types (pieces, puzzles, the mini-game and its UI, the level endings,
// the render-settings changer) and the script player's "piece" target ("at 2 tap piece NAME").
#pragma once

void RegisterPuzzleTypes();
