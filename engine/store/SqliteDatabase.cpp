/*
 * Wraps the SQLite C calls that the outbox and the store have in common. An owner opens a
 * connection, runs its setup text, prepares its statements into its own slots, guards each use
 * with a StatementScope and ends with Close. Error texts come from the connection's last error, so
 * they have to be fetched before another call on it.
 */
#include "engine/store/SqliteDatabase.h"

#include <sqlite3.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace pw::engine::store::sqlite {

sqlite3* Open(const std::string& path, const char* what, std::string& error) {
    // SQLite would take a directory, a pipe or a device as it comes: refuse anything but a file.
    if (std::string kind = core::NotARegularFile(path); !kind.empty()) {
        error = std::string("cannot open the ") + what + " '" + path + "': " + kind;
        return nullptr;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails. Its message must be read
        // before the close, and the close is still needed to free it; closing null does nothing.
        error = std::string("cannot open the ") + what + " '" + path +
                "': " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    return db;
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    // The message is allocated by SQLite, so it is copied and then released with sqlite3_free,
    // which accepts null.
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

bool Check(sqlite3* db, std::string& error, bool& damaged) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &s, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        damaged = IsDamage(db);
        return false;
    }
    int rc = sqlite3_step(s);
    std::string answer = rc == SQLITE_ROW ? ColumnText(s, 0) : sqlite3_errmsg(db);
    damaged = rc == SQLITE_ROW || IsDamage(db);
    sqlite3_finalize(s);
    if (rc == SQLITE_ROW && answer == "ok") return true;
    std::replace(answer.begin(), answer.end(), '\n', ' ');
    error = (damaged ? "the file is damaged: " : "the file cannot be checked: ") + answer;
    return false;
}

bool IsDamage(sqlite3* db) {
    int rc = sqlite3_errcode(db);
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

bool PrepareAll(sqlite3* db, std::initializer_list<StatementText> statements, unsigned flags,
                std::string& error) {
    for (const StatementText& st : statements) {
        // After a failure, earlier slots stay filled; the owner must still pass them to Close.
        if (sqlite3_prepare_v3(db, st.sql, -1, flags, st.slot, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db);
            return false;
        }
    }
    return true;
}

void Close(sqlite3* db, std::initializer_list<sqlite3_stmt*> statements) {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (sqlite3_stmt* s : statements) sqlite3_finalize(s);
    sqlite3_close(db);
}

StatementScope::~StatementScope() {
    // A reset keeps the bound values, so they are cleared separately.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, column));
    // The length is asked after the bytes, so it matches the form fetched. Using it keeps embedded
    // zero bytes; for NULL it is 0.
    int n = sqlite3_column_bytes(s, column);
    return std::string(bytes ? bytes : "", static_cast<size_t>(n));
}

void LogFailure(sqlite3* db, const char* owner, const std::string& path, const std::string& what) {
    core::Log::Error(std::string(owner) + " '" + path + "': " + what + " failed: " + sqlite3_errmsg(db));
}

}  // namespace pw::engine::store::sqlite
