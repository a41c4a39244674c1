// The primitives under the text cipher (HelperCipher.h): MD5, two-key Triple DES in ECB mode with
// PKCS#7 padding, and Base64 encoding. OpenSSL natively (CipherCrypto.cpp); mbed TLS in the web
// build (web/CipherCrypto.cpp). Both give the same bytes.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace Tandrel::Helper::CipherCrypto {

using Bytes = std::vector<unsigned char>;

// The MD5 digest of `text`; false when the digest could not be made.
bool Md5(const std::string& text, unsigned char digest[16]);
// Enciphers (padding) or deciphers (checking and removing the padding) `in` with the 16-byte key
// (bytes 0-7 the first and third DES key, 8-15 the second); false on bad padding or failure.
bool TripleDesEcb(bool encrypt, const unsigned char key[16], const unsigned char* in, size_t size, Bytes& out);
// Standard Base64 with padding and no line breaks.
std::string Base64(const Bytes& bytes);

}  // namespace Tandrel::Helper::CipherCrypto
