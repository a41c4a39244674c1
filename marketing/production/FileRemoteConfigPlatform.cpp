/*
 * Loads remote configuration values from one JSON source and applies them over the defaults.
 * Initialize picks the source: a file if one was set, otherwise the settings' address, otherwise
 * none. File and download both pass through ApplyText, and the paths through Initialize end in
 * RemoteFetched, whether or not values were applied.
 */
#include "marketing/production/FileRemoteConfigPlatform.h"

#include "engine/core/RegularFile.h"
#include "engine/net/Http.h"
#include "marketing/core/SDKLog.h"

namespace Tandrel::MarketingSDK::Production::RemoteConfig {

using Core::SDKLog;
using pw::engine::net::Http;
using pw::engine::net::HttpResponse;

namespace {
constexpr const char* kTag = "FileRemoteConfigPlatform";
// 1024 * 1024 is 1,048,576 bytes, the limit handed to the file read; it does not apply to the
// download.
constexpr size_t kMaxFileBytes = 1024 * 1024;
}  // namespace

bool FileRemoteConfigPlatform::ApplyText(const std::string& text, const std::string& origin) {
    // With exceptions turned off, bad JSON yields a discarded value, tested next. Valid JSON such
    // as an array is refused too, because values are looked up by field name.
    nlohmann::json values = nlohmann::json::parse(text, nullptr, false);
    if (values.is_discarded() || !values.is_object()) {
        SDKLog::Error("FileRemoteConfig, remote config from " + origin +
                          " is not a JSON object; keeping the built-in defaults.", kTag);
        return false;
    }
    int applied = ApplyRemoteValues(values);
    SDKLog::Info("FileRemoteConfig, applied " + std::to_string(applied) + " remote values from " + origin + ".", kTag);
    return true;
}

void FileRemoteConfigPlatform::Initialize(bool dataSharable) {
    (void)dataSharable;
    // Comes before any value is read, so being initialised does not mean the remote values are in
    // place; RemoteFetched marks that.
    InitializeFinished();
    // A set file takes full precedence: if it cannot be read, the address is not tried as a
    // fallback.
    if (!source_.empty()) {
        std::string why;
        if (auto text = pw::engine::core::ReadRegularFile(source_, kMaxFileBytes, why))
            ApplyText(*text, "file '" + source_ + "'");
        else
            SDKLog::Error("FileRemoteConfig, cannot read the remote config file '" + source_ + "' (" + why +
                              "); keeping the built-in defaults.",
                          kTag);
        RemoteFetched();
        return;
    }
    const std::string& url = Settings().RemoteConfigUrl;
    if (url.empty()) {
        RemoteFetched();
        return;
    }
    if (!Http::IsHttpUrl(url)) {
        SDKLog::Error("FileRemoteConfig, RemoteConfigUrl must be an http or https address; keeping the built-in defaults.",
                      kTag);
        RemoteFetched();
        return;
    }
    Http::Instance().Get(
        url,
        [this](const HttpResponse& r) {
            if (!r.IsSuccess()) {
                // An empty error text means the server did answer, so the status code is logged
                // instead.
                std::string why = r.error.empty() ? "status " + std::to_string(r.status) : r.error;
                SDKLog::Error("FileRemoteConfig, fetching remote config failed (" + why +
                                  "); keeping the built-in defaults.", kTag);
            } else {
                ApplyText(r.body, "the remote config address");
            }
            RemoteFetched();
        },
        &HostComponent());
}

}  // namespace Tandrel::MarketingSDK::Production::RemoteConfig
