// The game's command-line options (DESIGN.md lists them); parsing reports bad input as a usage error.
#pragma once
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pw::app {

struct Options {
    bool help = false;
    bool headless = false;
    bool autoplay = false;
    int levels = 0;               // autoplay: stop after this many levels (0: no limit)
    int64_t frames = 0;           // headless: stop after this many frames (0: no limit)
    std::string script;           // scripted input
    std::string trace;            // JSONL trace
    std::string store;            // SQLite store file (default under $XDG_DATA_HOME)
    std::string assets;           // assets root
    std::string remoteConfig;     // remote values (JSON object)
    uint64_t seed = 1;
    std::string screenshot;       // PNG path
    double screenshotAt = 0;      // game seconds
    std::string platform = "android";
    int width = 1080, height = 1920;
    bool skipLoadingWait = false; // tests: end the loading screen as soon as it may
    bool startOnGameplay = false; // clips: no loading screen, the first level at once
    bool gameMusic = true;        // the game's own music loop (clips bring their own)
    bool debug = false;           // debug keys and overlays
    bool playable = false;        // the playable ad's flow (no progress kept)
    std::vector<int> playableLevels;  // its levels (empty: its settings' or the default)
    double playableSeconds = -1;  // its play time before the end card (negative: its settings')
    std::string storeUrl;         // what its end card opens (empty: its settings')
    std::vector<std::string> positional;
};

// An option's number: the whole text is the number, or false (every command's numbers go through
// these, so "abc" or "3x" is a usage error and never silently 0).
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}
// Seconds: a finite number >= 0.
bool ParseSeconds(const std::string& text, double& out);

// Parses argv[first..]; on a bad option or value returns nullopt and sets `error`.
std::optional<Options> ParseOptions(int argc, char** argv, int first, std::string& error);
std::string UsageText();

}  // namespace pw::app
