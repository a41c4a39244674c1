#include "game/GeneralSaveData.h"

void GeneralSaveData::Reflect(pw::engine::core::Fields<GeneralSaveData>& f) {
    f.Static("PlayerLinearLevelIndex", &PlayerLinearLevelIndex)
        .Static("GamePoints", &GamePoints)
        .Static("Currency", &Currency);
}

void GeneralSaveData::ResetToDefaults() {
    PlayerLinearLevelIndex = 0;
    GamePoints = 0;
    Currency = 500;
}
