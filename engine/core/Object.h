// Base of everything the scene owns (game objects and components), and Ref<T>, a liveness-checked
// reference: once its object is destroyed a Ref tests as null instead of dangling.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace pw::engine::core {

namespace detail {
// One generation per slot: a living object holds a slot, and its death moves the slot's generation
// on, so a Ref taken before tests null without owning any memory of it. Objects are made and
// destroyed on the main thread only. The table is never freed, so objects that outlive static
// destruction still find it.
inline std::vector<uint32_t>& Generations() {
    static auto* table = new std::vector<uint32_t>();
    return *table;
}
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return id_; }
    virtual const std::string& Name() const = 0;
    bool IsAlive() const { return detail::Generations()[slot_] == generation_; }
    // Destruction has been asked for; the object goes at the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }
    // A flag that turns false when the object dies, for holders that must outlive it (callbacks
    // bound to an owner). Made on first request.
    const std::shared_ptr<bool>& AliveToken() const;

    // The slot and generation a Ref checks.
    uint32_t LivenessSlot() const { return slot_; }
    uint32_t LivenessGeneration() const { return generation_; }

protected:
    void MarkDead();

private:
    friend class Scene;
    uint64_t id_;
    uint32_t slot_;
    uint32_t generation_;
    bool destroyRequested_ = false;
    mutable std::shared_ptr<bool> aliveToken_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), slot_(p ? p->LivenessSlot() : 0), generation_(p ? p->LivenessGeneration() : 0) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.RawPointer()), slot_(o.Slot()), generation_(o.Generation()) {}

    T* get() const { return ptr_ && detail::Generations()[slot_] == generation_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void Reset() { ptr_ = nullptr; }

    // For conversions between Ref types; callers use get().
    T* RawPointer() const { return ptr_; }
    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }

private:
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// Casts a Ref down or across a hierarchy; null when the object is gone or of another type.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace pw::engine::core
