// `piecewise levels check [--assets DIR] [--no-play]`: checks every level of the catalogue (and any
// template file no entry names), one line per level, and exits 1 when any of them fails.
#include <cstdio>
#include <string>

#include "app/Commands.h"
#include "app/Game.h"
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "puzzle/LevelCheck.h"

namespace pw::app {

void RegisterAllTypes();

namespace {

const char* kUsage =
    "usage: piecewise levels check [--assets DIR] [--no-play]\n"
    "  Builds every level template of the catalogue, checks its references, pieces, colliders,\n"
    "  layers, outline materials, order groups and ending, proves a tap order exists and plays the\n"
    "  level through headless. Prints one line per level; exits 1 when any level fails.\n"
    "  --no-play  skip the play-through\n";

int Run(int argc, char** argv) {
    std::string assets;
    bool play = true;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "check" && !check) {
            check = true;
        } else if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (a == "--no-play") {
            play = false;
        } else {
            std::fprintf(stderr, "piecewise levels: unexpected '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (!check) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    engine::core::Application::SetHeadless(true);
    engine::core::Assets::SetRoot(assets.empty() ? DefaultAssetsDir() : assets);
    RegisterAllTypes();
    std::string error;
    auto results = LevelCheck::CheckAll(play, error);
    if (!error.empty()) {
        std::printf("FAIL  catalogue: %s\n", error.c_str());
        return 1;
    }
    int failed = 0;
    for (const LevelCheckResult& r : results) {
        std::printf("%s\n", r.Line().c_str());
        failed += r.ok ? 0 : 1;
    }
    std::printf("%zu levels checked, %d failed\n", results.size(), failed);
    return failed == 0 ? 0 : 1;
}

CommandRegistrar registrar(Command{"levels", "check every level template (levels check)", Run});

}  // namespace

}  // namespace pw::app
