// The pieces of a run that each subsystem sets up, called by RunGame in this order:
// the store, the input (and script player), the scene, then the frame loop.
#pragma once
#include <memory>
#include <string>

#include "app/Options.h"

namespace pw::engine::core {
class Engine;
}
namespace pw::engine::store {
class Store;
}

namespace pw::app {

// Opens the game's persistent store (StoreSetup.cpp); null (with the reason in `error`) on failure.
// A damaged store file is never written over: with `keepDamagedAside` it is renamed with the date
// ("prefs.sqlite.damaged-20260101-120000"), an error line says so, and a fresh store is opened;
// without, opening fails and `error` names the damage. Given `asideLine`, that error line is put
// there for the caller to log instead (the log belongs to the main thread).
std::unique_ptr<engine::store::Store> OpenGameStore(const Options& options, std::string& error,
                                                    bool keepDamagedAside, std::string* asideLine = nullptr);
// Installs input and the script player (InputSetup.cpp); false (reason in `error`) on a bad script.
bool SetupInput(engine::core::Engine& engine, const Options& options, std::string& error);
// Runs frames until the run ends (PlatformSetup.cpp): headless at a fixed step, or in a window.
// Returns the exit status; 2 when the window or offscreen surface cannot be opened.
int RunFrames(engine::core::Engine& engine, const Options& options);

}  // namespace pw::app
