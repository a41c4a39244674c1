// Adapters created by full type name ("Tandrel.MarketingSDK.Dummy.Ads.DummyAdPlatform"). Each adapter
// class registers a factory under its name for the base it implements; CreateInstanceFromTypeName
// looks the name up among the factories of that base and falls back to a second name (the manager's
// dummy) with an error line naming the type that did not resolve.
//
//   GenericUtilities::RegisterType<AdPlatformBase, DummyAdPlatform>(DummyAdPlatform::TypeName);
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "marketing/core/SDKLog.h"

namespace Tandrel::MarketingSDK::Core {
struct Settings;
}

namespace Tandrel::MarketingSDK::Core::Utilities {

// Base of every adapter: knows the full type name it was created under.
class PlatformAdapter {
public:
    virtual ~PlatformAdapter() = default;
    const std::string& FullTypeName() const { return fullTypeName_; }

private:
    friend class GenericUtilities;
    std::string fullTypeName_;
};

template <class Base>
class AdapterFactories {
public:
    using Factory = std::function<std::unique_ptr<Base>(pw::engine::core::Component& host, const Settings& settings)>;
    static std::map<std::string, Factory>& Table() {
        static std::map<std::string, Factory> table;
        return table;
    }
};

// A class as a value, for the class look-ups. Whether a registered class derives from it is asked of
// the language itself: a null pointer of the class is thrown and caught as a pointer to the base.
class ClassType {
public:
    template <class B>
    static ClassType Of() {
        return ClassType(typeid(B), [](void (*throwPointer)()) {
            try {
                throwPointer();
            } catch (B*) {
                return true;
            } catch (...) {
            }
            return false;
        });
    }
    std::type_index type() const { return type_; }
    // Whether the class whose pointer `throwPointer` throws is this class or derives from it.
    bool IsBaseOf(void (*throwPointer)()) const { return isBaseOf_(throwPointer); }

private:
    ClassType(std::type_index type, bool (*isBaseOf)(void (*)())) : type_(type), isBaseOf_(isBaseOf) {}
    std::type_index type_;
    bool (*isBaseOf_)(void (*)());
};

class GenericUtilities {
public:
    // Registers `T` (constructible from (host, settings)) as an adapter of `Base` named `fullName`.
    template <class Base, class T>
    static void RegisterType(const std::string& fullName) {
        AdapterFactories<Base>::Table()[fullName] = [](pw::engine::core::Component& host, const Settings& settings) {
            return std::unique_ptr<Base>(std::make_unique<T>(host, settings));
        };
        RememberClass(fullName, typeid(T), [] { throw static_cast<T*>(nullptr); });
    }

    // The full names of the registered classes that are proper subclasses of `baseType` (of any of
    // `baseTypes`), each once, in registration order.
    static std::vector<std::string> GetInheritedClassTypes(const ClassType& baseType);
    static std::vector<std::string> GetInheritedClassTypes(const std::vector<ClassType>& baseTypes);
    template <class Base>
    static bool IsRegistered(const std::string& fullName) {
        return AdapterFactories<Base>::Table().count(fullName) > 0;
    }

    // The adapter named `typeFullName`, else the one named `fallbackTypeFullName` (with an error line),
    // else null (with an error line).
    template <class Base>
    static std::unique_ptr<Base> CreateInstanceFromTypeName(const std::string& typeFullName,
                                                            const std::string& fallbackTypeFullName,
                                                            pw::engine::core::Component& host, const Settings& settings) {
        auto& table = AdapterFactories<Base>::Table();
        std::string name = typeFullName;
        auto it = table.find(name);
        if (it == table.end()) {
            ReportUnresolved(typeFullName, fallbackTypeFullName);
            if (fallbackTypeFullName.empty()) return nullptr;
            name = fallbackTypeFullName;
            it = table.find(name);
            if (it == table.end()) {
                ReportUnresolved(fallbackTypeFullName, "");
                return nullptr;
            }
        }
        std::unique_ptr<Base> made = it->second(host, settings);
        static_cast<PlatformAdapter&>(*made).fullTypeName_ = name;
        return made;
    }

    // The text (UTF-8) without its white-space characters, those beyond ASCII too (no-break and
    // typographic spaces, line and paragraph separators, the ideographic space...).
    static std::string RemoveWhitespace(const std::string& input);

private:
    struct KnownClass {
        std::string fullName;
        std::type_index type;
        void (*throwPointer)();
    };
    static std::vector<KnownClass>& KnownClasses();
    static void RememberClass(const std::string& fullName, std::type_index type, void (*throwPointer)());
    static void ReportUnresolved(const std::string& name, const std::string& fallback);
};

}  // namespace Tandrel::MarketingSDK::Core::Utilities
