// Registers InputHandler and its settings with the type registry.
#pragma once

namespace Tandrel::Utility::GenericUtilities {

void RegisterInputHandlerTypes();

}  // namespace Tandrel::Utility::GenericUtilities
