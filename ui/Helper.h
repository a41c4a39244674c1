// Small static helpers of the game.
#pragma once

namespace Tandrel::Helper {

// True when a UI ray cast at the current pointer position, through the current event system,
// hits at least one UI element.
bool IsPointerOverUIObject();

}  // namespace Tandrel::Helper
