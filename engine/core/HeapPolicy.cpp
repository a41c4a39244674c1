#include "engine/core/HeapPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pw::engine::core {

void ApplyHeapPolicy() {
    static bool applied = false;
    if (applied) return;
    applied = true;
#if defined(__GLIBC__)
    mallopt(M_MXFAST, 0);  // no fast bins
#endif
}

}  // namespace pw::engine::core
