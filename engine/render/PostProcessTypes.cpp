/*
 * Ties the names "PostProcessVolume" and "PostProcessLayer" to their component classes in the type
 * registry with one call.
 */
#include "engine/render/PostProcessTypes.h"

#include "engine/core/Types.h"
#include "engine/render/PostProcessVolume.h"

namespace pw::engine::render {

void RegisterPostProcessTypes() {
    core::TypeRegistry::Register<PostProcessVolume>("PostProcessVolume");
    core::TypeRegistry::Register<PostProcessLayer>("PostProcessLayer");
}

}  // namespace pw::engine::render
