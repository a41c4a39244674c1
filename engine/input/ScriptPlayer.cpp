/*
 * Reads a text script of timed steps and plays it into Input, so scripted presses take the same
 * path as other fed events. Parse checks the script up front and sorts the steps by time; Tick
 * fires those that are due, and Fire turns each into pointer or key events or a call to a
 * registered hook. The hooks sit in static maps shared between players and are looked up when a
 * step fires, so they may be registered after parsing. Tap and key steps feed the press at once
 * and the release on the following Tick.
 */
#include "engine/input/ScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Trace.h"

namespace pw::engine::input {

namespace {

std::map<std::string, ScriptPlayer::TargetResolver>& Resolvers() {
    static std::map<std::string, ScriptPlayer::TargetResolver> r;
    return r;
}

std::map<std::string, ScriptPlayer::CommandHandler>& Handlers() {
    static std::map<std::string, ScriptPlayer::CommandHandler> h;
    return h;
}

std::vector<std::string> Split(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A finite number written in full ("1.5", "-3", "2e1"); nothing may follow it.
bool Number(const std::string& w, double& out) {
    // strtod converts nothing in an empty word and leaves end at the terminator, so the test below
    // would pass it as 0.
    if (w.empty()) return false;
    char* end = nullptr;
    out = std::strtod(w.c_str(), &end);
    // isfinite rejects "inf" and "nan", which strtod reads, and overflows such as "1e999".
    return end && *end == '\0' && std::isfinite(out);
}

bool Int(const std::string& w, int& out) {
    double d = 0;
    // Takes whole numbers from 0 to 1000 in whatever form Number reads, so "2e1" is 20 while "2.5"
    // fails; the range check also keeps the cast below in bounds.
    if (!Number(w, d) || d != std::floor(d) || d < 0 || d > 1000) return false;
    out = static_cast<int>(d);
    return true;
}

// Parses one step; returns "" when fine, else the reason.
std::string ParseStep(const std::vector<std::string>& w, const std::string& line, ScriptPlayer::Step& s) {
    using Verb = ScriptPlayer::Step::Verb;
    if (w.size() < 3 || w[0] != "at") return "expected 'at SECONDS VERB ...', got '" + line + "'";
    if (!Number(w[1], s.at) || s.at < 0) return "bad time '" + w[1] + "' (seconds, not negative)";
    const std::string& verb = w[2];
    static const std::map<std::string, PointerAction> pointer{{"down", PointerAction::Down},
                                                              {"move", PointerAction::Move},
                                                              {"up", PointerAction::Up},
                                                              {"cancel", PointerAction::Cancel}};
    if (auto p = pointer.find(verb); p != pointer.end()) {
        s.verb = Verb::Pointer;
        s.action = p->second;
        size_t i = 3;
        // The finger is optional. In "at 1.5 down finger 2 100 200" i moves from 3 to 5, and the 7
        // words match i + 2; a trailing extra word makes the step fail.
        if (w.size() > i && w[i] == "finger") {
            if (w.size() <= i + 1 || !Int(w[i + 1], s.finger)) return "'finger' needs a finger number";
            i += 2;
        }
        double x = 0, y = 0;
        if (w.size() != i + 2 || !Number(w[i], x) || !Number(w[i + 1], y))
            return "'" + verb + "' needs a pixel position X Y";
        s.position = {static_cast<float>(x), static_cast<float>(y)};
        return "";
    }
    if (verb == "tap" || verb == "click") {
        const char* kind = verb == "tap" ? "piece" : "ui";
        if (w.size() < 5 || w[3] != kind) return "expected '" + verb + " " + kind + " NAME'";
        s.verb = Verb::Tap;
        s.kind = kind;
        // The name is the rest of the line, spaces and all.
        size_t pos = line.find(w[3], line.find(verb) + verb.size()) + w[3].size();
        s.name = Trim(line.substr(pos));
        return "";
    }
    if (verb == "key") {
        if (w.size() != 4) return "expected 'key NAME'";
        auto k = KeyFromName(w[3]);
        if (!k) return "unknown key '" + w[3] + "'";
        s.verb = Verb::Key;
        s.key = *k;
        s.name = w[3];
        return "";
    }
    if (verb == "debug") {
        if (w.size() != 4 || (w[3] != "show" && w[3] != "hide"))
            return "expected 'debug show' or 'debug hide'";
        s.verb = Verb::Command;
        s.kind = "debug";
        s.args = {w[3]};
        return "";
    }
    if (verb == "viewable") {
        if (w.size() != 4 || (w[3] != "on" && w[3] != "off"))
            return "expected 'viewable on' or 'viewable off'";
        s.verb = Verb::Command;
        s.kind = "viewable";
        s.args = {w[3]};
        return "";
    }
    return "unknown step '" + verb + "' (down, move, up, cancel, tap piece, click ui, key, debug, viewable)";
}

}  // namespace

std::unique_ptr<ScriptPlayer> ScriptPlayer::Parse(const std::string& text, const std::string& source,
                                                  std::string& error) {
    auto player = std::make_unique<ScriptPlayer>();
    std::istringstream in(text);
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        // A '#' starts a comment anywhere in the line, so a tap or click name cannot contain one.
        std::string line = Trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        Step s;
        s.line = number;
        s.text = line;
        std::string why = ParseStep(Split(line), line, s);
        if (!why.empty()) {
            error = source + ":" + std::to_string(number) + ": " + why;
            return nullptr;
        }
        player->steps_.push_back(std::move(s));
    }
    // Stable, so steps with the same time keep their file order, such as a move and an up both at
    // 2.0.
    std::stable_sort(player->steps_.begin(), player->steps_.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
    return player;
}

std::unique_ptr<ScriptPlayer> ScriptPlayer::LoadFile(const std::string& path, std::string& error) {
    std::string why;
    auto text = core::ReadRegularFile(path, kMaxScriptBytes, why);
    if (!text) {
        error = path + ": cannot read the script file: " + why;
        return nullptr;
    }
    return Parse(*text, path, error);
}

// Replaces the resolver for the kind; an empty function removes it, after which taps of that kind
// only log an error.
void ScriptPlayer::SetTargetResolver(const std::string& kind, TargetResolver resolver) {
    if (resolver)
        Resolvers()[kind] = std::move(resolver);
    else
        Resolvers().erase(kind);
}

void ScriptPlayer::SetCommandHandler(const std::string& verb, CommandHandler handler) {
    if (handler)
        Handlers()[verb] = std::move(handler);
    else
        Handlers().erase(verb);
}

void ScriptPlayer::ClearHooks() {
    Resolvers().clear();
    Handlers().clear();
}

void ScriptPlayer::Tick(double now) {
    // Takes over the presses made by the previous Tick. Steps fired below add to releases_ again,
    // and those entries wait for the next Tick.
    std::vector<Release> releases = std::move(releases_);
    releases_.clear();
    // Releases go first, so a tap due in this Tick queues its Down after the Up of the tap before
    // it. The other way round, that Down would act as a move of a finger still down.
    for (const Release& r : releases) {
        if (r.key)
            Input::FeedKey(r.k, false);
        else
            Input::FeedPointer(0, PointerAction::Up, r.position);
    }
    // A small tolerance: times accumulate in steps of 1/60 s.
    while (next_ < steps_.size() && steps_[next_].at <= now + 1e-6) Fire(steps_[next_++]);
}

void ScriptPlayer::Fire(const Step& s) {
    core::Trace::Record("script", core::TraceFields{{"line", s.line}, {"step", s.text}});
    auto where = [&] { return "Script line " + std::to_string(s.line) + ": "; };
    switch (s.verb) {
        case Step::Verb::Pointer:
            Input::FeedPointer(s.finger, s.action, s.position);
            break;
        case Step::Verb::Tap: {
            auto r = Resolvers().find(s.kind);
            if (r == Resolvers().end()) {
                core::Log::Error(where() + "nothing resolves " + s.kind + " names, so '" + s.name +
                                 "' was not tapped.");
                break;
            }
            // Asked when the step fires, not at parsing, so the resolver can answer for the
            // current screen. Without a position the step is logged and skipped, and the script
            // goes on.
            std::optional<math::Vector2> at = r->second(s.name);
            if (!at) {
                core::Log::Error(where() + "no " + s.kind + " named '" + s.name + "' is on screen.");
                break;
            }
            Input::FeedPointer(0, PointerAction::Down, *at);
            // The release uses the press position, even if the target has moved by then.
            releases_.push_back(Release{false, Key::None, *at});
            break;
        }
        case Step::Verb::Key:
            Input::FeedKey(s.key, true);
            releases_.push_back(Release{true, s.key, {}});
            break;
        case Step::Verb::Command: {
            auto h = Handlers().find(s.kind);
            if (h == Handlers().end()) {
                core::Log::Error(where() + "nothing handles '" + s.kind + "' steps.");
                break;
            }
            // Runs at once, while the events fed in the other cases take effect at the next
            // Input::Update.
            h->second(s.args);
            break;
        }
    }
}

}  // namespace pw::engine::input
