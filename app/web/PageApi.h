// What the page (web/index.html) and the game say to each other. The page's `window.piecewise`
// reads the game through the exported pw_* functions and never changes it: the frame counter, the
// game state's name, the player's progress (level index and currency), the CSS-pixel centre of a
// named UI element, and the next piece a solving order taps. The game tells the page when a frame is drawn, when the run stopped or failed, and (with the
// query's trace=1) each trace record as its JSON line.
#pragma once
#include <string>

namespace pw::engine::platform {
class Browser;
}

namespace pw::app::page {

bool WantsTrace();
// From now on every trace record also goes to the page (its `trace` array and the console).
void ForwardTrace();
void FrameDrawn(const engine::platform::Browser& browser);
void Stopped(int exitCode);
void Failed(const std::string& why);

}  // namespace pw::app::page
