// Registers the game UI's component types (panels, transitions, balloon, UI manager, input module)
// and the widget kit's currency HUD, no-thanks button and UI particle effect.
#pragma once

void RegisterGameUITypes();
