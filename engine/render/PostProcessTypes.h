// Registers the post-processing components (volume and camera layer) with the type registry.
#pragma once

namespace pw::engine::render {

void RegisterPostProcessTypes();

}  // namespace pw::engine::render
