#include "app/Setup.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace pw::app {

using namespace pw::engine::core;

int RunFrames(Engine& engine, const Options& options) {
    const double step = 1.0 / 60.0;
    while (!Application::QuitRequested()) {
        if (options.frames > 0 && Time::frameCount() >= options.frames) break;
        engine.Step(step);
    }
    return Application::ExitCode();
}

}  // namespace pw::app
