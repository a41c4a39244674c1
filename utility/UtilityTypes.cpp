/*
 * Enters SaveManager in the engine's type registry, under its dotted name, when
 * RegisterUtilityTypes is called.
 */
#include "utility/UtilityTypes.h"

#include "engine/core/Types.h"
#include "utility/SaveManager.h"

namespace Tandrel::Utility::GenericUtilities {

void RegisterUtilityTypes() {
    pw::engine::core::TypeRegistry::Register<SaveManager>("Tandrel.Utility.GenericUtilities.SaveManager");
}

}  // namespace Tandrel::Utility::GenericUtilities
