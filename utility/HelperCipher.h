// The text cipher of Tandrel::Helper: Encrypt turns a text into a printable enciphered text and
// Decrypt turns it back. Key: the MD5 digest of the pass phrase, as a two-key Triple DES key
// (bytes 0-7 the first and third DES key, 8-15 the second); Triple DES in ECB mode with PKCS#7
// padding over the text's UTF-8 bytes; standard Base64 (no line breaks) for the enciphered form.
// The pass phrase is a setting: the field "passPhrase" of the asset "CipherSettings", read on first
// use, or the one given to SetCipherPassPhrase. Both operations read it from there.
//
// Tandrel::Helper is a namespace, so the rest of the helper library can add its own functions to it
// in files of their own.
#pragma once
#include <optional>
#include <string>

namespace Tandrel::Helper {

struct CipherResult {
    bool ok = false;
    std::string text;   // the enciphered or deciphered text when ok
    std::string error;  // why not, otherwise
};

// Never fails once a pass phrase is set; fails when the settings give none.
CipherResult Encrypt(const std::string& input);
// Fails on text that is not Base64, a cipher whose length is not a multiple of 8, or a last block
// without valid padding (damage or another pass phrase). Invalid UTF-8 becomes U+FFFD.
CipherResult Decrypt(const std::string& input);

// Overrides the pass phrase of the settings asset (tools, tests); empty goes back to the asset.
void SetCipherPassPhrase(const std::string& passPhrase);
// The pass phrase in force, or nullopt with the reason.
std::optional<std::string> CipherPassPhrase(std::string& error);

}  // namespace Tandrel::Helper
