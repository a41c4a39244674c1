/*
 * Strips Unicode white space from UTF-8 text and keeps the process-wide list of registered adapter
 * classes. RemoveWhitespace walks the text one decoded sequence at a time. RememberClass fills the
 * class list and GetInheritedClassTypes reads it, so a class registered later is absent from
 * earlier results.
 */
#include "marketing/core/Utilities/GenericUtilities.h"

#include <utility>

namespace Tandrel::MarketingSDK::Core::Utilities {

namespace {

// Unicode's White_Space characters.
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// The code point of the UTF-8 sequence at `i` and its length; a malformed byte is a length of 1
// and no white space.
std::pair<char32_t, size_t> CodePointAt(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    // The lead byte's high bits give the length: 0xE2 >> 4 is 0xE, so 3. A stray continuation byte
    // such as 0x80 matches no row and gives 0.
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    // Tested before any continuation byte is read, so a sequence cut off by the end of the text
    // never reads past it. The length of 1 keeps the caller's loop moving.
    if (length == 0 || i + length > s.size()) return {0xFFFD, 1};
    if (length == 1) return {lead, 1};
    // Keeps the lead byte's payload bits: the mask is 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E3
    // 80 80 starts as 0x3, becomes 0xC0, then 0x3000, the ideographic space.
    char32_t c = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return {0xFFFD, 1};
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    return {c, length};
}

}  // namespace

std::string GenericUtilities::RemoveWhitespace(const std::string& input) {
    std::string out;
    out.reserve(input.size());
    for (size_t i = 0; i < input.size();) {
        auto [c, length] = CodePointAt(input, i);
        // Copies the source bytes rather than re-encoding the code point, so malformed bytes come
        // through unchanged.
        if (!IsWhiteSpace(c)) out.append(input, i, length);
        i += length;
    }
    return out;
}

std::vector<GenericUtilities::KnownClass>& GenericUtilities::KnownClasses() {
    // Built on the first call, so classes can be registered during static initialisation whatever
    // the order of the source files.
    static std::vector<KnownClass> classes;
    return classes;
}

void GenericUtilities::RememberClass(const std::string& fullName, std::type_index type,
                                     void (*throwPointer)()) {
    // Registering a name again replaces its entry in place: one entry per name, at its first
    // position.
    for (KnownClass& k : KnownClasses())
        if (k.fullName == fullName) {
            k = {fullName, type, throwPointer};
            return;
        }
    KnownClasses().push_back({fullName, type, throwPointer});
}

std::vector<std::string> GenericUtilities::GetInheritedClassTypes(const ClassType& baseType) {
    return GetInheritedClassTypes(std::vector<ClassType>{baseType});
}

std::vector<std::string> GenericUtilities::GetInheritedClassTypes(const std::vector<ClassType>& baseTypes) {
    std::vector<std::string> out;
    // Classes form the outer loop to give registration order, and the break stops one that matches
    // two bases from being listed twice. IsBaseOf also holds for the class itself, hence the type
    // test; a listed base that derives from another listed base is still returned.
    for (const KnownClass& k : KnownClasses())
        for (const ClassType& base : baseTypes)
            if (k.type != base.type() && base.IsBaseOf(k.throwPointer)) {
                out.push_back(k.fullName);
                break;
            }
    return out;
}

void GenericUtilities::ReportUnresolved(const std::string& name, const std::string& fallback) {
    std::string text = "Could not find a type named '" + name + "'";
    text += fallback.empty() ? ", no adapter created." : ", creating the fallback type '" + fallback + "' instead.";
    SDKLog::Error(text, "CreateInstanceFromTypeName");
}

}  // namespace Tandrel::MarketingSDK::Core::Utilities
