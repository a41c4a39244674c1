// The special-level data asset "SpecialLevelData", read from the assets root and matched against the
// shipped catalogue as the level controller does.
#include "engine/json/Templates.h"
#include "game/MiniGamesInfo.h"
#include "game/SpecialLevelData.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
MiniGamesInfo catalogue;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pw::fuzz::SetUpGame();
    pw::fuzz::UseShippedAssets();
    if (auto shipped = MiniGamesInfo::Load()) catalogue = *shipped;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pw::fuzz::WriteScratchFile("SpecialLevelData.json", data, size);
    SpecialLevelData specials;
    pw::engine::json::LoadDataAsset("SpecialLevelData", specials);
    specials.OnAfterDeserialize();
    specials.CreateLevelDict(catalogue.miniGameInfos);
    SpecialLevelInfo info;
    for (const MiniGameInfo& m : catalogue.miniGameInfos) specials.TryGetSpecialLevelInfo(m.levelId, info);
    return 0;
}
