// A remote-configuration adapter that reads remote values from a JSON object: the file given with
// --remote-config (SetSource), else the http(s) address of the settings' RemoteConfigUrl (fetched off
// the main thread, applied on it). Values go into the registered remote-configurable classes by field
// name; a malformed source gives an error line and leaves every default. With neither source it is
// fetched at once with nothing changed. Fetched is reported once the source has answered (or failed).
#pragma once
#include <string>

#include "marketing/core/RemoteConfig/RemoteConfigPlatformBase.h"

namespace Tandrel::MarketingSDK::Production::RemoteConfig {

class FileRemoteConfigPlatform : public Core::RemoteConfig::RemoteConfigPlatformBase {
public:
    static constexpr const char* TypeName = "Tandrel.MarketingSDK.Production.RemoteConfig.FileRemoteConfigPlatform";

    FileRemoteConfigPlatform(pw::engine::core::Component& host, const Core::Settings& settings)
        : RemoteConfigPlatformBase(host, settings) {}

    // The file to read remote values from (the app passes --remote-config); "" for none.
    static void SetSource(const std::string& path) { source_ = path; }
    static const std::string& Source() { return source_; }

    void Initialize(bool dataSharable) override;
    void DataSharableChanged(bool dataSharable) override { (void)dataSharable; }

    // Parses `text` and applies it; false (with an error line naming `origin`) when it is no JSON object.
    static bool ApplyText(const std::string& text, const std::string& origin);

private:
    static inline std::string source_{};
};

}  // namespace Tandrel::MarketingSDK::Production::RemoteConfig
