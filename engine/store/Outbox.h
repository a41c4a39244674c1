// A durable outbox: entries waiting to be sent to an outside service, in a table "outbox" of the
// store's SQLite file (or of a private in-memory database). Each entry is written (full sync) before
// Add returns, so a killed process keeps it; entries leave only through Remove, once the receiver
// has acknowledged them. Ids grow with every entry, so reading by id gives the order of recording.
// All statements use bound parameters. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pw::engine::store {

class Store;

struct OutboxEntry {
    int64_t id = 0;
    std::string channel;  // who recorded it (the service's name)
    std::string payload;  // the entry as text (JSON)
};

class Outbox {
public:
    // Opens (creating the table when missing) the outbox in the SQLite file `path`; ":memory:" gives
    // a private one. Null with the reason in `error` when it cannot be used.
    static std::unique_ptr<Outbox> Open(const std::string& path, std::string& error);
    // The outbox beside `store`: in its database file when it is a SqliteStore, else in memory.
    static std::unique_ptr<Outbox> ForStore(const Store* store, std::string& error);
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    // The new entry's id; 0 (and an error line) when it could not be written.
    int64_t Add(const std::string& channel, const std::string& payload);
    // Up to `limit` entries with ids above `afterId`, oldest first.
    std::vector<OutboxEntry> Oldest(size_t limit, int64_t afterId = 0) const;
    // Removes the entries with these ids; false (and an error line) on failure.
    bool Remove(const std::vector<int64_t>& ids);
    // Removes the oldest entries so that at most `keep` remain; how many were removed.
    int64_t TrimTo(int64_t keep);
    int64_t Count() const;
    const std::string& path() const { return path_; }

private:
    Outbox(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
    bool Prepare(std::string& error);
    void Fail(const std::string& what) const;

    sqlite3* db_ = nullptr;
    std::string path_;
    sqlite3_stmt* add_ = nullptr;
    sqlite3_stmt* oldest_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* count_ = nullptr;
    sqlite3_stmt* trim_ = nullptr;
};

}  // namespace pw::engine::store
