// Sub-commands of the executable ("piecewise prefs list", "piecewise levels check"...). Each file
// in app/ that adds one registers it with a static PW_COMMAND object.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace pw::app {

struct Command {
    std::string name;
    std::string summary;  // one line for the usage text
    // argv[0] is the command's name; returns the exit status (2 for usage errors).
    std::function<int(int argc, char** argv)> run;
};

void RegisterCommand(Command command);
const Command* FindCommand(const std::string& name);
std::vector<const Command*> AllCommands();

struct CommandRegistrar {
    explicit CommandRegistrar(Command c) { RegisterCommand(std::move(c)); }
};

}  // namespace pw::app
