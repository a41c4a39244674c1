// Registers the marketing layer's types: the settings records, its remote values class, the test
// screens and panel components, and the adapters by their full type names.
#pragma once

namespace Tandrel::MarketingSDK::Core {
void RegisterMarketingTypes();
// Plugs the analytics, app-tracking, consent and native-features parts into the facade's factories
// that are still unset; without them the facade runs with ads and remote configuration only.
void UseMarketingServices();
}
