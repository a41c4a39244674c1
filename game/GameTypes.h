// Registers the game flow's types (game manager, level controller, mini-game framework, the test
// mini-game, game data, remote configs, the saved progress, the frame-rate test) with the registry.
#pragma once

void RegisterGameTypes();
