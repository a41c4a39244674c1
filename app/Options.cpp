/*
 * Turns the command line into an Options value, or into one error message that the caller prints
 * as a usage error. ParseOptions walks the arguments once, pulling in the next one for options
 * that take a value, and checks numbers, sizes, platform names and addresses on the spot. The
 * first bad item ends the parse. File paths are only stored; nothing is opened here.
 */
#include "app/Options.h"

#include <cmath>
#include <cstring>

#include "playable/PlayableSettings.h"

namespace pw::app {

// from_chars also reads "inf" and "nan", hence the isfinite test. `out` is written only on
// success, so a caller's default survives bad input.
bool ParseSeconds(const std::string& text, double& out) {
    double v = 0;
    if (!ParseNumber(text, v) || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}

// The defaults quoted here are plain text, so a changed default in Options (seed 1, 1080x1920,
// android) must be changed here as well.
std::string UsageText() {
    return "usage: piecewise [options]\n"
           "       piecewise COMMAND [args] (commands: see below; each takes --help)\n"
           "\n"
           "options:\n"
           "  --help                 show this text\n"
           "  --headless             run without a window, at a fixed step of 1/60 s\n"
           "  --frames N             stop after N frames\n"
           "  --seed N               seed of the run's random numbers (default 1)\n"
           "  --assets DIR           assets folder (default: the built-in one)\n"
           "  --store PATH           store file (default $XDG_DATA_HOME/piecewise/prefs.sqlite)\n"
           "  --trace FILE.jsonl     write the run's trace, one JSON record a line\n"
           "  --script FILE          scripted input: 'at 1.5 down 540 960', 'at 2 tap piece NAME', ...\n"
           "  --autoplay             a player stand-in plays the game\n"
           "  --levels N             with --autoplay: stop after N finished levels\n"
           "  --remote-config FILE   remote values as a JSON object\n"
           "  --screenshot PATH      save a PNG of the frame at --at SECONDS and exit\n"
           "  --at SECONDS           game time of the screenshot\n"
           "  --platform android|ios act as this platform (default android)\n"
           "  --size WxH             window or offscreen size in pixels (default 1080x1920)\n"
           "  --skip-loading-wait    end the loading screen as soon as it may (tests)\n"
           "  --debug                debug keys and overlays\n"
           "  --playable             the playable ad: the chosen levels, the tutorial hand, the end card;\n"
           "                         no ads, analytics or network, no progress kept\n"
           "  --playable-levels IDS  its levels, e.g. 2,3 (default: the first two of the level order)\n"
           "  --playable-seconds N   its play time before the end card (default 40)\n"
           "  --store-url URL        the address its PlayButton opens (http or https)\n";
}

// Expects `error` to be empty on entry, since several branches below fill it only when it is still
// empty.
std::optional<Options> ParseOptions(int argc, char** argv, int first, std::string& error) {
    // Options not given keep their member defaults. No switch here sets startOnGameplay or
    // gameMusic.
    Options o;
    for (int i = first; i < argc; ++i) {
        std::string a = argv[i];
        // Captures `i` by reference, so taking a value also moves the loop past it. The next
        // argument is taken whatever it looks like: `--levels -1` reaches the range check and is
        // reported as a bad number, not as an unknown option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--skip-loading-wait") o.skipLoadingWait = true;
        else if (a == "--debug") o.debug = true;
        else if (a == "--playable") o.playable = true;
        else if (a == "--playable-levels") {
            if (!value(v)) return std::nullopt;
            std::string why;
            if (!PlayableSettings::ParseLevelIds(v, o.playableLevels, why)) { error = "--playable-levels: " + why; return std::nullopt; }
        } else if (a == "--playable-seconds") {
            // When the value is missing, value() has already set the message, and the empty test
            // keeps it. ParseSeconds accepts 0, so the extra test is what refuses it.
            if (!value(v) || !ParseSeconds(v, o.playableSeconds) || o.playableSeconds <= 0) { if (error.empty()) error = "--playable-seconds needs seconds above 0, not '" + v + "'"; return std::nullopt; }
        } else if (a == "--store-url") {
            if (!value(o.storeUrl)) return std::nullopt;
            if (!PlayableSettings::IsStoreUrl(o.storeUrl)) { error = "--store-url needs an http or https address, not '" + o.storeUrl + "'"; return std::nullopt; }
        }
        else if (a == "--levels") {
            if (!value(v) || !ParseNumber(v, o.levels) || o.levels < 0) { if (error.empty()) error = "--levels needs a whole number >= 0, not '" + v + "'"; return std::nullopt; }
        } else if (a == "--frames") {
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0) { if (error.empty()) error = "--frames needs a whole number >= 0, not '" + v + "'"; return std::nullopt; }
        } else if (a == "--seed") {
            // No sign test is needed: `seed` is unsigned, and from_chars then takes no minus sign,
            // so "-1" fails to parse.
            if (!value(v) || !ParseNumber(v, o.seed)) { if (error.empty()) error = "--seed needs a whole number >= 0, not '" + v + "'"; return std::nullopt; }
        } else if (a == "--at") {
            if (!value(v) || !ParseSeconds(v, o.screenshotAt)) {
                if (error.empty()) error = "--at needs seconds >= 0, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            size_t x = v.find('x');
            // Each half must be a whole number by itself: "1080x1920" splits at index 4 into 1080
            // and 1920, while "1080x1920x2" fails because "1920x2" is not all digits. The halves
            // go straight into `o`, which is dropped on failure.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) || !ParseNumber(v.substr(x + 1), o.height) ||
                o.width < 16 || o.height < 16 || o.width > 8192 || o.height > 8192) {
                error = "--size needs WIDTHxHEIGHT (16..8192), not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--platform") {
            if (!value(v)) return std::nullopt;
            // RunGame treats anything but "ios" as Android, so this test is what keeps a typo such
            // as "IOS" from running as the wrong platform.
            if (v != "android" && v != "ios") { error = "--platform is android or ios, not '" + v + "'"; return std::nullopt; }
            o.platform = v;
        } else if (a == "--script") { if (!value(o.script)) return std::nullopt; }
        else if (a == "--trace") { if (!value(o.trace)) return std::nullopt; }
        else if (a == "--store") { if (!value(o.store)) return std::nullopt; }
        else if (a == "--assets") { if (!value(o.assets)) return std::nullopt; }
        else if (a == "--remote-config") { if (!value(o.remoteConfig)) return std::nullopt; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return std::nullopt; }
        else if (a.size() > 1 && a[0] == '-') { error = "unknown option " + a; return std::nullopt; }
        else o.positional.push_back(a);
    }
    // Bare words, and a lone "-", are left in `positional` for the caller; main turns them into an
    // error.
    return o;
}

}  // namespace pw::app
