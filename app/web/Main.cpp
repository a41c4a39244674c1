// The game in the browser: the page (web/index.html) turns its query into the command line's
// options and starts main, which sets the run up as RunGame does natively, then hands the frame to
// requestAnimationFrame. Each animation frame is one Engine::Step at the real time passed (up to
// 0.1 s), drawn to the canvas; nothing blocks. The run and its engine live as long as the page.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/Options.h"
#include "app/Setup.h"
#include "app/web/PageApi.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/platform/web/Browser.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Renderer.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/web/LocalStorageStore.h"

namespace pw::app {

using namespace pw::engine::core;
namespace render = pw::engine::render;

namespace {

constexpr double kFirstStep = 1.0 / 60.0;
constexpr double kLongestStep = 0.1;  // a stall (a hidden tab, a slow frame) does not jump the game

struct WebRun {
    Options options;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<engine::store::Store> store;
    std::unique_ptr<engine::platform::Browser> browser;
    render::Renderer* renderer = nullptr;
    render::DemoScene demo;
    double lastMs = -1;
    bool stopped = false;
};

std::unique_ptr<WebRun>& Run() {
    static std::unique_ptr<WebRun> run;
    return run;
}

void Stop(WebRun& run) {
    run.stopped = true;
    run.engine->scene().NotifyQuit();
    Log::Info("Piecewise stopped after " + std::to_string(Time::frameCount()) + " frames");
    page::Stopped(Application::ExitCode());
}

EM_BOOL Frame(double nowMs, void*) {
    WebRun& run = *Run();
    if (run.stopped) return EM_FALSE;
    if (Application::QuitRequested()) {
        Stop(run);
        return EM_FALSE;
    }
    double dt = run.lastMs < 0 ? kFirstStep : (nowMs - run.lastMs) / 1000.0;
    run.lastMs = nowMs;
    if (dt > kLongestStep) dt = kLongestStep;
    if (dt < 0) dt = 0;
    run.browser->UpdateSize();
    run.demo.Sync(run.engine->scene());
    run.engine->Step(dt);
    run.renderer->Present(run.browser->framebufferWidth(), run.browser->framebufferHeight());
    page::FrameDrawn(*run.browser);
    return EM_TRUE;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "piecewise: %s\n", why.c_str());
    page::Failed(why);
    return 1;
}

int Start(int argc, char** argv) {
    std::string error;
    auto options = ParseOptions(argc, argv, 1, error);
    if (!options) return Fail(error);
    auto run = std::make_unique<WebRun>();
    run->options = *options;
    Application::SetHeadless(false);
    Application::SetDebugBuild(options->debug);
    Application::SetPlatform(options->platform == "ios" ? Platform::IOS : Platform::Android);
    Application::ResetQuit();
    if (page::WantsTrace()) page::ForwardTrace();
    Assets::SetRoot(options->assets.empty() ? PW_ASSETS_DIR : options->assets);
    Random::Seed(options->seed);
    RegisterAllTypes();

    run->engine = std::make_unique<Engine>();
    // The playable ad keeps nothing (and a sandboxed ad frame may have no localStorage at all).
    if (options->playable)
        run->store = std::make_unique<engine::store::MemoryStore>();
    else
        run->store = engine::store::LocalStorageStore::Open(error);
    if (!run->store) return Fail(error);
    engine::store::Store::SetCurrent(run->store.get());
    if (!SetupInput(*run->engine, *options, error)) return Fail(error);
    run->browser = engine::platform::Browser::Open("#canvas", &run->engine->scene(), error);
    if (!run->browser) return Fail(error);
    Log::Info("Piecewise " + Application::version() + " starting (browser, " + run->browser->glRenderer() +
              ", seed " + std::to_string(options->seed) + ")");
    // The sound output opens now, held back by the browser until the player's first touch starts it.
    engine::audio::AudioDevice::Get();
    AssembleScene(*run->engine, *options);
    run->renderer = &run->engine->GetOrAddService<render::Renderer>();
    // Software WebGL draws without multisampling, as software GL does natively.
    run->renderer->SetMsaaSamples(run->browser->softwareGl() ? 0 : 4);
    if (!run->renderer->InitGl(error)) return Fail("the renderer failed to start: " + error);
    run->renderer->SetAutoRender(true);
    run->renderer->SetCheckErrors(options->debug);
    Run() = std::move(run);
    emscripten_request_animation_frame_loop(Frame, nullptr);
    return 0;
}

}  // namespace

}  // namespace pw::app

int main(int argc, char** argv) {
    return pw::app::Start(argc, argv);
}
