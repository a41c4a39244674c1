/*
 * Keeps typed values by key in an SQLite table, through statements prepared at opening and reused.
 * Open returns a store only after the setup, the integrity check, the preparation and a look at
 * the journal mode have all succeeded. Reads turn the column back into a StoreValue with
 * ColumnValue. The changing methods first ask RefuseWrite, which looks at the error left by the
 * first failed read; nothing here clears it, so such a store stays closed to changes until it is
 * opened anew.
 */
#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/store/SqliteDatabase.h"

namespace pw::engine::store {

namespace {

// The type comes from the stored value, not from the table: a double 2.0 comes back as a double,
// not as an integer. A NULL counts as no value, so its key reads as absent.
std::optional<StoreValue> ColumnValue(sqlite3_stmt* s, int column) {
    switch (sqlite3_column_type(s, column)) {
        case SQLITE_INTEGER:
            return StoreValue{static_cast<int64_t>(sqlite3_column_int64(s, column))};
        case SQLITE_FLOAT:
            return StoreValue{sqlite3_column_double(s, column)};
        case SQLITE_NULL:
            return std::nullopt;
        default:
            // Text (or a blob put there by hand): its bytes as text.
            return StoreValue{sqlite::ColumnText(s, column)};
    }
}

// No file yet, or an empty one with no journal beside it.
bool IsNewFile(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    // The size query fails for a missing file and also for one that cannot be reached. Only a
    // clear "does not exist" counts as new; any error here means not new, which selects the
    // careful setup.
    if (ec) return !std::filesystem::exists(path, ec) && !ec;
    // An empty main file with a "-wal" beside it may have its content still in that journal, so it
    // is not treated as new.
    return size == 0 && !std::filesystem::exists(path + "-wal", ec) && !ec;
}

}  // namespace

using sqlite::Exec;
using sqlite::StatementScope;

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string& error, bool* damaged) {
    if (damaged) *damaged = false;
    // Has to be asked before the setup below, which writes to the file.
    const bool fresh = IsNewFile(path);
    sqlite3* db = sqlite::Open(path, "store", error);
    if (!db) return nullptr;
    // From here the store owns the connection, and each early return closes it through the
    // destructor.
    std::unique_ptr<SqliteStore> store(new SqliteStore(db, path));
    std::string why;
    bool unreadable = false;
    // The column has no declared type, so each value keeps the type it was bound with. A new file
    // holds nothing to lose: its journal mode and table are laid down without waiting for the disk,
    // then synced once by a checkpoint (a crash before it leaves a new file that is refused as damaged
    // and started afresh). Every value is written with a full sync.
    const std::string table =
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
    // For a new file, full sync comes back before the checkpoint, so that the checkpoint itself is
    // synced. The synchronous setting belongs to the connection and must be made at every opening,
    // while WAL mode is kept in the file.
    const std::string setup = fresh ? "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL; " + table +
                                          "; PRAGMA synchronous=FULL; PRAGMA wal_checkpoint(FULL)"
                                    : "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; " + table;
    // The steps run in this order and stop at the first failure: the table must exist before
    // statements naming it can be prepared.
    if (!Exec(db, setup.c_str(), why) || !sqlite::Check(db, why, unreadable) || !store->Prepare(why)) {
        if (damaged) *damaged = unreadable || sqlite::IsDamage(db);
        error = "cannot use the store '" + path + "': " + why;
        return nullptr;
    }
    // Asking for WAL where it is unavailable need not be an error: SQLite answers with the mode in
    // force, and Exec ignores result rows. So the mode is queried again, and anything but "wal" is
    // refused. If the query fails, `journal` stays empty and is refused too.
    sqlite3_stmt* mode = nullptr;
    std::string journal;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr) == SQLITE_OK &&
        sqlite3_step(mode) == SQLITE_ROW)
        journal = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
    sqlite3_finalize(mode);
    if (journal != "wal") {
        error = "cannot use the store '" + path + "': the write-ahead journal is not available here (" +
                journal + ")";
        return nullptr;
    }
    return store;
}

bool SqliteStore::Prepare(std::string& error) {
    // The insert turns into an update when the key exists, so a key has a single row. The
    // persistent flag tells SQLite that these statements will be kept for long.
    return sqlite::PrepareAll(
        db_,
        {
            {&get_, "SELECT value FROM prefs WHERE key = ?1"},
            {&set_,
             "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE "
             "SET value = excluded.value"},
            {&del_, "DELETE FROM prefs WHERE key = ?1"},
            {&delAll_, "DELETE FROM prefs"},
            {&list_, "SELECT key, value FROM prefs ORDER BY key"},
        },
        SQLITE_PREPARE_PERSISTENT, error);
}

SqliteStore::~SqliteStore() {
    sqlite::Close(db_, {get_, set_, del_, delAll_, list_});
}

void SqliteStore::Fail(const std::string& what) const {
    sqlite::LogFailure(db_, "Store", path_, what);
}

void SqliteStore::FailRead(const std::string& what) const {
    // Only the first failure is kept, as the cause quoted by later refusals; every failure is
    // logged.
    if (readError_.empty()) readError_ = what + " failed: " + sqlite3_errmsg(db_);
    Fail(what);
}

bool SqliteStore::RefuseWrite(const std::string& what) const {
    // True means the caller must give up, so callers return false on it before touching their
    // statement.
    if (readError_.empty()) return false;
    core::Log::Error("Store '" + path_ + "': " + what + " refused: the store could not be read (" +
                     readError_ + "), so nothing is written over it.");
    return true;
}

std::optional<StoreValue> SqliteStore::Read(const std::string& key) const {
    StatementScope scope{get_};
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) return ColumnValue(get_, 0);
    // SQLITE_DONE without a row just means the key is absent. Any other result, even a lock that
    // outlasts the wait, counts as a failed read and stops later writes.
    if (rc != SQLITE_DONE) FailRead("reading '" + key + "'");
    return std::nullopt;
}

bool SqliteStore::Write(const std::string& key, const StoreValue& value) {
    if (RefuseWrite("writing '" + key + "'")) return false;
    StatementScope scope{set_};
    sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // The bound type decides what is stored: int64_t 3 becomes an integer, double 3.0 a float.
    // Text comes last because std::get would throw on another alternative.
    if (auto* i = std::get_if<int64_t>(&value))
        sqlite3_bind_int64(set_, 2, *i);
    else if (auto* d = std::get_if<double>(&value))
        sqlite3_bind_double(set_, 2, *d);
    else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text64(set_, 2, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    if (sqlite3_step(set_) != SQLITE_DONE) {
        Fail("writing '" + key + "'");
        return false;
    }
    return true;
}

bool SqliteStore::Remove(const std::string& key) {
    if (RefuseWrite("deleting '" + key + "'")) return false;
    StatementScope scope{del_};
    sqlite3_bind_text(del_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // Deleting an absent key also ends in SQLITE_DONE and so returns true.
    if (sqlite3_step(del_) != SQLITE_DONE) {
        Fail("deleting '" + key + "'");
        return false;
    }
    return true;
}

bool SqliteStore::RemoveAll() {
    if (RefuseWrite("deleting every key")) return false;
    StatementScope scope{delAll_};
    if (sqlite3_step(delAll_) != SQLITE_DONE) {
        Fail("deleting every key");
        return false;
    }
    return true;
}

std::vector<std::pair<std::string, StoreValue>> SqliteStore::List() const {
    std::vector<std::pair<std::string, StoreValue>> out;
    StatementScope scope{list_};
    int rc;
    while ((rc = sqlite3_step(list_)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(list_, 0));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(list_, 0)));
        // Rows whose value is NULL are left out, in line with Read treating them as absent.
        if (auto v = ColumnValue(list_, 1)) out.emplace_back(std::move(key), std::move(*v));
    }
    // The entries read before a failure are still returned; ReadError tells a caller that the list
    // may be incomplete.
    if (rc != SQLITE_DONE) FailRead("listing the keys");
    return out;
}

}  // namespace pw::engine::store
