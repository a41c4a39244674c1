/*
 * Clears leftover input state, makes sure the engine has an input service and, if a script file is
 * named, gives that service the script; an unloadable script fails the start.
 */
#include "app/Setup.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptPlayer.h"

namespace pw::app {

bool SetupInput(engine::core::Engine& engine, const Options& options, std::string& error) {
    using namespace pw::engine::input;
    Input::Reset();
    auto& service = engine.GetOrAddService<InputService>();
    if (options.script.empty()) return true;
    std::unique_ptr<ScriptPlayer> script = ScriptPlayer::LoadFile(options.script, error);
    if (!script) return false;
    service.SetScript(std::move(script));
    return true;
}

}  // namespace pw::app
