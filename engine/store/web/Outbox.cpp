// The outbox of the web build, in localStorage beside the store: one item an entry, named
// "piecewise.outbox/NAME/" and its id in 16 digits (so the sorted names give the order of recording),
// holding the channel, a line break and the payload; the last id given is kept in
// "piecewise.outbox/NAME#next". NAME is "store" for the store's outbox, else the path asked for; a
// ":memory:" outbox starts empty. Each entry is handed to the browser before Add returns.
#include "engine/store/Outbox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/store/web/LocalStorage.h"

namespace pw::engine::store {

namespace {

std::string EntryPrefix(const std::string& name) {
    return "piecewise.outbox/" + name + "/";
}

std::string CounterKey(const std::string& name) {
    return "piecewise.outbox/" + name + "#next";
}

std::string EntryKey(const std::string& name, int64_t id) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%016lld", static_cast<long long>(id));
    return EntryPrefix(name) + digits;
}

int64_t IdOf(const std::string& key, const std::string& prefix) {
    return std::strtoll(key.c_str() + prefix.size(), nullptr, 10);
}

}  // namespace

std::unique_ptr<Outbox> Outbox::Open(const std::string& path, std::string& error) {
    if (!local::Available()) {
        error = "cannot use the outbox '" + path + "': the browser's localStorage is not available";
        return nullptr;
    }
    std::unique_ptr<Outbox> box(new Outbox(nullptr, path));
    if (path == ":memory:") {
        for (const std::string& k : local::KeysWithPrefix(EntryPrefix(path))) local::Remove(k);
        local::Remove(CounterKey(path));
    }
    return box;
}

std::unique_ptr<Outbox> Outbox::ForStore(const Store*, std::string& error) {
    return Open("store", error);
}

Outbox::~Outbox() = default;

bool Outbox::Prepare(std::string&) {
    return true;
}

void Outbox::Fail(const std::string& what) const {
    core::Log::Error("Outbox '" + path_ + "': " + what + " failed (the browser's storage refused it).");
}

int64_t Outbox::Add(const std::string& channel, const std::string& payload) {
    auto last = local::Get(CounterKey(path_));
    int64_t id = (last ? std::strtoll(last->c_str(), nullptr, 10) : 0) + 1;
    std::vector<std::string> keys = local::KeysWithPrefix(EntryPrefix(path_));
    if (!keys.empty()) id = std::max(id, IdOf(keys.back(), EntryPrefix(path_)) + 1);
    if (!local::Set(CounterKey(path_), std::to_string(id)) ||
        !local::Set(EntryKey(path_, id), channel + "\n" + payload)) {
        Fail("adding an entry");
        return 0;
    }
    return id;
}

std::vector<OutboxEntry> Outbox::Oldest(size_t limit, int64_t afterId) const {
    std::vector<OutboxEntry> out;
    std::string prefix = EntryPrefix(path_);
    for (const std::string& k : local::KeysWithPrefix(prefix)) {
        if (out.size() >= limit) break;
        int64_t id = IdOf(k, prefix);
        if (id <= afterId) continue;
        auto item = local::Get(k);
        if (!item) continue;
        size_t cut = item->find('\n');
        if (cut == std::string::npos) continue;
        out.push_back(OutboxEntry{id, item->substr(0, cut), item->substr(cut + 1)});
    }
    return out;
}

bool Outbox::Remove(const std::vector<int64_t>& ids) {
    for (int64_t id : ids)
        if (!local::Remove(EntryKey(path_, id))) {
            Fail("removing an entry");
            return false;
        }
    return true;
}

int64_t Outbox::TrimTo(int64_t keep) {
    std::vector<std::string> keys = local::KeysWithPrefix(EntryPrefix(path_));
    int64_t excess = static_cast<int64_t>(keys.size()) - keep;
    int64_t removed = 0;
    for (int64_t i = 0; i < excess; ++i) {
        if (!local::Remove(keys[static_cast<size_t>(i)])) {
            Fail("trimming");
            break;
        }
        ++removed;
    }
    return removed;
}

int64_t Outbox::Count() const {
    return static_cast<int64_t>(local::KeysWithPrefix(EntryPrefix(path_)).size());
}

}  // namespace pw::engine::store
