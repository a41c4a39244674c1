// The marketing layer's settings asset "MarketingSettings", read from the assets root as the
// marketing facade reads it on first use.
#include "marketing/core/MarketingSDK.h"
#include "tests/fuzz/FuzzSupport.h"

using Tandrel::MarketingSDK::Core::MarketingSDK;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pw::fuzz::SetUpGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pw::fuzz::WriteScratchFile("MarketingSettings.json", data, size);
    MarketingSDK::UseSettings(std::nullopt);
    (void)MarketingSDK::Settings();
    return 0;
}
