// The player's saved progress: a save class whose static members the save manager stores and loads
// as a whole under the key "GeneralSaveData".
#pragma once
#include "engine/core/Types.h"

class GeneralSaveData {
public:
    static inline int PlayerLinearLevelIndex = 0;  // levels completed or skipped
    static inline int GamePoints = 0;              // running total of the points levels gain or lose
    static inline int Currency = 500;              // the stored currency balance

    static void Reflect(pw::engine::core::Fields<GeneralSaveData>& f);
    static void ResetToDefaults();
    // `index` + 1, staying at the largest int there: the index and the level number never wrap.
    static int After(int index);
};
