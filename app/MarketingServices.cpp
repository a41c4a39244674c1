// The game's runs use the marketing layer's own analytics, app-tracking, consent and native-feature
// parts (tests plug in their own, or none).
#include "marketing/core/MarketingSDK.h"

namespace {

[[maybe_unused]] const bool kBuiltInMarketingServices =
    (Tandrel::MarketingSDK::Core::MarketingSDK::Factories::builtInServices = true);

}  // namespace
