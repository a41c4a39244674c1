/*
 * Drives the frame loop, in one of two forms that RunFrames picks after setting the screen size.
 * Headless runs step the engine by a fixed 1/60 s without waiting for the clock, and set up GL
 * only if a screenshot is wanted. Window runs step by measured real time, then present and swap.
 * Both stop on a quit request or the frame limit, or as soon as a due screenshot has been tried,
 * and return the exit status.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Setup.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/DemoScene.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"

namespace pw::app {

using namespace pw::engine::core;
namespace render = pw::engine::render;

namespace {

// Also stands in for the first window frame, which has no earlier frame to measure from.
constexpr double kStep = 1.0 / 60.0;
constexpr double kDemoLead = 1.5;  // headless: seconds of warm-up for the showcase before a screenshot

// Saves what the renderer drew last, so it has to follow the rendering of the wanted frame. The
// reason for a failure goes to stderr; the callers turn false into exit status 1.
bool SaveScreenshot(render::Renderer& renderer, const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!renderer.ReadPixels(rgba, w, h)) {
        std::fprintf(stderr, "piecewise: could not read the frame back for the screenshot\n");
        return false;
    }
    std::string error;
    if (!render::WritePng(path, rgba, w, h, error)) {
        std::fprintf(stderr, "piecewise: %s\n", error.c_str());
        return false;
    }
    Log::Info("Screenshot " + std::to_string(w) + "x" + std::to_string(h) + " saved to " + path + " at " +
              std::to_string(Time::time()) + " s");
    return true;
}

// Logs the frame rate of a window run, leaving out the first second of start-up frames.
void ReportFrameRate(std::vector<double> frameMs, int width, int height) {
    // At most a quarter is dropped, so short runs still give a figure: 100 frames lose 25, 240 or
    // more lose 60.
    size_t skip = std::min<size_t>(60, frameMs.size() / 4);
    frameMs.erase(frameMs.begin(), frameMs.begin() + static_cast<std::ptrdiff_t>(skip));
    // Empty when the run ended before a second frame; going on would divide by zero and index an
    // empty vector.
    if (frameMs.empty()) return;
    double total = 0;
    for (double ms : frameMs) total += ms;
    std::sort(frameMs.begin(), frameMs.end());
    char line[160];
    // The rate is frames over total time: 100 frames in 2000 ms give 50 fps. An even count takes
    // the upper of the two middle frames as the median.
    std::snprintf(line, sizeof line, "Window frames at %dx%d, %.1f fps over %zu frames, median frame %.1f ms",
                  width, height, 1000.0 * static_cast<double>(frameMs.size()) / total, frameMs.size(),
                  frameMs[frameMs.size() / 2]);
    Log::Info(line);
}

// Game time is a sum of steps and may land a hair under the asked second; the small margin keeps
// the shot from slipping one frame later.
bool ShotDue(const Options& o) {
    return !o.screenshot.empty() && Time::timeAsDouble() + 1e-9 >= o.screenshotAt;
}

int RunHeadless(Engine& engine, const Options& options) {
    bool wantShot = !options.screenshot.empty();
    // Declared outside the `if` so the context is still alive when the loop renders.
    std::unique_ptr<render::OffscreenContext> context;
    render::Renderer* renderer = nullptr;
    if (wantShot) {
        std::string error;
        context = render::OffscreenContext::Create(error);
        if (!context) {
            std::fprintf(stderr, "piecewise: cannot render a headless screenshot: %s\n", error.c_str());
            return 2;
        }
        renderer = &engine.GetOrAddService<render::Renderer>();
        if (!renderer->InitGl(error)) {
            std::fprintf(stderr, "piecewise: the offscreen renderer failed to start: %s\n", error.c_str());
            return 2;
        }
        renderer->SetCheckErrors(true);
    } else {
        engine.GetOrAddService<render::Renderer>();  // hidden followers and the overlay key, no GL
    }
    render::DemoScene demo;
    while (!Application::QuitRequested()) {
        if (options.frames > 0 && Time::frameCount() >= options.frames) break;
        // With --at 5 this starts at 3.5 s; with --at 1, from the first frame.
        if (wantShot && Time::timeAsDouble() + kDemoLead >= options.screenshotAt) demo.Sync(engine.scene());
        engine.Step(kStep);
        if (wantShot && ShotDue(options)) {
            // Synced again because Step has moved the scene on since the last sync.
            demo.Sync(engine.scene());
            renderer->RenderFrame();
            bool ok = SaveScreenshot(*renderer, options.screenshot);
            // GL errors are logged but leave the exit status to the save.
            if (renderer->glErrorCount() > 0)
                Log::Error("GL errors were reported while rendering the screenshot.");
            return ok ? 0 : 1;
        }
    }
    return Application::ExitCode();
}

int RunWindow(Engine& engine, const Options& options) {
    std::string error;
    // The frame is the window's own framebuffer, drawn unscaled; a screenshot keeps the asked size.
    auto window = engine::platform::Window::Open("Piecewise", options.width, options.height, &engine.scene(),
                                                 error, options.screenshot.empty());
    if (!window) {
        std::fprintf(stderr,
                     "piecewise: %s. Run with --headless to play without a window, or check the display.\n",
                     error.c_str());
        return 2;
    }
    // A stand-in player's touches drive the pointer; the real cursor must not override them.
    if (options.autoplay || !options.script.empty()) window->SetPointerInput(false);
    auto& renderer = engine.GetOrAddService<render::Renderer>();
    if (!renderer.InitGl(error)) {
        std::fprintf(stderr, "piecewise: the renderer failed to start: %s. Try --headless.\n", error.c_str());
        return 2;
    }
    renderer.SetAutoRender(true);
    renderer.SetCheckErrors(options.debug || Application::isDebugBuild());
    render::DemoScene demo;
    auto last = std::chrono::steady_clock::now();
    bool first = true;
    std::vector<double> frameMs;  // real time per frame, for the closing report
    // Zero differs from any real size, so the first pass hands the size to the renderer.
    int shownWidth = 0, shownHeight = 0;
    while (!Application::QuitRequested()) {
        if (options.frames > 0 && Time::frameCount() >= options.frames) break;
        window->PollEvents();
        if (window->ShouldClose()) Application::Quit(0);
        // Leaves before stepping, so a closed window gets no further frame.
        if (Application::QuitRequested()) break;
        // Frames of the window's size go straight into it (a screenshot reads them back from there).
        if (window->framebufferWidth() != shownWidth || window->framebufferHeight() != shownHeight) {
            shownWidth = window->framebufferWidth();
            shownHeight = window->framebufferHeight();
            renderer.SetWindowFramebuffer(shownWidth, shownHeight);
        }
        auto now = std::chrono::steady_clock::now();
        double dt = first ? kStep : std::chrono::duration<double>(now - last).count();
        // Stored before the cap below, so the report includes stalls at their real length.
        if (!first) frameMs.push_back(dt * 1000.0);
        first = false;
        last = now;
        if (dt > 0.1) dt = 0.1;  // a stall (dragging the window) does not jump the game
        demo.Sync(engine.scene());
        engine.Step(dt);
        // Returns before Present, so the captured frame is not presented and no frame rate is
        // logged.
        if (ShotDue(options)) return SaveScreenshot(renderer, options.screenshot) ? 0 : 1;
        renderer.Present(window->framebufferWidth(), window->framebufferHeight());
        window->SwapBuffers();
    }
    ReportFrameRate(frameMs, window->framebufferWidth(), window->framebufferHeight());
    return Application::ExitCode();
}

}  // namespace

int RunFrames(Engine& engine, const Options& options) {
    // Sets the asked size for both loops and passes the current dpi back unchanged.
    Screen::Set(options.width, options.height, Screen::dpi());
    return options.headless ? RunHeadless(engine, options) : RunWindow(engine, options);
}

}  // namespace pw::app
