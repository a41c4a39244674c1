// The game data asset "GameData", read from the assets root as the game scene reads it.
#include "engine/json/Templates.h"
#include "game/GameData.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pw::fuzz::SetUpGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pw::fuzz::WriteScratchFile("GameData.json", data, size);
    GameData gameData;
    pw::engine::json::LoadDataAsset("GameData", gameData);
    return 0;
}
