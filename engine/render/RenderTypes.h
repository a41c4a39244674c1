// Registers the renderer's component and data types (mesh filter and renderer, light, virtual
// cameras and brain, spline follower, animator, trail renderer, particle system, material refs).
#pragma once

namespace pw::engine::render {

void RegisterRenderTypes();

}  // namespace pw::engine::render
