// Base of everything the scene owns (game objects and components), and Ref<T>, a liveness-checked
// reference: once its object is destroyed a Ref tests as null instead of dangling.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace pw::engine::core {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return id_; }
    virtual const std::string& Name() const = 0;
    bool IsAlive() const { return *alive_; }
    // Destruction has been asked for; the object goes at the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }
    const std::shared_ptr<bool>& AliveToken() const { return alive_; }

protected:
    void MarkDead() { *alive_ = false; }

private:
    friend class Scene;
    uint64_t id_;
    bool destroyRequested_ = false;
    std::shared_ptr<bool> alive_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), alive_(p ? p->AliveToken() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.RawPointer()), alive_(o.Token()) {}

    T* get() const { return alive_ && *alive_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void Reset() { ptr_ = nullptr; alive_.reset(); }

    // For conversions between Ref types; callers use get().
    T* RawPointer() const { return ptr_; }
    const std::shared_ptr<bool>& Token() const { return alive_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

// Casts a Ref down or across a hierarchy; null when the object is gone or of another type.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace pw::engine::core
