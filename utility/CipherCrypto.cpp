/*
 * Runs OpenSSL's EVP calls for the text cipher; a failed digest or cipher step returns false at
 * once.
 */
#include "utility/CipherCrypto.h"

#include <memory>

#include <openssl/evp.h>

namespace Tandrel::Helper::CipherCrypto {

namespace {
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
}  // namespace

bool Md5(const std::string& text, unsigned char digest[16]) {
    unsigned int n = 0;
    return EVP_Digest(text.data(), text.size(), digest, &n, EVP_md5(), nullptr) == 1 && n == 16;
}

bool TripleDesEcb(bool encrypt, const unsigned char key[16], const unsigned char* in, size_t size, Bytes& out) {
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_des_ede_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) != 1)
        return false;
    // Padding adds 1 to 8 bytes, so size + 8 has room for the result: 5 bytes become 8, and 8
    // become 16.
    out.resize(size + 8);
    int written = 0, last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in, static_cast<int>(size)) != 1) return false;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) return false;
    out.resize(static_cast<size_t>(written + last));
    return true;
}

std::string Base64(const Bytes& bytes) {
    // Four characters per started group of three bytes, plus one for the NUL that EVP_EncodeBlock
    // appends: 8 bytes need 4 * 3 + 1 = 13, and the resize to n = 12 drops the NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace Tandrel::Helper::CipherCrypto
