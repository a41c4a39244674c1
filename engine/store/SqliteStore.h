// The store in one SQLite file: a table of typed values (integer, float, text) by key, WAL journal
// and full sync, so every write is on disk when the call returns and a killed process leaves either
// the old or the new value, never part of one. All statements use bound parameters. The file is
// checked when opened; a damaged one is refused (and reported as damaged), and once a read fails
// the store refuses every write, so a file it cannot read is never written over.
#pragma once
#include <memory>
#include <string>

#include "engine/store/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pw::engine::store {

class SqliteStore : public Store {
public:
    // Opens (creating when missing) the database at `path`; null with the reason in `error` when
    // the file cannot be opened or is not a store, with `damaged` set when the file is there but
    // unreadable (corrupt, or not a database). The folder must exist.
    static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string& error,
                                             bool* damaged = nullptr);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    const std::string& path() const { return path_; }
    // Every entry, ordered by key.
    std::vector<std::pair<std::string, StoreValue>> List() const override;
    std::string ReadError() const override { return readError_; }

protected:
    std::optional<StoreValue> Read(const std::string& key) const override;
    bool Write(const std::string& key, const StoreValue& value) override;
    bool Remove(const std::string& key) override;
    bool RemoveAll() override;

private:
    SqliteStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
    bool Prepare(std::string& error);
    void Fail(const std::string& what) const;
    void FailRead(const std::string& what) const;
    bool RefuseWrite(const std::string& what) const;

    sqlite3* db_ = nullptr;
    std::string path_;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* delAll_ = nullptr;
    sqlite3_stmt* list_ = nullptr;
    mutable std::string readError_;  // the first failed read; writes are refused from then on
};

}  // namespace pw::engine::store
