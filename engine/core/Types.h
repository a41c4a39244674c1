// The type registry: a descriptor for every type the system creates or matches by name, with its
// field table in declaration order (base fields first). Templates, data assets, remote configs and
// the save manager all work from it, in place of run-time reflection.
//
//   struct Spawn { int count = 1; std::vector<Vector3> points;
//       static void Reflect(Fields<Spawn>& f) { f.Field("count", &Spawn::count).Field("points", &Spawn::points); } };
//   TypeRegistry::Register<Spawn>("Game.Spawn");
//
// Supported member kinds: bool, int32, uint8, int64, float, double, std::string, enums (names via
// PW_ENUM_NAMES), the math types, std::vector, std::map, std::optional (a value that may be absent),
// Ref<T> (a reference to an object or component), and records with a static Reflect.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace pw::engine::core {

class Component;
class GameObject;
struct TypeDesc;

enum class Kind {
    Bool, Int, Byte, Long, Float, Double, String, Enum,
    Vector2, Vector3, Vector4, Quaternion, Color, Rect, Bounds,
    List, Map, Optional, Record, ObjectRef, Other
};

struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    std::function<void*(void* owner)> address;  // static fields ignore the owner
    bool isStatic = false;
    bool isConst = false;
    void* Of(void* owner) const { return address(owner); }
    const void* Of(const void* owner) const { return address(const_cast<void*>(owner)); }
};

using EnumValues = std::vector<std::pair<std::string, int64_t>>;

struct TypeDesc {
    Kind kind = Kind::Other;
    std::string name;  // registered full name ("Tandrel.Utility.GenericUtilities.SaveManager")
    std::type_index cppType = typeid(void);

    // Records and components: fields in declaration order, base class fields first.
    std::vector<FieldInfo> fields;
    bool isComponent = false;
    bool isTransform = false;
    std::function<std::unique_ptr<Component>()> createComponent;  // null for abstract types
    const FieldInfo* FindField(std::string_view fieldName) const;

    // Enums.
    EnumValues enumerators;
    std::function<int64_t(const void*)> enumGet;
    std::function<void(void*, int64_t)> enumSet;
    const std::string* EnumName(int64_t value) const;
    std::optional<int64_t> EnumValue(const std::string& name, bool ignoreCase) const;

    // Lists (element), optionals (element), maps (key, value).
    const TypeDesc* element = nullptr;
    const TypeDesc* key = nullptr;
    const TypeDesc* value = nullptr;
    std::function<size_t(const void*)> listSize;
    std::function<void*(void*, size_t)> listAt;
    std::function<void(void*, size_t)> listResize;
    std::function<void(const void*, const std::function<void(const void* key, const void* value)>&)> mapForEach;
    std::function<void(void*)> mapClear;
    std::function<bool(const void*, const void* key)> mapContains;
    std::function<void*(void*, const void* key)> mapInsert;  // the value slot, default made
    std::function<size_t(const void*)> mapSize;
    std::function<bool(const void*)> optHas;
    std::function<void(void*)> optReset;
    std::function<void*(void*)> optEmplace;  // makes a default value and returns it
    std::function<void*(void*)> optGet;      // null when absent
    // Records: puts back a default-made value (null for records that cannot be remade so).
    std::function<void(void*)> recordReset;

    // Object references: `refTarget` is the referenced type (GameObject, Transform or a component).
    const TypeDesc* refTarget = nullptr;
    bool refToGameObject = false;
    std::function<bool(void* ref, GameObject* target)> refAssign;  // false when the target does not fit
    std::function<void(void* ref)> refReset;
    std::function<Object*(const void* ref)> refGet;
};

template <class E>
struct EnumInfo {
    static constexpr bool kDefined = false;
    static EnumValues Values() { return {}; }
};

// PW_ENUM_NAMES(GameState, {"None", 0}, {"Loading", 1}) at global scope, after the enum.
#define PW_ENUM_NAMES(E, ...)                                                        \
    template <>                                                                      \
    struct pw::engine::core::EnumInfo<E> {                                           \
        [[maybe_unused]] static constexpr bool kDefined = true;                      \
        static pw::engine::core::EnumValues Values() { return {__VA_ARGS__}; }       \
    };

template <class T>
const TypeDesc& DescOf();

template <class T>
class Fields {
public:
    explicit Fields(TypeDesc& d) : d_(d) {}
    template <class M>
    Fields& Field(const char* name, M T::*member) {
        d_.fields.push_back(FieldInfo{name, &DescOf<M>(),
                                      [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); }});
        return *this;
    }
    template <class M>
    Fields& Static(const char* name, M* address, bool isConst = false) {
        using Plain = std::remove_const_t<M>;
        d_.fields.push_back(FieldInfo{name, &DescOf<Plain>(),
                                      [address](void*) -> void* { return const_cast<Plain*>(address); }, true,
                                      isConst || std::is_const_v<M>});
        return *this;
    }
    // Adds the fields of a reflected base class (call first, so they come first).
    template <class B>
    Fields& Base() {
        static_assert(std::is_base_of_v<B, T>);
        for (const FieldInfo& f : DescOf<B>().fields) {
            FieldInfo copy = f;
            auto inner = f.address;
            copy.address = [inner](void* o) -> void* { return inner(static_cast<B*>(static_cast<T*>(o))); };
            d_.fields.push_back(std::move(copy));
        }
        return *this;
    }

private:
    TypeDesc& d_;
};

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using E = T; };
template <class T> struct IsMap : std::false_type {};
template <class K, class V, class C, class A> struct IsMap<std::map<K, V, C, A>> : std::true_type { using Key = K; using Value = V; };
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type { using E = T; };
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using E = T; };
template <class T> concept Reflected = requires(Fields<T>& f) { T::Reflect(f); };

// Sets up the reference ops of Ref<Target>; defined in Types.cpp for GameObject targets, and
// for components through a dynamic_cast search of the target's components.
void DescribeGameObjectRef(TypeDesc& d);
// The first of `go`'s components that `fits`, or null (also for a null object).
Component* FirstComponentThat(GameObject* go, bool (*fits)(Component*));
std::string ReadableName(const std::type_info& t);

template <class T>
void Describe(TypeDesc& d) {
    using namespace pw::engine::math;
    d.cppType = typeid(T);
    d.name = ReadableName(typeid(T));
    if constexpr (std::is_same_v<T, bool>) d.kind = Kind::Bool;
    else if constexpr (std::is_same_v<T, int32_t>) d.kind = Kind::Int;
    else if constexpr (std::is_same_v<T, uint8_t>) d.kind = Kind::Byte;
    else if constexpr (std::is_same_v<T, int64_t>) d.kind = Kind::Long;
    else if constexpr (std::is_same_v<T, float>) d.kind = Kind::Float;
    else if constexpr (std::is_same_v<T, double>) d.kind = Kind::Double;
    else if constexpr (std::is_same_v<T, std::string>) d.kind = Kind::String;
    else if constexpr (std::is_same_v<T, Vector2>) d.kind = Kind::Vector2;
    else if constexpr (std::is_same_v<T, Vector3>) d.kind = Kind::Vector3;
    else if constexpr (std::is_same_v<T, Vector4>) d.kind = Kind::Vector4;
    else if constexpr (std::is_same_v<T, Quaternion>) d.kind = Kind::Quaternion;
    else if constexpr (std::is_same_v<T, Color>) d.kind = Kind::Color;
    else if constexpr (std::is_same_v<T, Rect>) d.kind = Kind::Rect;
    else if constexpr (std::is_same_v<T, Bounds>) d.kind = Kind::Bounds;
    else if constexpr (std::is_enum_v<T>) {
        d.kind = Kind::Enum;
        d.enumerators = EnumInfo<T>::Values();
        d.enumGet = [](const void* p) { return static_cast<int64_t>(*static_cast<const T*>(p)); };
        d.enumSet = [](void* p, int64_t v) { *static_cast<T*>(p) = static_cast<T>(v); };
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::E;
        d.kind = Kind::List;
        d.element = &DescOf<E>();
        d.listSize = [](const void* p) { return static_cast<const T*>(p)->size(); };
        d.listAt = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
        d.listResize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
    } else if constexpr (IsMap<T>::value) {
        using K = typename IsMap<T>::Key;
        using V = typename IsMap<T>::Value;
        d.kind = Kind::Map;
        d.key = &DescOf<K>();
        d.value = &DescOf<V>();
        d.mapForEach = [](const void* p, const std::function<void(const void*, const void*)>& fn) {
            for (auto& [k, v] : *static_cast<const T*>(p)) fn(&k, &v);
        };
        d.mapClear = [](void* p) { static_cast<T*>(p)->clear(); };
        d.mapContains = [](const void* p, const void* k) { return static_cast<const T*>(p)->count(*static_cast<const K*>(k)) > 0; };
        d.mapInsert = [](void* p, const void* k) -> void* { return &(*static_cast<T*>(p))[*static_cast<const K*>(k)]; };
        d.mapSize = [](const void* p) { return static_cast<const T*>(p)->size(); };
    } else if constexpr (IsOptional<T>::value) {
        using E = typename IsOptional<T>::E;
        d.kind = Kind::Optional;
        d.element = &DescOf<E>();
        d.optHas = [](const void* p) { return static_cast<const T*>(p)->has_value(); };
        d.optReset = [](void* p) { static_cast<T*>(p)->reset(); };
        d.optEmplace = [](void* p) -> void* { return &static_cast<T*>(p)->emplace(); };
        d.optGet = [](void* p) -> void* { auto* o = static_cast<T*>(p); return o->has_value() ? &**o : nullptr; };
    } else if constexpr (IsRef<T>::value) {
        using E = typename IsRef<T>::E;
        d.kind = Kind::ObjectRef;
        d.refReset = [](void* p) { static_cast<T*>(p)->Reset(); };
        d.refGet = [](const void* p) -> Object* { return static_cast<const T*>(p)->get(); };
        if constexpr (std::is_same_v<E, GameObject>) {
            d.refToGameObject = true;
            DescribeGameObjectRef(d);
        } else {
            d.refAssign = [](void* p, GameObject* go) {
                Component* c = FirstComponentThat(go, [](Component* c) { return dynamic_cast<E*>(c) != nullptr; });
                if (!c) return false;
                *static_cast<T*>(p) = Ref<E>(dynamic_cast<E*>(c));
                return true;
            };
        }
    } else if constexpr (Reflected<T>) {
        d.kind = Kind::Record;
        Fields<T> f(d);
        T::Reflect(f);
        if constexpr (!std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> &&
                      std::is_move_assignable_v<T>)
            d.recordReset = [](void* p) { *static_cast<T*>(p) = T{}; };
    } else {
        d.kind = Kind::Other;
    }
    if constexpr (std::is_class_v<T>) d.isComponent = std::is_base_of_v<Component, T>;
}
}  // namespace detail

template <class T>
TypeDesc& MutableDescOf() {
    static TypeDesc d;
    static bool described = false;
    if (!described) {
        described = true;
        detail::Describe<T>(d);
    }
    return d;
}

template <class T>
const TypeDesc& DescOf() {
    return MutableDescOf<T>();
}

class TypeRegistry {
public:
    // Names T; components also get a factory (unless abstract). Registering twice is harmless.
    template <class T>
    static const TypeDesc& Register(const std::string& fullName) {
        TypeDesc& d = MutableDescOf<T>();
        d.name = fullName;
        if constexpr (std::is_base_of_v<Component, T>) {
            d.isComponent = true;
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                d.createComponent = [] { return std::unique_ptr<Component>(new T()); };
        }
        Add(&d);
        return d;
    }
    // By full name, or by the last dotted segment when that is unique.
    static const TypeDesc* Find(std::string_view name);
    static const TypeDesc* FindByCppType(std::type_index type);
    static std::vector<const TypeDesc*> All();
    static void MarkTransform(const TypeDesc& d) { const_cast<TypeDesc&>(d).isTransform = true; }

private:
    static void Add(TypeDesc* d);
};

}  // namespace pw::engine::core
