// What the SQLite-backed parts of the store share: opening a database file, running a statement
// text, preparing a set of statements, resetting a statement after use, reading a column's bytes
// as text and the error line of a failed step. Only the store sources include this.
#pragma once
#include <initializer_list>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace pw::engine::store::sqlite {

// Opens (creating when missing) the database at `path` for use by one thread, waiting up to 5 s for
// a lock held by another process. Null with "cannot open the <what> '<path>': <reason>" in `error`.
sqlite3* Open(const std::string& path, const char* what, std::string& error);

// Runs `sql`; false with SQLite's reason in `error`.
bool Exec(sqlite3* db, const char* sql, std::string& error);

// Reads every page of the file (a quick integrity check); false with the first problem in `error`,
// and `damaged` set when the problem is the file's content rather than access to it.
bool Check(sqlite3* db, std::string& error, bool& damaged);
// Whether the last failure of `db` was a damaged file (corrupt, or not a database).
bool IsDamage(sqlite3* db);

struct StatementText {
    sqlite3_stmt** slot;
    const char* sql;
};
// Prepares each statement into its slot with the given SQLITE_PREPARE_* flags; false with SQLite's
// reason in `error` at the first that fails.
bool PrepareAll(sqlite3* db, std::initializer_list<StatementText> statements, unsigned flags,
                std::string& error);

// Finalizes the statements (null ones are skipped), then closes `db`.
void Close(sqlite3* db, std::initializer_list<sqlite3_stmt*> statements);

// Resets a statement and clears its bindings when the scope ends, so a failed step never leaves it busy.
struct StatementScope {
    sqlite3_stmt* s;
    ~StatementScope();
};

// The column's bytes as text (empty for NULL).
std::string ColumnText(sqlite3_stmt* s, int column);

// Logs "<owner> '<path>': <what> failed: <SQLite's last error>".
void LogFailure(sqlite3* db, const char* owner, const std::string& path, const std::string& what);

}  // namespace pw::engine::store::sqlite
