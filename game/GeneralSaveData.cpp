/*
 * Binds the static save fields to their stored names and supplies their defaults.
 */
#include "game/GeneralSaveData.h"

#include <limits>

void GeneralSaveData::Reflect(pw::engine::core::Fields<GeneralSaveData>& f) {
    f.Static("PlayerLinearLevelIndex", &PlayerLinearLevelIndex)
        .Static("GamePoints", &GamePoints)
        .Static("Currency", &Currency);
}

void GeneralSaveData::ResetToDefaults() {
    // These repeat the initialisers in the class; change both together so a reset equals a fresh
    // start.
    PlayerLinearLevelIndex = 0;
    GamePoints = 0;
    Currency = 500;
}

int GeneralSaveData::After(int index) {
    return index < std::numeric_limits<int>::max() ? index + 1 : index;
}
