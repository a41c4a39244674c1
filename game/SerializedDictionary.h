// A dictionary kept by assets as two parallel lists, keyData and valueData. After the lists are read
// (OnAfterDeserialize) the map is refilled pairwise while both lists have an entry, a repeated key
// overwriting the earlier value; before writing (OnBeforeSerialize) the lists are refilled from the map.
#pragma once
#include <map>
#include <vector>

#include "engine/core/Types.h"

template <class K, class V>
class SerializedDictionary {
public:
    std::vector<K> keyData;
    std::vector<V> valueData;

    static void Reflect(pw::engine::core::Fields<SerializedDictionary>& f) {
        f.Field("keyData", &SerializedDictionary::keyData)
            .Field("valueData", &SerializedDictionary::valueData);
    }

    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (auto& [k, v] : dict_) {
            keyData.push_back(k);
            valueData.push_back(v);
        }
    }
    void OnAfterDeserialize() {
        dict_.clear();
        for (size_t i = 0; i < keyData.size() && i < valueData.size(); ++i) dict_[keyData[i]] = valueData[i];
    }

    bool ContainsKey(const K& key) const { return dict_.count(key) > 0; }
    bool TryGetValue(const K& key, V& out) const {
        auto it = dict_.find(key);
        if (it == dict_.end()) return false;
        out = it->second;
        return true;
    }
    V& operator[](const K& key) { return dict_[key]; }
    void Remove(const K& key) { dict_.erase(key); }
    void Clear() { dict_.clear(); }
    size_t Count() const { return dict_.size(); }
    const std::map<K, V>& Entries() const { return dict_; }

private:
    std::map<K, V> dict_;
};
