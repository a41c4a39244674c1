// The store of the web build, in the browser's localStorage: one item a key, named "piecewise:" and
// the store's key, holding the value's type letter ("i" integer, "f" float, "s" text) and the value as
// text (Store::ToText), so keys and texts are the same as in the native store. A write is handed to
// the browser before it returns: it survives a reload and a killed tab at once.
#pragma once
#include <memory>
#include <string>

#include "engine/store/Store.h"

namespace pw::engine::store {

class LocalStorageStore : public Store {
public:
    static constexpr const char* kPrefix = "piecewise:";

    // Null with the reason in `error` when the page may not use localStorage.
    static std::unique_ptr<LocalStorageStore> Open(std::string& error);
    // Every entry, ordered by key.
    std::vector<std::pair<std::string, StoreValue>> List() const override;

protected:
    std::optional<StoreValue> Read(const std::string& key) const override;
    bool Write(const std::string& key, const StoreValue& value) override;
    bool Remove(const std::string& key) override;
    bool RemoveAll() override;

private:
    LocalStorageStore() = default;
    void Fail(const std::string& what, const std::string& key) const;
};

}  // namespace pw::engine::store
