// Sub-commands of the executable ("piecewise prefs list", "piecewise levels check"...). Each file
// in app/ that adds one registers it with a static PW_COMMAND object. Also the reading of a
// sub-command's words and its usage errors, shared by the commands.
#pragma once
#include <functional>
#include <optional>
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

struct CommandUsage {
    const char* name;  // the command's name, as in "piecewise NAME: ..."
    const char* text;  // the usage text
    // Prints "piecewise NAME: ERROR" and the usage text to stderr; returns 2.
    int Error(const std::string& error) const;
};

// Hands out the word after an option as its value; null when none is left.
using OptionValue = std::function<const char*()>;
// Takes one option (other than --help and a lone --); returns an empty text to go on, or the usage error.
using OptionReader = std::function<std::string(const std::string& option, const OptionValue& value)>;

// Reads argv[1..] in order: words that do not begin with "--", and every word after a lone "--", go
// to `positional`; "--help" prints the usage text to stdout; any other option goes to `option`.
// Returns the exit status when the words end the command (0 after --help, 2 after a usage error),
// nothing when it goes on.
std::optional<int> ReadCommandWords(int argc, char** argv, const CommandUsage& usage,
                                    std::vector<std::string>& positional, const OptionReader& option);

}  // namespace pw::app
