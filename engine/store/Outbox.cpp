/*
 * Queues text entries in an SQLite table, using statements that are prepared once at opening and
 * then reused. Callers append with Add, read batches with Oldest, and delete by id with Remove;
 * TrimTo limits the backlog. Each use of a prepared statement sits in a StatementScope, which
 * resets it for the next. Failures after opening are logged through Fail and show up as 0, false
 * or a shorter list, not as exceptions.
 */
#include "engine/store/Outbox.h"

#include <sqlite3.h>

#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqliteStore.h"

namespace pw::engine::store {

using sqlite::ColumnText;
using sqlite::Exec;
using sqlite::StatementScope;

std::unique_ptr<Outbox> Outbox::Open(const std::string& path, std::string& error) {
    sqlite3* db = sqlite::Open(path, "outbox", error);
    if (!db) return nullptr;
    // The box owns the connection from here on, so the early return below closes it and finalizes
    // whatever was prepared.
    std::unique_ptr<Outbox> box(new Outbox(db, path));
    std::string why;
    bool file = path != ":memory:";
    // The order matters: the table must exist before Prepare, because SQLite compiles statements
    // against the schema. The chain stops at the first failure, so `why` holds that reason.
    // AUTOINCREMENT never reuses the id of a deleted entry, so a reader's `afterId` cannot skip a
    // newer one.
    if ((file && (!Exec(db, "PRAGMA journal_mode=WAL", why) || !Exec(db, "PRAGMA synchronous=FULL", why))) ||
        !Exec(
            db,
            "CREATE TABLE IF NOT EXISTS outbox (id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT NOT NULL, "
            "payload TEXT NOT NULL)",
            why) ||
        !box->Prepare(why)) {
        error = "cannot use the outbox '" + path + "': " + why;
        return nullptr;
    }
    return box;
}

std::unique_ptr<Outbox> Outbox::ForStore(const Store* store, std::string& error) {
    // A null store fails the cast too and gets the in-memory outbox. For a SqliteStore this opens
    // a second connection to the same file.
    if (auto* sqlite = dynamic_cast<const SqliteStore*>(store)) return Open(sqlite->path(), error);
    return Open(":memory:", error);
}

Outbox::~Outbox() {
    sqlite::Close(db_, {add_, oldest_, remove_, count_, trim_});
}

bool Outbox::Prepare(std::string& error) {
    return sqlite::PrepareAll(
        db_,
        {
            {&add_, "INSERT INTO outbox (channel, payload) VALUES (?1, ?2)"},
            {&oldest_, "SELECT id, channel, payload FROM outbox WHERE id > ?1 ORDER BY id LIMIT ?2"},
            {&remove_, "DELETE FROM outbox WHERE id = ?1"},
            {&count_, "SELECT COUNT(*) FROM outbox"},
            {&trim_, "DELETE FROM outbox WHERE id IN (SELECT id FROM outbox ORDER BY id LIMIT ?1)"},
        },
        0, error);
}

void Outbox::Fail(const std::string& what) const {
    sqlite::LogFailure(db_, "Outbox", path_, what);
}

int64_t Outbox::Add(const std::string& channel, const std::string& payload) {
    StatementScope scope{add_};
    sqlite3_bind_text(add_, 1, channel.data(), static_cast<int>(channel.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(add_, 2, payload.data(), static_cast<int>(payload.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(add_) != SQLITE_DONE) {
        Fail("adding an entry");
        return 0;
    }
    return sqlite3_last_insert_rowid(db_);
}

// For ids 3, 4 and 7, a limit of 2 and afterId 3 give 4 and 7; passing the last id returned
// fetches the next batch. If a step fails midway, the entries read so far are still returned.
std::vector<OutboxEntry> Outbox::Oldest(size_t limit, int64_t afterId) const {
    std::vector<OutboxEntry> out;
    StatementScope scope{oldest_};
    sqlite3_bind_int64(oldest_, 1, afterId);
    sqlite3_bind_int64(oldest_, 2, static_cast<sqlite3_int64>(limit));
    int rc;
    while ((rc = sqlite3_step(oldest_)) == SQLITE_ROW)
        out.push_back(
            OutboxEntry{sqlite3_column_int64(oldest_, 0), ColumnText(oldest_, 1), ColumnText(oldest_, 2)});
    if (rc != SQLITE_DONE) Fail("reading entries");
    return out;
}

bool Outbox::Remove(const std::vector<int64_t>& ids) {
    std::string why;
    // Takes the write lock at the start and makes the removal all or nothing. An id that matches
    // no row deletes nothing and is not an error.
    if (!Exec(db_, "BEGIN IMMEDIATE", why)) {
        Fail("starting a removal");
        return false;
    }
    for (int64_t id : ids) {
        StatementScope scope{remove_};
        sqlite3_bind_int64(remove_, 1, id);
        if (sqlite3_step(remove_) != SQLITE_DONE) {
            // Logged before the rollback, because Fail reads the connection's last error and a
            // later call can replace it.
            Fail("removing an entry");
            Exec(db_, "ROLLBACK", why);
            return false;
        }
    }
    if (!Exec(db_, "COMMIT", why)) {
        Fail("committing a removal");
        Exec(db_, "ROLLBACK", why);
        return false;
    }
    return true;
}

int64_t Outbox::TrimTo(int64_t keep) {
    // With 12 entries and keep 10 the excess is 2, so the two lowest ids go. A failed count gives
    // 0, and then nothing is trimmed.
    int64_t excess = Count() - keep;
    if (excess <= 0) return 0;
    StatementScope scope{trim_};
    sqlite3_bind_int64(trim_, 1, excess);
    if (sqlite3_step(trim_) != SQLITE_DONE) {
        Fail("trimming");
        return 0;
    }
    return sqlite3_changes(db_);
}

int64_t Outbox::Count() const {
    StatementScope scope{count_};
    if (sqlite3_step(count_) != SQLITE_ROW) {
        Fail("counting entries");
        return 0;
    }
    return sqlite3_column_int64(count_, 0);
}

}  // namespace pw::engine::store
