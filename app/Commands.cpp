#include "app/Commands.h"

#include <algorithm>
#include <memory>

namespace pw::app {

namespace {
std::vector<std::unique_ptr<Command>>& commands() {
    static std::vector<std::unique_ptr<Command>> list;
    return list;
}
}  // namespace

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

}  // namespace pw::app
