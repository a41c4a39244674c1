/*
 * Funnels the key toggle, the script command and direct calls into SetVisible, while the most
 * recently created panel holds the static pointer and the "debug" command.
 */
#include "game/DebugPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptPlayer.h"
#include "engine/render/DebugOverlay.h"

using namespace pw::engine::core;
using pw::engine::input::Input;
using pw::engine::input::Key;

void DebugPanel::OnCreate() {
    if (instance_ && instance_ != this)
        Log::Warning("A second debug panel was created; the newest one answers.");
    instance_ = this;
    // The handler captures nothing and reads instance_ when the command runs, so it reaches
    // whichever panel is current at that moment.
    pw::engine::input::ScriptPlayer::SetCommandHandler("debug", [](const std::vector<std::string>& args) {
        DebugPanel* panel = instance_;
        std::string what = args.empty() ? "" : args[0];
        if (!panel)
            Log::Error("debug " + what + ": there is no debug panel in the scene.");
        else if (what == "show")
            panel->Show();
        else if (what == "hide")
            panel->Hide();
        else
            Log::Error("debug: expected \"show\" or \"hide\", got \"" + what + "\".");
    });
}

void DebugPanel::OnDestroy() {
    // A replaced panel that is destroyed late must not clear the pointer or remove the command its
    // successor now owns.
    if (instance_ != this) return;
    instance_ = nullptr;
    pw::engine::input::ScriptPlayer::SetCommandHandler("debug", nullptr);
}

void DebugPanel::Update() {
    if (Input::GetKeyDown(Key::Backquote) || Input::GetKeyDown(Key::F1)) SetVisible(!visible_);
}

void DebugPanel::SetVisible(bool visible) {
    // Repeated requests stop here, so a second "debug show" neither traces nor raises the event
    // again.
    if (visible == visible_) return;
    visible_ = visible;
    // The panel's face is the renderer's debug overlay (frame rate, frame time, draw calls).
    pw::engine::render::DebugOverlay::SetShown(visible);
    Trace::Record("panel", TraceFields{{"name", "DebugPanel"}, {"event", visible ? "shown" : "hidden"}});
    OnVisibilityChanged.Raise(visible);
}
