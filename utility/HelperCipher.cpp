/*
 * Chains the cipher steps in both directions and hands back a reason when one of them fails.
 * Encrypt goes from pass phrase to MD5 key to Triple DES to Base64; Decrypt decodes the text and
 * checks its length first, deciphers it with the key made the same way and then repairs the UTF-8.
 * Both depend on the override phrase, a process-wide static that nothing here locks, so set it
 * before other threads use the cipher.
 */
#include "utility/HelperCipher.h"

#include <vector>

#include "engine/core/Assets.h"
#include "utility/CipherCrypto.h"

namespace Tandrel::Helper {

namespace {

std::string& overridePhrase() {
    static std::string phrase;
    return phrase;
}

using CipherCrypto::Bytes;

CipherResult Failed(std::string why) {
    return CipherResult{false, {}, std::move(why)};
}

bool Key(const std::string& passPhrase, unsigned char key[16]) {
    return CipherCrypto::Md5(passPhrase, key);
}

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Standard Base64: length a multiple of 4, padding only at the end.
std::optional<Bytes> FromBase64(const std::string& s) {
    if (s.size() % 4 != 0) return std::nullopt;
    Bytes out;
    out.reserve(s.size() / 4 * 3);
    // Each group of four characters packs 4 * 6 = 24 bits into v, which gives up to three bytes.
    // In "TQ==" T is 19 and Q is 16, so v ends as 0x4D0000, and the two pads leave only the first
    // byte, 0x4D.
    for (size_t i = 0; i < s.size(); i += 4) {
        bool lastGroup = i + 4 == s.size();
        int pad = 0;
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = s[i + k];
            // Padding fits only the last two places of the last group; it still shifts v, so the
            // byte positions used below stay the same.
            if (c == '=' && lastGroup && k >= 2) {
                ++pad;
                v <<= 6;
                continue;
            }
            int x = Sextet(c);
            // A digit after padding, as in "TQ=A", is refused here too.
            if (x < 0 || pad > 0) return std::nullopt;
            v = (v << 6) | static_cast<uint32_t>(x);
        }
        out.push_back(static_cast<unsigned char>(v >> 16));
        if (pad < 2) out.push_back(static_cast<unsigned char>(v >> 8));
        if (pad < 1) out.push_back(static_cast<unsigned char>(v));
    }
    return out;
}

// The bytes as UTF-8, each invalid sequence replaced by U+FFFD.
std::string ValidUtf8(const Bytes& b) {
    std::string out;
    out.reserve(b.size());
    const char* replacement = "\xEF\xBF\xBD";
    size_t i = 0;
    while (i < b.size()) {
        unsigned char c = b[i];
        size_t need = 0;
        uint32_t min = 0, cp = 0;
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            need = 1, min = 0x80, cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            need = 2, min = 0x800, cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            need = 3, min = 0x10000, cp = c & 0x07;
        } else {
            // Reached by a stray continuation byte, by C0 and C1, which could only start overlong
            // forms, and by F5 and up, which would pass U+10FFFF.
            out += replacement;
            ++i;
            continue;
        }
        size_t k = 1;
        // Stops at the first byte that is not a continuation or at the end of the data, leaving k
        // as the number of bytes taken. E2 82 AC gives k = 3 and U+20AC; E2 82 41 stops at k = 2
        // and becomes one replacement, after which 41 is read as "A".
        for (; k <= need && i + k < b.size() && (b[i + k] & 0xC0) == 0x80; ++k)
            cp = (cp << 6) | (b[i + k] & 0x3F);
        // The minimum turns away overlong forms: E0 80 80 has the right shape but yields 0, below
        // 0x800.
        if (k <= need || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += replacement;
            i += k == 1 ? 1 : k;  // the valid start of a broken sequence counts as one
            continue;
        }
        out.append(reinterpret_cast<const char*>(&b[i]), need + 1);
        i += need + 1;
    }
    return out;
}

}  // namespace

void SetCipherPassPhrase(const std::string& passPhrase) {
    overridePhrase() = passPhrase;
}

std::optional<std::string> CipherPassPhrase(std::string& error) {
    if (!overridePhrase().empty()) return overridePhrase();
    auto settings = pw::engine::core::Assets::LoadJson("CipherSettings");
    // The order of these tests matters: the field is looked up only once the asset is known to be
    // an object that holds it.
    if (!settings || !settings->is_object() || !settings->contains("passPhrase") ||
        !(*settings)["passPhrase"].is_string() || (*settings)["passPhrase"].get<std::string>().empty()) {
        error = "the cipher has no pass phrase: the asset CipherSettings gives no \"passPhrase\" text";
        return std::nullopt;
    }
    return (*settings)["passPhrase"].get<std::string>();
}

CipherResult Encrypt(const std::string& input) {
    std::string error;
    auto phrase = CipherPassPhrase(error);
    if (!phrase) return Failed(error);
    unsigned char key[16];
    Bytes cipher;
    if (!Key(*phrase, key) ||
        !CipherCrypto::TripleDesEcb(true, key, reinterpret_cast<const unsigned char*>(input.data()), input.size(), cipher))
        return Failed("the cipher could not be run");
    return CipherResult{true, CipherCrypto::Base64(cipher), {}};
}

CipherResult Decrypt(const std::string& input) {
    std::string error;
    auto phrase = CipherPassPhrase(error);
    if (!phrase) return Failed(error);
    auto bytes = FromBase64(input);
    if (!bytes) return Failed("the text is not valid Base64");
    // Padding adds at least one byte, so even an empty text enciphers to 8 bytes, and an empty
    // input here cannot come from Encrypt.
    if (bytes->empty() || bytes->size() % 8 != 0)
        return Failed("the enciphered text's length is not a whole number of 8-byte blocks");
    unsigned char key[16];
    if (!Key(*phrase, key)) return Failed("the cipher could not be run");
    Bytes plain;
    if (!CipherCrypto::TripleDesEcb(false, key, bytes->data(), bytes->size(), plain))
        return Failed("the text does not decipher (damaged, or enciphered with another pass phrase)");
    return CipherResult{true, ValidUtf8(plain), {}};
}

}  // namespace Tandrel::Helper
