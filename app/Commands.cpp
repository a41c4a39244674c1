/*
 * Keeps the list of sub-commands and reads their words. Static registrars fill the list before
 * main, and lookups then hand out pointers into it; ReadCommandWords leaves option meanings to a
 * callback from the command.
 */
#include "app/Commands.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace pw::app {

namespace {
// A function-local static is built on first use, so registrars in other source files can run in
// any order.
std::vector<std::unique_ptr<Command>>& commands() {
    static std::vector<std::unique_ptr<Command>> list;
    return list;
}
}  // namespace

// Each command has its own allocation, so pointers from FindCommand stay valid when the vector
// grows.
void RegisterCommand(Command command) { commands().push_back(std::make_unique<Command>(std::move(command))); }

const Command* FindCommand(const std::string& name) {
    for (auto& c : commands())
        if (c->name == name) return c.get();
    return nullptr;
}

std::vector<const Command*> AllCommands() {
    std::vector<const Command*> out;
    for (auto& c : commands()) out.push_back(c.get());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

int CommandUsage::Error(const std::string& error) const {
    std::fprintf(stderr, "piecewise %s: %s\n%s", name, error.c_str(), text);
    return 2;
}

std::optional<int> ReadCommandWords(int argc, char** argv, const CommandUsage& usage,
                                    std::vector<std::string>& positional, const OptionReader& option) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (optionsEnded || a.rfind("--", 0) != 0) {
            positional.push_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if (a == "--help") {
            std::fputs(usage.text, stdout);
            return 0;
        } else {
            // Taking a value advances i, so the loop does not read that word again.
            std::string error =
                option(a, [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; });
            if (!error.empty()) return usage.Error(error);
        }
    }
    return std::nullopt;
}

}  // namespace pw::app
