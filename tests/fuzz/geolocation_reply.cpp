// The geolocation service's reply body, as the consent controller reads it.
#include "marketing/core/GDPR/GDPRController.h"
#include "tests/fuzz/FuzzSupport.h"

using Tandrel::MarketingSDK::Core::GDPR::GDPRController;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pw::fuzz::SetUpGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bool parsed = false;
    if (auto geo = GDPRController::ParseGeoData(std::string(pw::fuzz::Text(data, size)), parsed))
        (void)GDPRController::IsListedCountry(geo->countryCode);
    return 0;
}
