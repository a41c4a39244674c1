// The remote-config reader: a file given as the remote-config source, read by the file adapter into
// the registered remote-configurable classes, then read back in the service's flat form.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/RemoteConfigs.h"
#include "marketing/core/RemoteConfig/RemoteConfigPlatformBase.h"
#include "marketing/core/Settings.h"
#include "marketing/production/FileRemoteConfigPlatform.h"
#include "tests/fuzz/FuzzSupport.h"

using Tandrel::MarketingSDK::Core::RemoteConfig::RemoteConfigClasses;
using Tandrel::MarketingSDK::Core::RemoteConfig::RemoteConfigPlatformBase;
using Tandrel::MarketingSDK::Production::RemoteConfig::FileRemoteConfigPlatform;

namespace {
class Host : public pw::engine::core::Component {};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pw::fuzz::SetUpGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto file = pw::fuzz::WriteScratchFile("remote.json", data, size);
    pw::engine::core::Engine engine;
    auto* host = engine.scene().CreateGameObject("Host")->AddComponent<Host>();
    Tandrel::MarketingSDK::Core::Settings settings;
    FileRemoteConfigPlatform::SetSource(file.string());
    FileRemoteConfigPlatform platform(*host, settings);
    platform.Initialize(false);
    (void)RemoteConfigPlatformBase::GetDefaultValuesDictionary(RemoteConfigClasses::AllFields());
    RemoteConfigs::ResetToDefaults();
    engine.scene().DestroyAll();
    return 0;
}
