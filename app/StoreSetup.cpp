/*
 * Opens the store that keeps the player's progress: it picks the path, makes the folder, opens the
 * SQLite file and, when that file is damaged and the caller allows it, moves it aside and opens a
 * new one. The helpers report failure by an empty path with the reason in `error`, which
 * OpenGameStore turns into a null store.
 */
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/Setup.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace pw::app {

namespace {

// --store PATH, else $XDG_DATA_HOME/piecewise/prefs.sqlite (an absolute $XDG_DATA_HOME only),
// else ~/.local/share/piecewise/prefs.sqlite.
std::filesystem::path StorePath(const Options& options, std::string& error) {
    if (!options.store.empty()) return options.store;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An unset, empty or relative XDG_DATA_HOME falls through to HOME, so a value such as "data"
    // does not make the store depend on the working directory.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "piecewise" / "prefs.sqlite";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        error = "cannot find a place for the store: neither XDG_DATA_HOME nor HOME is set (use --store PATH)";
        return {};
    }
    return std::filesystem::path(home) / ".local" / "share" / "piecewise" / "prefs.sqlite";
}

// Renames the store file and its journal files to "<name>.damaged-<UTC date>-<time>"; the new name of
// the store file, empty (with the reason in `error`) when it could not be moved.
std::filesystem::path KeepAside(const std::filesystem::path& path, std::string& error) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The stamp takes 24 characters (9 for ".damaged-", 8 for the date, 1 dash, 6 for the time)
    // and a terminator, which fits in 32.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, ".damaged-%Y%m%d-%H%M%S", &utc);
    std::filesystem::path aside = path.string() + stamp;
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        error = "cannot move the damaged store '" + path.string() + "' aside: " + ec.message();
        return {};
    }
    // SQLite looks for these files by the store's name, so left behind they would sit beside the
    // fresh store. Only the rename of the main file decides the result.
    for (const char* journal : {"-wal", "-shm"}) {
        std::filesystem::path from = path.string() + journal;
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, aside.string() + journal, ec);
    }
    return aside;
}

}  // namespace

std::unique_ptr<engine::store::Store> OpenGameStore(const Options& options, std::string& error,
                                                    bool keepDamagedAside, std::string* asideLine) {
    // The playable ad keeps no progress (and a sandboxed ad frame may have no storage at all).
    if (options.playable) return std::make_unique<engine::store::MemoryStore>();
    std::filesystem::path path = StorePath(options, error);
    if (path.empty()) return nullptr;
    std::error_code ec;
    // A bare file name such as "s.sqlite" has no parent path and needs no folder.
    if (path.has_parent_path() && !std::filesystem::is_directory(path.parent_path())) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            error = "cannot create the store's folder '" + path.parent_path().string() + "': " + ec.message();
            return nullptr;
        }
    }
    bool damaged = false;
    auto store = engine::store::SqliteStore::Open(path.string(), error, &damaged);
    // Only damage with keepDamagedAside set goes on from here. Any other failure returns null with
    // the reason from Open still in `error`.
    if (store || !damaged || !keepDamagedAside) return store;
    // Copied because KeepAside writes its own reason into the same string.
    const std::string why = error;
    std::filesystem::path aside = KeepAside(path, error);
    if (aside.empty()) return nullptr;
    const std::string line = "The store cannot be read (" + why + "); it is kept aside as '" +
                             aside.string() + "' and the game starts from a fresh store.";
    if (asideLine)
        *asideLine = line;
    else
        engine::core::Log::Error(line);
    // Damage is not asked about this time, so the move aside is tried at most once. The returned
    // pointer tells success, as `error` may still hold the first attempt's text.
    return engine::store::SqliteStore::Open(path.string(), error);
}

}  // namespace pw::app
