/*
 * Keeps typed store values as text items in localStorage. Encode puts a type letter before the
 * text and Decode checks and strips it, so a value comes back with the type it was written with.
 * Items are named with kPrefix, which keeps them apart from the outbox items in the same storage.
 * Failed writes and deletes are logged through Fail and also returned as false.
 */
#include "engine/store/web/LocalStorageStore.h"

#include <cerrno>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/store/web/LocalStorage.h"

namespace pw::engine::store {

namespace {

std::string Encode(const StoreValue& v) {
    const char* type = std::holds_alternative<int64_t>(v) ? "i" : std::holds_alternative<double>(v) ? "f" : "s";
    return type + Store::ToText(v);
}

// Null for an item this store did not write (a wrong type letter or a number that does not parse).
std::optional<StoreValue> Decode(const std::string& item) {
    if (item.empty()) return std::nullopt;
    std::string text = item.substr(1);
    char* end = nullptr;
    errno = 0;
    switch (item[0]) {
        case 'i': {
            long long i = std::strtoll(text.c_str(), &end, 10);
            // Refuses "i" alone, trailing characters as in "i4x", and numbers beyond 64 bits, for
            // which strtoll sets errno; that is why errno is cleared before the switch.
            if (text.empty() || *end || errno) return std::nullopt;
            return StoreValue{static_cast<int64_t>(i)};
        }
        case 'f': {
            double d = std::strtod(text.c_str(), &end);
            if (text.empty() || *end) return std::nullopt;
            return StoreValue{d};
        }
        case 's':
            // The letter alone is valid here: "s" is an empty text, while "i" or "f" alone is
            // refused.
            return StoreValue{text};
        default:
            return std::nullopt;
    }
}

}  // namespace

std::unique_ptr<LocalStorageStore> LocalStorageStore::Open(std::string& error) {
    if (!local::Available()) {
        error = "the browser's localStorage is not available to this page (storage switched off or full)";
        return nullptr;
    }
    return std::unique_ptr<LocalStorageStore>(new LocalStorageStore());
}

void LocalStorageStore::Fail(const std::string& what, const std::string& key) const {
    core::Log::Error("LocalStorageStore: could not " + what + " '" + key + "' (storage switched off or full).");
}

std::optional<StoreValue> LocalStorageStore::Read(const std::string& key) const {
    auto item = local::Get(kPrefix + key);
    // A missing key is an ordinary result and is not logged, unlike an item that does not decode.
    if (!item) return std::nullopt;
    auto v = Decode(*item);
    if (!v) core::Log::Error("LocalStorageStore: the item of '" + key + "' is not a stored value; ignored.");
    return v;
}

bool LocalStorageStore::Write(const std::string& key, const StoreValue& value) {
    if (local::Set(kPrefix + key, Encode(value))) return true;
    Fail("write", key);
    return false;
}

bool LocalStorageStore::Remove(const std::string& key) {
    // Deleting a key that does not exist also succeeds, since removeItem ignores it.
    if (local::Remove(kPrefix + key)) return true;
    Fail("delete", key);
    return false;
}

bool LocalStorageStore::RemoveAll() {
    bool ok = true;
    // The names already carry the prefix, so they go straight to local::Remove. The call stands
    // before "&& ok" so that one failure does not stop the remaining deletes.
    for (const std::string& k : local::KeysWithPrefix(kPrefix)) ok = local::Remove(k) && ok;
    if (!ok) Fail("delete", "*");
    return ok;
}

std::vector<std::pair<std::string, StoreValue>> LocalStorageStore::List() const {
    std::vector<std::pair<std::string, StoreValue>> out;
    std::string prefix = kPrefix;
    // Items that vanish or do not decode are left out without a log line, and the prefix is cut
    // off to give back the store's own keys.
    for (const std::string& k : local::KeysWithPrefix(prefix))
        if (auto item = local::Get(k))
            if (auto v = Decode(*item)) out.emplace_back(k.substr(prefix.size()), *v);
    return out;
}

}  // namespace pw::engine::store
