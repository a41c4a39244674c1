/*
 * Gates and counts haptic pulses: one that passes the switch raises a process-wide counter and
 * leaves a trace record.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Trace.h"

namespace pw::engine::platform {

std::string Haptics::TypeName(HapticType type) {
    const std::string* name = core::DescOf<HapticType>().EnumName(static_cast<int64_t>(type));
    // A value without a registered name comes out as its number in text.
    return name ? *name : std::to_string(static_cast<int>(type));
}

void Haptics::Play(HapticType type) {
    if (!active_ || type == HapticType::None) return;
    ++played_;
    core::Trace::Record("haptic", core::TraceFields{{"type", TypeName(type)}});
}

void Haptics::SetHapticsActive(bool active) {
    active_ = active;
}

}  // namespace pw::engine::platform
