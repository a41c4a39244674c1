// Type look-ups of the generic utilities over the engine's type registry (our stand-in for run-time
// reflection): the registered component types are the "known classes", in registration order.
//
// Derivation is answered by the C++ type itself: each registered component type that can be made
// is made once (a bare instance, never attached to an object) and tested with dynamic_cast against
// every base type asked for. Abstract types, which cannot be made, are never listed as derived.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Types.h"

namespace Tandrel::Utility::GenericUtilities::TandrelHelpers::Reflection {

// A base type to look for: its C++ type and a test that an instance derives from it.
struct BaseType {
    std::type_index type = typeid(void);
    std::function<bool(const pw::engine::core::Component&)> isInstance;
    template <class B>
    static BaseType Of() {
        return BaseType{typeid(B), [](const pw::engine::core::Component& c) {
                            return dynamic_cast<const B*>(&c) != nullptr;
                        }};
    }
};

// Every registered component type deriving from one of `baseTypes` (itself excluded), listed once
// per base it derives from, in registration order then base order.
std::vector<const pw::engine::core::TypeDesc*> GetInheritedClassTypes(const std::vector<BaseType>& baseTypes);

// The registered type with exactly this full name (no short-name matching); null when none.
const pw::engine::core::TypeDesc* FindTypeByFullName(const std::string& typeFullName);

// A new instance of the registered component type named `typeFullName` (else `fallbackTypeFullName`
// when that is not empty), as T. Null when no such type exists or it cannot be made; a type that
// is not a T logs an error and gives null. Our registered types take no constructor arguments:
// their settings are fields, set after creation.
template <class T>
std::unique_ptr<T> CreateInstanceFromTypeName(const std::string& typeFullName,
                                              const std::string& fallbackTypeFullName = {}) {
    const pw::engine::core::TypeDesc* d = FindTypeByFullName(typeFullName);
    if (!d && !fallbackTypeFullName.empty()) d = FindTypeByFullName(fallbackTypeFullName);
    if (!d || !d->createComponent) return nullptr;
    std::unique_ptr<pw::engine::core::Component> made = d->createComponent();
    T* cast = dynamic_cast<T*>(made.get());
    if (!cast) {
        pw::engine::core::Log::Error("CreateInstanceFromTypeName: " + d->name +
                                     " is not of the expected kind.");
        return nullptr;
    }
    made.release();
    return std::unique_ptr<T>(cast);
}

}  // namespace Tandrel::Utility::GenericUtilities::TandrelHelpers::Reflection
