// The haptics stand-in: plays a pulse of a kind and can be switched off as a whole. Each pulse played
// is recorded to the trace as kind "haptic" with {"type": kind name}; a pulse while switched off, or of
// kind None, plays nothing.
#pragma once
#include <string>

#include "engine/core/Types.h"

namespace pw::engine::platform {

enum class HapticType {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9
};

class Haptics {
public:
    static void Play(HapticType type);          // one pulse (traced) when haptics are on
    static void SetHapticsActive(bool active);  // switches every pulse on or off
    static bool HapticsActive() { return active_; }
    static int PlayedCount() { return played_; }  // pulses played since start, for tools and tests
    static std::string TypeName(HapticType type);

private:
    static inline bool active_ = true;
    static inline int played_ = 0;
};

}  // namespace pw::engine::platform

PW_ENUM_NAMES(pw::engine::platform::HapticType, {"Selection", 0}, {"Success", 1}, {"Warning", 2},
              {"Failure", 3}, {"LightImpact", 4}, {"MediumImpact", 5}, {"HeavyImpact", 6}, {"RigidImpact", 7},
              {"SoftImpact", 8}, {"None", 9})
