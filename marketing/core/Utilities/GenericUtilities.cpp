#include "marketing/core/Utilities/GenericUtilities.h"

#include <cctype>

namespace Tandrel::MarketingSDK::Core::Utilities {

std::string GenericUtilities::RemoveWhitespace(const std::string& input) {
    std::string out;
    out.reserve(input.size());
    for (char c : input)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

void GenericUtilities::ReportUnresolved(const std::string& name, const std::string& fallback) {
    std::string text = "Could not find a type named '" + name + "'";
    text += fallback.empty() ? ", no adapter created." : ", creating the fallback type '" + fallback + "' instead.";
    SDKLog::Error(text, "CreateInstanceFromTypeName");
}

}  // namespace Tandrel::MarketingSDK::Core::Utilities
