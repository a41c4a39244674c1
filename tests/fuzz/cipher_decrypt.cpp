// The cipher: any text given to Decrypt, and the round trip of any text through Encrypt and Decrypt.
#include <cstdlib>

#include "tests/fuzz/FuzzSupport.h"
#include "utility/HelperCipher.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pw::fuzz::SetUpGame();
    pw::fuzz::UseShippedAssets();  // the pass phrase of the shipped cipher settings
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(pw::fuzz::Text(data, size));
    (void)Tandrel::Helper::Decrypt(text);
    Tandrel::Helper::CipherResult sealed = Tandrel::Helper::Encrypt(text);
    if (!sealed.ok || !Tandrel::Helper::Decrypt(sealed.text).ok) std::abort();
    return 0;
}
