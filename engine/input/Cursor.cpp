/*
 * Changes the static visibility flag, dropping repeated values so that the trace records real
 * changes only.
 */
#include "engine/input/Cursor.h"

#include "engine/core/Trace.h"

namespace pw::engine::input {

void Cursor::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    core::Trace::Record("cursor", core::TraceFields{{"visible", visible}});
}

}  // namespace pw::engine::input
