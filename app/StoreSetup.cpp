#include <cstdlib>
#include <filesystem>

#include "app/Setup.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace pw::app {

namespace {

// --store PATH, else $XDG_DATA_HOME/piecewise/prefs.sqlite (an absolute $XDG_DATA_HOME only),
// else ~/.local/share/piecewise/prefs.sqlite.
std::filesystem::path StorePath(const Options& options, std::string& error) {
    if (!options.store.empty()) return options.store;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "piecewise" / "prefs.sqlite";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        error = "cannot find a place for the store: neither XDG_DATA_HOME nor HOME is set (use --store PATH)";
        return {};
    }
    return std::filesystem::path(home) / ".local" / "share" / "piecewise" / "prefs.sqlite";
}

}  // namespace

std::unique_ptr<engine::store::Store> OpenGameStore(const Options& options, std::string& error) {
    // The playable ad keeps no progress (and a sandboxed ad frame may have no storage at all).
    if (options.playable) return std::make_unique<engine::store::MemoryStore>();
    std::filesystem::path path = StorePath(options, error);
    if (path.empty()) return nullptr;
    std::error_code ec;
    if (path.has_parent_path() && !std::filesystem::is_directory(path.parent_path())) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            error = "cannot create the store's folder '" + path.parent_path().string() + "': " + ec.message();
            return nullptr;
        }
    }
    return engine::store::SqliteStore::Open(path.string(), error);
}

}  // namespace pw::app
