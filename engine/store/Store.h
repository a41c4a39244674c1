// The persistent key-value store: typed values (integer, float, text) by key. Every write is traced
// (kind "store"). Back-ends: SqliteStore natively, MemoryStore for tests (localStorage on the web).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pw::engine::store {

using StoreValue = std::variant<int64_t, double, std::string>;

class Store {
public:
    virtual ~Store() = default;

    // The store the game uses (set by the app); null until one is set.
    static Store* Current() { return current_; }
    static void SetCurrent(Store* s) { current_ = s; }

    std::optional<StoreValue> Get(const std::string& key) const { return Read(key); }
    int64_t GetInt(const std::string& key, int64_t fallback = 0) const;
    double GetFloat(const std::string& key, double fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    bool HasKey(const std::string& key) const { return Read(key).has_value(); }

    // Each write is durable when the call returns; false (and an error line) when it failed.
    bool SetInt(const std::string& key, int64_t v) { return Set(key, StoreValue{v}); }
    bool SetFloat(const std::string& key, double v) { return Set(key, StoreValue{v}); }
    bool SetString(const std::string& key, const std::string& v) { return Set(key, StoreValue{v}); }
    bool Set(const std::string& key, const StoreValue& value);
    bool DeleteKey(const std::string& key);
    bool DeleteAll();
    // Flushes anything buffered; a no-op for back-ends whose writes are already durable.
    virtual bool Save() { return true; }
    virtual std::vector<std::pair<std::string, StoreValue>> List() const = 0;
    // Why a read failed (the file is damaged, say); empty while every read has worked. A store whose
    // read failed writes nothing more, so what it could not read is never written over.
    virtual std::string ReadError() const { return {}; }

    static std::string ToText(const StoreValue& v);

protected:
    virtual std::optional<StoreValue> Read(const std::string& key) const = 0;
    virtual bool Write(const std::string& key, const StoreValue& value) = 0;
    virtual bool Remove(const std::string& key) = 0;
    virtual bool RemoveAll() = 0;

private:
    static inline Store* current_ = nullptr;
};

}  // namespace pw::engine::store
