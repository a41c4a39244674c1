/*
 * Enters the settings struct and the three playable components in the type registry under their
 * own class names.
 */
#include "playable/PlayableTypes.h"

#include "engine/core/Types.h"
#include "playable/PlayableController.h"

void RegisterPlayableTypes() {
    using pw::engine::core::TypeRegistry;
    TypeRegistry::Register<PlayableSettings>("PlayableSettings");
    TypeRegistry::Register<PlayableController>("PlayableController");
    TypeRegistry::Register<PlayableEndCard>("PlayableEndCard");
    TypeRegistry::Register<PlayableTutorial>("PlayableTutorial");
}
