// A store kept in memory, for tests and tools; lost when it goes.
#pragma once
#include <map>

#include "engine/store/Store.h"

namespace pw::engine::store {

// Holds the values in an ordered map, so List copies them out sorted by key, and a read of an
// absent key gives nullopt.
class MemoryStore : public Store {
public:
    std::vector<std::pair<std::string, StoreValue>> List() const override { return {values_.begin(), values_.end()}; }

protected:
    std::optional<StoreValue> Read(const std::string& key) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    bool Write(const std::string& key, const StoreValue& value) override { values_[key] = value; return true; }
    // Erasing an absent key also returns true: the result tells that the operation worked, not
    // that an entry existed.
    bool Remove(const std::string& key) override { values_.erase(key); return true; }
    bool RemoveAll() override { values_.clear(); return true; }

private:
    std::map<std::string, StoreValue> values_;
};

}  // namespace pw::engine::store
