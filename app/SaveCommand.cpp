// piecewise save show: loads every save class from the store as the game does at start and prints
// each one's save text as the writer would write it now, with the load's error line when there is
// one. It changes nothing in the store.
#include <cstdio>
#include <string>

#include "app/Commands.h"
#include "app/Game.h"
#include "app/Options.h"
#include "app/Setup.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "utility/SaveManager.h"
#include "utility/SaveSystemSerializer.h"

namespace pw::app {

namespace {

using Tandrel::Utility::GenericUtilities::SaveManager;
using Tandrel::Utility::GenericUtilities::SaveSystemSerializer;

// Prints what each registered save class holds after being loaded from the store. Run accepts the
// single action "show", makes the opened store the current one and then goes through the class
// list, loading a class and serializing it straight back to text. A failure in one class sets the
// exit code to 1 but does not stop the rest. Console logging is silenced meanwhile, and both it
// and the current store are put back before the final check for read errors.
const CommandUsage kUsage{
    "save",
    "usage: piecewise save show [--store PATH]\n"
    "\n"
    "Loads every save class from the store (default: $XDG_DATA_HOME/piecewise/prefs.sqlite) as the game\n"
    "does at start, and prints for each one 'NAME: TEXT', the save text the game would write now, after\n"
    "'NAME: error: ...' when its stored text cannot be read. Exit 1 when one cannot be read or written.\n"};

int Run(int argc, char** argv) {
    Options options;
    std::string verb;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help") {
            std::fputs(kUsage.text, stdout);
            return 0;
        } else if (a == "--store") {
            if (i + 1 >= argc) return kUsage.Error("--store needs a path");
            options.store = argv[++i];
        } else if (a.rfind("--", 0) == 0) {
            return kUsage.Error("unknown option '" + a + "'");
        } else if (verb.empty()) {
            verb = a;
        } else {
            return kUsage.Error("unexpected argument '" + a + "'");
        }
    }
    // An absent action leaves the verb empty and gets its own hint.
    if (verb != "show") return kUsage.Error(verb.empty() ? "say show" : "unknown action '" + verb + "'");

    engine::core::Assets::SetRoot(DefaultAssetsDir());
    RegisterAllTypes();
    std::string error;
    auto store = OpenGameStore(options, error, false);
    if (!store) {
        std::fprintf(stderr, "piecewise save: %s\n", error.c_str());
        return 1;
    }
    // SaveManager is handed no store, so this has to come before the first LoadClass.
    engine::store::Store::SetCurrent(store.get());
    SaveManager::KeepUnreadableAside = false;
    auto level = engine::core::Log::ConsoleLevel();
    engine::core::Log::SetConsoleLevel(engine::core::LogLevel::None);  // the lines go to stdout below
    int status = 0;
    if (SaveManager::SaveClassList().empty()) std::printf("No save class is registered.\n");
    for (const auto* type : SaveManager::SaveClassList()) {
        auto loaded = SaveManager::LoadClass(*type);
        if (!loaded.ok) {
            std::printf("%s: error: %s\n", type->name.c_str(), loaded.error.c_str());
            status = 1;
        }
        // Runs even after a failed load, so such a class gets two lines: its load error, then the
        // text for its present state.
        auto written = SaveSystemSerializer::SerializeType(*type);
        if (written.ok) {
            std::printf("%s: %s\n", type->name.c_str(), written.text.c_str());
        } else {
            std::printf("%s: error: cannot be written: %s\n", type->name.c_str(), written.error.c_str());
            status = 1;
        }
    }
    engine::core::Log::SetConsoleLevel(level);
    // Cleared while the store object is still alive, so no dangling pointer stays behind when Run
    // returns.
    engine::store::Store::SetCurrent(nullptr);
    // Asked after the loop, once the loads have done their reading. A store that could not be read
    // returns 1 even if every class seemed to load.
    if (std::string why = store->ReadError(); !why.empty()) {
        std::fprintf(stderr, "piecewise save: the store cannot be read: %s\n", why.c_str());
        return 1;
    }
    return status;
}

CommandRegistrar registrar(Command{"save", "show the save classes as the game loads them", Run});

}  // namespace

}  // namespace pw::app
