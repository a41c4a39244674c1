// piecewise: the game, and its sub-commands (prefs, cipher, save, levels...).
#include <cstdio>
#include <string>

#include "app/Commands.h"
#include "app/Game.h"
#include "app/Options.h"

using namespace pw::app;

namespace {

// Takes the stream because asked-for help goes to stdout and usage after an error to stderr.
void PrintUsage(std::FILE* out) {
    std::fputs(UsageText().c_str(), out);
    auto commands = AllCommands();
    if (!commands.empty()) {
        std::fputs("\ncommands:\n", out);
        for (const Command* c : commands) std::fprintf(out, "  %-22s %s\n", c->name.c_str(), c->summary.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && argv[1][0] != '-') {
        // The command sees its own name as argv[0]: `piecewise levels check` runs it with argc 2.
        if (const Command* c = FindCommand(argv[1])) return c->run(argc - 1, argv + 1);
        std::fprintf(stderr, "piecewise: unknown command '%s'\n", argv[1]);
        PrintUsage(stderr);
        return 2;
    }
    std::string error;
    auto options = ParseOptions(argc, argv, 1, error);
    if (!options) {
        std::fprintf(stderr, "piecewise: %s\n", error.c_str());
        PrintUsage(stderr);
        return 2;
    }
    // Checked after the whole line has parsed, so a bad option next to --help still exits with 2.
    if (options->help) {
        PrintUsage(stdout);
        return 0;
    }
    // Commands count only as the first argument, so `--headless levels` ends here.
    if (!options->positional.empty()) {
        std::fprintf(stderr, "piecewise: unexpected argument '%s'\n", options->positional[0].c_str());
        PrintUsage(stderr);
        return 2;
    }
    return RunGame(*options);
}
