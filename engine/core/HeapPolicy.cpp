/*
 * Turns off the C heap's fast bins, once per process, where malloc.h offers M_MXFAST; elsewhere it
 * does nothing.
 */
#include "engine/core/HeapPolicy.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace pw::engine::core {

void ApplyHeapPolicy() {
    static bool applied = false;
    if (applied) return;
    applied = true;
#if defined(M_MXFAST)
    mallopt(M_MXFAST, 0);  // no fast bins
#endif
}

}  // namespace pw::engine::core
