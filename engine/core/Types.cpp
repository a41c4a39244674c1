/*
 * Stores and searches the type descriptors. Registration enters a descriptor under its full name,
 * its last dotted segment and its C++ type; lookups then read those maps. The maps hold pointers
 * to the static descriptors made by MutableDescOf, not copies. The file also holds the
 * non-template helpers that the descriptor templates call.
 */
#include "engine/core/Types.h"

#include <cctype>
#include <cxxabi.h>
#include <unordered_map>

#include "engine/core/GameObject.h"

namespace pw::engine::core {

namespace {
// Lets the maps below be searched with a string_view, making no string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct Registry {
    std::unordered_map<std::string, TypeDesc*, NameHash, std::equal_to<>> byName;
    std::unordered_map<std::string, std::vector<TypeDesc*>, NameHash, std::equal_to<>> byShortName;
    std::unordered_map<std::type_index, TypeDesc*> byType;
    std::vector<TypeDesc*> all;
};
// Built on first use, so types can be registered during static initialisation in any order.
Registry& registry() {
    static Registry r;
    return r;
}
std::string ShortName(const std::string& full) {
    size_t dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}
}  // namespace

// The first match wins, so a base field listed first hides a later one of the same name.
const FieldInfo* TypeDesc::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// When two names share a value, the one listed first is returned.
const std::string* TypeDesc::EnumName(int64_t v) const {
    for (auto& [n, value] : enumerators)
        if (value == v) return &n;
    return nullptr;
}

std::optional<int64_t> TypeDesc::EnumValue(const std::string& n, bool ignoreCase) const {
    auto same = [&](const std::string& a) {
        if (a.size() != n.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            char x = a[i], y = n[i];
            if (ignoreCase) {
                x = static_cast<char>(std::tolower(static_cast<unsigned char>(x)));
                y = static_cast<char>(std::tolower(static_cast<unsigned char>(y)));
            }
            if (x != y) return false;
        }
        return true;
    };
    for (auto& [name, value] : enumerators)
        if (same(name)) return value;
    return std::nullopt;
}

namespace detail {

void DescribeGameObjectRef(TypeDesc& d) {
    // Unlike the component version, this accepts a null object and still reports success.
    d.refAssign = [](void* p, GameObject* go) {
        *static_cast<Ref<GameObject>*>(p) = Ref<GameObject>(go);
        return true;
    };
}

Component* FirstComponentThat(GameObject* go, bool (*fits)(Component*)) {
    if (!go) return nullptr;
    for (auto& c : go->components())
        if (fits(c.get())) return c.get();
    return nullptr;
}

// The demangled string is allocated with malloc, hence the free; on failure the raw type name is
// used.
std::string ReadableName(const std::type_info& t) {
    int status = 0;
    char* s = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && s ? s : t.name();
    std::free(s);
    return out;
}

}  // namespace detail

void TypeRegistry::Add(TypeDesc* d) {
    Registry& r = registry();
    // The first descriptor under a name stays; a later one is ignored entirely, including its C++
    // type.
    if (r.byName.count(d->name)) return;
    r.byName[d->name] = d;
    r.byShortName[ShortName(d->name)].push_back(d);
    r.byType[d->cppType] = d;
    r.all.push_back(d);
}

const TypeDesc* TypeRegistry::Find(std::string_view name) {
    Registry& r = registry();
    if (auto it = r.byName.find(name); it != r.byName.end()) return it->second;
    // With "A.Spawn" and "B.Spawn" registered, "Spawn" is ambiguous and finds nothing, while
    // either full name still works.
    if (auto it = r.byShortName.find(name); it != r.byShortName.end() && it->second.size() == 1) return it->second[0];
    return nullptr;
}

// Finds registered types only; a type merely described through DescOf gives null.
const TypeDesc* TypeRegistry::FindByCppType(std::type_index type) {
    Registry& r = registry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const TypeDesc*> TypeRegistry::All() {
    return {registry().all.begin(), registry().all.end()};
}

}  // namespace pw::engine::core
