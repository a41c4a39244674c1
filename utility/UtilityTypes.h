// Registers the generic utilities' types (the save manager and the other utility components) with
// the type registry, under their dotted full names.
#pragma once

namespace Tandrel::Utility::GenericUtilities {
void RegisterUtilityTypes();
}
