// The cipher's primitives over mbed TLS (built from Debian's source package by scripts/web.sh).
// mbed TLS runs Triple DES on whole blocks only, so the PKCS#7 padding that OpenSSL's ECB mode adds
// and checks is done here, with the same rule: 1 to 8 bytes, each holding the count.
#include "utility/CipherCrypto.h"

#include <mbedtls/base64.h>
#include <mbedtls/des.h>
#include <mbedtls/md5.h>

namespace Tandrel::Helper::CipherCrypto {

namespace {
constexpr size_t kBlock = 8;
}  // namespace

bool Md5(const std::string& text, unsigned char digest[16]) {
    return mbedtls_md5_ret(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest) == 0;
}

bool TripleDesEcb(bool encrypt, const unsigned char key[16], const unsigned char* in, size_t size, Bytes& out) {
    if (!encrypt && (size == 0 || size % kBlock != 0)) return false;
    Bytes data(in, in + size);
    if (encrypt) data.resize(size + kBlock - size % kBlock, static_cast<unsigned char>(kBlock - size % kBlock));
    mbedtls_des3_context ctx;
    mbedtls_des3_init(&ctx);
    bool ok = (encrypt ? mbedtls_des3_set2key_enc(&ctx, key) : mbedtls_des3_set2key_dec(&ctx, key)) == 0;
    out.resize(data.size());
    for (size_t i = 0; ok && i < data.size(); i += kBlock)
        ok = mbedtls_des3_crypt_ecb(&ctx, data.data() + i, out.data() + i) == 0;
    mbedtls_des3_free(&ctx);
    if (!ok) return false;
    if (encrypt) return true;
    unsigned char pad = out.back();
    if (pad == 0 || pad > kBlock) return false;
    for (size_t i = out.size() - pad; i < out.size(); ++i)
        if (out[i] != pad) return false;
    out.resize(out.size() - pad);
    return true;
}

std::string Base64(const Bytes& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    size_t n = 0;
    if (mbedtls_base64_encode(reinterpret_cast<unsigned char*>(out.data()), out.size(), &n, bytes.data(),
                              bytes.size()) != 0)
        return {};
    out.resize(n);
    return out;
}

}  // namespace Tandrel::Helper::CipherCrypto
