// Registers the engine core's own component types (Transform, Camera) with the type registry.
#pragma once

namespace pw::engine::core {
void RegisterCoreTypes();
}
