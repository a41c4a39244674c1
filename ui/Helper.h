// Small static helpers of the game.
#pragma once

namespace Tandrel {

class Helper {
public:
    // True when a UI ray cast at the current pointer position, through the current event system,
    // hits at least one UI element.
    static bool IsPointerOverUIObject();
};

}  // namespace Tandrel
