// piecewise cipher encrypt|decrypt TEXT: the text cipher with the pass phrase of the settings asset.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/Game.h"
#include "engine/core/Assets.h"
#include "utility/HelperCipher.h"

namespace pw::app {

namespace {

const CommandUsage kUsage{
    "cipher",
    "usage: piecewise cipher encrypt TEXT [--assets DIR]\n"
    "       piecewise cipher decrypt TEXT [--assets DIR]\n"
    "\n"
    "Enciphers TEXT (Triple DES keyed by the MD5 of the pass phrase, printed in Base64), or deciphers\n"
    "such a text (exit 1 with an error when it is not one). The pass phrase is the \"passPhrase\" of\n"
    "the asset CipherSettings.json. '--' ends the options.\n"};

// Takes exactly two words, the mode and the text, so a text with spaces has to arrive as one
// quoted argument. The exit status is 0 when the result was printed, 1 when the cipher reported an
// error and 2 for wrong usage.
int Run(int argc, char** argv) {
    std::vector<std::string> args;
    std::string assets;
    auto status =
        ReadCommandWords(argc, argv, kUsage, args, [&](const std::string& a, const OptionValue& value) {
            // This return fixes the lambda's type as std::string, which is why the other returns
            // spell that type out; a bare literal would not compile.
            if (a != "--assets") return "unknown option '" + a + "'";
            const char* folder = value();
            if (!folder) return std::string("--assets needs a folder");
            assets = folder;
            return std::string();
        });
    if (status) return *status;
    if (args.size() != 2 || (args[0] != "encrypt" && args[0] != "decrypt"))
        return kUsage.Error("say encrypt or decrypt, then the text");
    // The root has to be set before the cipher runs, because the pass phrase is read from an
    // asset.
    engine::core::Assets::SetRoot(assets.empty() ? DefaultAssetsDir() : assets);
    auto result =
        args[0] == "encrypt" ? Tandrel::Helper::Encrypt(args[1]) : Tandrel::Helper::Decrypt(args[1]);
    if (!result.ok) {
        std::fprintf(stderr, "piecewise cipher: %s\n", result.error.c_str());
        return 1;
    }
    std::printf("%s\n", result.text.c_str());
    return 0;
}

CommandRegistrar registrar(Command{"cipher", "encipher or decipher a text", Run});

}  // namespace

}  // namespace pw::app
