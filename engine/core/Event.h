// Multicast event: listeners are called in subscription order; raising with none does nothing; a
// listener may subscribe or unsubscribe (itself or others) while being called. Listeners added during
// a raise are called from the next raise on. A listener bound to an owner is dropped once it is gone.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace pw::engine::core {

using Subscription = uint64_t;

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Subscription Subscribe(Listener fn) { return Add(std::move(fn), nullptr); }
    Subscription Subscribe(const Object& owner, Listener fn) { return Add(std::move(fn), owner.AliveToken()); }
    void Unsubscribe(Subscription id) {
        for (auto& e : entries_)
            if (e->id == id) e->removed = true;
        Compact();
    }
    void Clear() {
        for (auto& e : entries_) e->removed = true;
        Compact();
    }
    bool HasListeners() const {
        for (auto& e : entries_)
            if (Live(*e)) return true;
        return false;
    }
    int ListenerCount() const {
        int n = 0;
        for (auto& e : entries_) n += Live(*e) ? 1 : 0;
        return n;
    }

    void Raise(Args... args) {
        if (entries_.empty()) return;
        ++depth_;
        size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            std::shared_ptr<Entry> e = entries_[i];
            if (!Live(*e)) continue;
            e->fn(args...);
        }
        --depth_;
        Compact();
    }

private:
    struct Entry {
        Subscription id;
        Listener fn;
        std::shared_ptr<bool> owner;  // null: not owner-bound
        bool removed = false;
    };
    static bool Live(const Entry& e) { return !e.removed && (!e.owner || *e.owner); }

    Subscription Add(Listener fn, std::shared_ptr<bool> owner) {
        Subscription id = ++nextId_;
        entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(fn), std::move(owner)}));
        return id;
    }
    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !Live(*e); });
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    Subscription nextId_ = 0;
    int depth_ = 0;
};

}  // namespace pw::engine::core
