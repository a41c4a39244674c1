// Registers the widget kit's component and record types (with their fields) so templates can
// place each widget with its settings. The currency HUD, the no-thanks button and the UI particle
// effect are registered with the game UI's types.
#pragma once

namespace Tandrel::UI::Widgets {

void RegisterWidgetTypes();

}  // namespace Tandrel::UI::Widgets
