// Base of remote-configuration adapters, and the conversions between the fields of remote-configurable
// classes and a service's flat key-value form: bools as 1/0, arrays joined with '_' (bools "1"/"0",
// numbers in the "C" locale, texts trimmed). Remote-configurable classes are static classes whose
// Reflect lists static fields (Fields<T>::Static), registered with RegisterConfigClass<T>(); each field
// is one remote key named after the field. Supported kinds: int, float, bool, text and arrays of those.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "marketing/core/Settings.h"
#include "marketing/core/Utilities/GenericUtilities.h"

namespace Tandrel::MarketingSDK::Core::RemoteConfig {

// The registered remote-configurable classes, in registration order.
class RemoteConfigClasses {
public:
    template <class T>
    static void Register() {
        Add(&pw::engine::core::DescOf<T>());
    }
    static void Add(const pw::engine::core::TypeDesc* type);
    static const std::vector<const pw::engine::core::TypeDesc*>& All();
    // Every static field of every registered class, class by class in declaration order.
    static std::vector<const pw::engine::core::FieldInfo*> AllFields();
};

class RemoteConfigPlatformBase : public Utilities::PlatformAdapter {
public:
    static constexpr char ArraySeperatorChar = '_';

    RemoteConfigPlatformBase(pw::engine::core::Component& host, const Core::Settings& settings)
        : host_(host), settings_(settings) {}

    bool IsInitialized() const { return isInitialized_; }
    bool IsRemoteFetched() const { return isRemoteFetched_; }
    bool IsLoadingCompleted() const { return isLoadingCompleted_; }
    pw::engine::core::Component& HostComponent() const { return host_; }
    const Core::Settings& Settings() const { return settings_; }

    pw::engine::core::Event<> OnInitializeFinished;
    pw::engine::core::Event<> OnRemoteFetched;

    virtual void SetUserProperties(bool isFirstSession, int64_t firstSessionTime, const std::string& lastExperimentID) {
        (void)isFirstSession, (void)firstSessionTime, (void)lastExperimentID;
    }
    virtual void Initialize(bool dataSharable) = 0;
    virtual void DataSharableChanged(bool dataSharable) = 0;
    void SetLoadingCompleted() { isLoadingCompleted_ = true; }

    // Conversions (public so tools and tests use the same rules as adapters).
    // Key -> default value (integer, float or text), in field order; a repeated name is reported and skipped.
    static nlohmann::ordered_json GetDefaultValuesDictionary(const std::vector<const pw::engine::core::FieldInfo*>& fields);
    // The array field's elements joined with '_'; "" for an empty array or another kind.
    static std::string GetArrayDefaultData(const pw::engine::core::FieldInfo& field);
    // Pieces of `text` converted to the field's element kind, as JSON; null when the field is no
    // supported array, or when a piece does not convert (then `badPiece` names it).
    static std::optional<nlohmann::json> ParseArrayData(const pw::engine::core::FieldInfo& field, const std::string& text,
                                                        std::string* badPiece = nullptr);
    // Writes the values of `remote` (an object: key -> number, bool, text or array) into the fields of
    // the registered classes with the same names. A value that does not convert leaves that field at
    // its value, with an error line naming the key. Returns how many fields were set.
    static int ApplyRemoteValues(const nlohmann::json& remote);

protected:
    void InitializeFinished() { isInitialized_ = true; OnInitializeFinished.Raise(); }
    void RemoteFetched() { isRemoteFetched_ = true; OnRemoteFetched.Raise(); }

private:
    pw::engine::core::Component& host_;
    const Core::Settings& settings_;
    bool isInitialized_ = false;
    bool isRemoteFetched_ = false;
    bool isLoadingCompleted_ = false;
};

}  // namespace Tandrel::MarketingSDK::Core::RemoteConfig
