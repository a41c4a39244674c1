/*
 * Searches the type registry, by trial instance for derived types and by exact name for a single
 * one.
 */
#include "utility/ReflectionUtilities.h"

namespace Tandrel::Utility::GenericUtilities::TandrelHelpers::Reflection {

using pw::engine::core::TypeDesc;
using pw::engine::core::TypeRegistry;

std::vector<const TypeDesc*> GetInheritedClassTypes(const std::vector<BaseType>& baseTypes) {
    std::vector<const TypeDesc*> out;
    for (const TypeDesc* d : TypeRegistry::All()) {
        if (!d->isComponent || !d->createComponent) continue;
        // Each call constructs every creatable component type once, so their constructors must
        // tolerate running without an owner.
        std::unique_ptr<pw::engine::core::Component> probe = d->createComponent();
        for (const BaseType& base : baseTypes) {
            if (d->cppType == base.type || !base.isInstance) continue;
            if (base.isInstance(*probe)) out.push_back(d);
        }
    }
    return out;
}

const TypeDesc* FindTypeByFullName(const std::string& typeFullName) {
    // If two types share a name, the first in registry order wins.
    for (const TypeDesc* d : TypeRegistry::All())
        if (d->name == typeFullName) return d;
    return nullptr;
}

}  // namespace Tandrel::Utility::GenericUtilities::TandrelHelpers::Reflection
