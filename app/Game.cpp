/*
 * Brings the game up, runs it and takes it down again, all within RunGame. Process-wide settings,
 * the trace, the assets root and the random seed come first; then the store opens on a second
 * thread while types register on this one. The engine lives in an inner block and so is destroyed
 * before the store it uses. The value returned becomes the exit status of the process.
 */
#include "app/Game.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/Setup.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/store/Store.h"

namespace pw::app {

using namespace pw::engine::core;

// Uses a folder beside the executable only if it holds MiniGamesInfo.json, so an unrelated
// `assets` folder there is passed over for the built-in path.
std::string DefaultAssetsDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto beside = exe.parent_path() / "assets";
        if (std::filesystem::exists(beside / "MiniGamesInfo.json")) return beside.string();
    }
    return PW_ASSETS_DIR;
}

namespace {

// A variable set to an empty string counts as no display.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

int RunGame(const Options& options) {
    if (!options.headless && !HasDisplay()) {
        std::fprintf(stderr,
                     "piecewise: no display found (DISPLAY is not set). Run with --headless to play "
                     "without a window, or start a display server.\n");
        return 2;
    }
    Application::SetHeadless(options.headless);
    Application::SetDebugBuild(options.debug);
    Application::SetPlatform(options.platform == "ios" ? Platform::IOS : Platform::Android);
    Application::ResetQuit();
    engine::audio::AudioDevice::OpenInBackground();  // sound is ready by the first frame
    if (!options.trace.empty() && !Trace::Open(options.trace)) return 1;
    Assets::SetRoot(options.assets.empty() ? DefaultAssetsDir() : options.assets);
    if (!std::filesystem::is_directory(Assets::Root()))
        Log::Error("The assets folder '" + Assets::Root().string() + "' does not exist.");
    Random::Seed(options.seed);
    // The store opens (mostly waiting for the disk) while the types register; the thread logs
    // nothing, its error line is logged here.
    std::string error, asideLine;
    std::unique_ptr<engine::store::Store> store;
    // The thread writes `store`, `error` and `asideLine` by reference, so nothing here may read
    // them before the join.
    std::thread storeOpener([&] { store = OpenGameStore(options, error, true, &asideLine); });
    RegisterAllTypes();
    storeOpener.join();
    if (!asideLine.empty()) Log::Error(asideLine);

    int status = 0;
    {
        Engine engine;
        if (!store) {
            std::fprintf(stderr, "piecewise: %s\n", error.c_str());
            Trace::Close();
            return 1;
        }
        // Only a raw pointer is shared; each exit below clears it before `store` is freed.
        engine::store::Store::SetCurrent(store.get());
        if (!SetupInput(engine, options, error)) {
            std::fprintf(stderr, "piecewise: %s\n", error.c_str());
            engine::store::Store::SetCurrent(nullptr);
            Trace::Close();
            return 2;
        }
        Log::Info("Piecewise " + Application::version() + " starting (" +
                  (options.headless ? "headless" : "window") + ", seed " + std::to_string(options.seed) +
                  ")");
        AssembleScene(engine, options);
        status = RunFrames(engine, options);
        // Objects hear of the quit before they are destroyed, and are destroyed while the store is
        // still current, so teardown can still reach it.
        engine.scene().NotifyQuit();
        Log::Info("Piecewise stopped after " + std::to_string(Time::frameCount()) + " frames");
        engine.scene().DestroyAll();
        engine::store::Store::SetCurrent(nullptr);
    }
    Trace::Close();
    return status;
}

}  // namespace pw::app
