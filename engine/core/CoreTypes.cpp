/*
 * Registers Transform and Camera by name and passes the transform's registration to MarkTransform,
 * which singles it out.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"

namespace pw::engine::core {

void RegisterCoreTypes() {
    TypeRegistry::MarkTransform(TypeRegistry::Register<Transform>("Transform"));
    TypeRegistry::Register<Camera>("Camera");
}

}  // namespace pw::engine::core
