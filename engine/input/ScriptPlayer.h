// Scripted input for headless runs (`--script FILE`): one step a line, fired when the run's clock
// reaches its time, fed through the normal input path (Input::Feed*).
//
//   at 1.5 down 540 960        finger 0 goes down at pixel (540, 960), origin bottom-left
//   at 1.6 move 600 960        ... moves; `up` releases, `cancel` cancels
//   at 1.7 up finger 1 600 960 another finger: `finger N` after the verb
//   at 2 tap piece NAME        a down, then an up one frame later, at the position a hook gives
//   at 3 click ui NAME         the same, for a UI element
//   at 4 key NAME              a key press, released one frame later (names: see KeyFromName)
//   at 5 debug show|hide       handed to the "debug" command hook
//   at 6 viewable off|on       handed to the "viewable" command hook (the playable ad in view or not)
//   # a comment                '#' starts a comment anywhere; blank lines are allowed
//
// Times are seconds of unscaled run time (equal to game time while the time scale is 1; a script
// keeps running while the game is paused at time scale 0). Every line is checked when the script is
// parsed: a bad one fails the parse with "SOURCE:LINE: reason", before the run starts.
//
// Hooks (process-wide, registered by the subsystems that know the targets):
//   ScriptPlayer::SetTargetResolver("piece", [](const std::string& name) -> std::optional<Vector2> {...});
//   ScriptPlayer::SetTargetResolver("ui", ...);      screen pixels of the named target, or nullopt
//   ScriptPlayer::SetCommandHandler("debug", [](const std::vector<std::string>& args) {...});
//   args of "debug" are {"show"} or {"hide"}, of "viewable" {"on"} or {"off"}. Passing an empty
//   function removes a hook.
// A name that no hook resolves when its step fires is an error line (core::Log::Error) and the run
// goes on. Every fired step is traced as kind "script" with "line" and "step".
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Vector2.h"

namespace pw::engine::input {

class ScriptPlayer {
public:
    using TargetResolver = std::function<std::optional<math::Vector2>(const std::string& name)>;
    using CommandHandler = std::function<void(const std::vector<std::string>& args)>;

    struct Step {
        enum class Verb { Pointer, Tap, Key, Command };
        double at = 0;
        int line = 0;
        std::string text;  // the step as written, without the comment
        Verb verb = Verb::Pointer;
        PointerAction action = PointerAction::Down;
        int finger = 0;
        math::Vector2 position;
        std::string kind;  // Tap: "piece" or "ui"; Command: "debug"
        std::string name;  // Tap: the target; Key: the key's name
        Key key = Key::None;
        std::vector<std::string> args;  // Command
    };

    // Parses a script; on a bad line returns null and sets `error` to "SOURCE:LINE: reason".
    static std::unique_ptr<ScriptPlayer> Parse(const std::string& text, const std::string& source,
                                               std::string& error);
    // Reads and parses a script file; null with "PATH: cannot read the script file: reason" when it is
    // missing, not a regular file (a directory, a pipe...) or larger than kMaxScriptBytes.
    static std::unique_ptr<ScriptPlayer> LoadFile(const std::string& path, std::string& error);
    static constexpr uint64_t kMaxScriptBytes = 16 * 1024 * 1024;

    static void SetTargetResolver(const std::string& kind, TargetResolver resolver);
    static void SetCommandHandler(const std::string& verb, CommandHandler handler);
    static void ClearHooks();

    // Fires every step due at `now` (seconds), and the releases held over from the previous call.
    void Tick(double now);
    bool finished() const { return next_ >= steps_.size() && releases_.empty(); }
    const std::vector<Step>& steps() const { return steps_; }

private:
    struct Release {
        bool key = false;
        Key k = Key::None;
        math::Vector2 position;
    };
    void Fire(const Step& s);

    std::vector<Step> steps_;
    size_t next_ = 0;
    std::vector<Release> releases_;
};

}  // namespace pw::engine::input
