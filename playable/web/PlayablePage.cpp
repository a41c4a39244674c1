// What the playable ad's page calls in the game (web/playable/playable.js).
#include <emscripten/emscripten.h>

#include "playable/PlayableController.h"

extern "C" {

// The ad container says the ad is (1) or is not (0) in view: game time and sound follow.
EMSCRIPTEN_KEEPALIVE void pw_playable_set_viewable(int viewable) {
    if (PlayableController* p = PlayableController::Instance()) p->SetViewable(viewable != 0);
}

}  // extern "C"
