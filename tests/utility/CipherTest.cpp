/*
 * Checks the Tandrel text cipher from several sides: the length and repetition of its Base64
 * output, round trips, the input it refuses, agreement with the openssl tool, and the program's
 * own cipher command. The pass phrase is state shared by the whole process; it comes from the
 * settings asset under the Assets root unless an override is set, and the override wins. The
 * fixture therefore puts root and override in place before each test. Encrypt and Decrypt report
 * failure through a result with `ok` and `error`, which the tests read instead of catching
 * exceptions.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "tests/support/RunCommand.h"
#include "utility/HelperCipher.h"

using pw::test::RunBinary;
namespace fs = std::filesystem;

namespace {

// A failure is recorded without ending the test, so the caller carries on with whatever text the
// result holds.
std::string MustEncrypt(const std::string& t) {
    auto r = Tandrel::Helper::Encrypt(t);
    EXPECT_TRUE(r.ok) << r.error;
    return r.text;
}

class Cipher : public ::testing::Test {
protected:
    // The root is set every time because one test points it at a temporary directory and does not
    // put it back.
    void SetUp() override {
        pw::engine::core::Assets::SetRoot(PW_ASSETS_DIR);
        Tandrel::Helper::SetCipherPassPhrase("");
    }
    void TearDown() override { Tandrel::Helper::SetCipherPassPhrase(""); }
};

}  // namespace

TEST_F(Cipher, LengthsFollowTheBlockAndBase64Sizes) {
    std::string empty = MustEncrypt("");
    EXPECT_EQ(empty.size(), 12u);
    EXPECT_EQ(empty.back(), '=');
    // Eight cipher bytes are two full groups of three and a rest of two, and a rest of two is
    // written as three characters and one equals sign.
    EXPECT_NE(empty[10], '=') << "one equals sign: " << empty;
    EXPECT_EQ(MustEncrypt("ABCDEFGH").size(), 24u);
    // Padding adds 1 to 8 bytes, so a text that already fills its blocks gains a whole one. For n
    // = 7 that is 8 bytes and 12 characters, for n = 8 it is 16 bytes and 24 characters.
    for (size_t n = 0; n < 40; ++n) {
        size_t cipherBytes = 8 * (n / 8 + 1);
        EXPECT_EQ(MustEncrypt(std::string(n, 'x')).size(), 4 * ((cipherBytes + 2) / 3)) << n;
    }
}

TEST_F(Cipher, IsDeterministicBlockByBlock) {
    EXPECT_EQ(MustEncrypt("same text"), MustEncrypt("same text"));
    // Six equal 8-byte blocks: bytes 0-23 and 24-47 of the cipher are equal, and 24 bytes are exactly
    // 32 Base64 characters, so the first two groups of 32 characters are equal.
    std::string same = MustEncrypt(std::string(48, 'A'));
    ASSERT_EQ(same.size(), 76u);  // 56 cipher bytes
    EXPECT_EQ(same.substr(0, 32), same.substr(32, 32));
    // The changed byte, number 47, lies in the sixth block, so the first 24 cipher bytes stay the
    // same and the difference shows in the second group of 32 characters.
    std::string other = MustEncrypt(std::string(47, 'A') + "B");
    EXPECT_EQ(other.substr(0, 32), same.substr(0, 32)) << "no chaining: earlier blocks do not change";
    EXPECT_NE(other.substr(32, 32), same.substr(32, 32));
}

TEST_F(Cipher, RoundTripsEveryText) {
    // The lengths fall below, on and above the block size, with multi-byte characters among them.
    // The text with a nul inside is given its length of 10, as it would otherwise end at the nul.
    for (const std::string& t :
         {std::string(""), std::string("a"), std::string("exactly8"), std::string("héllo wörld — 12345678"),
          std::string("日本語のテキスト"), std::string("emoji 😀 and \"quotes\" \\ \n"),
          std::string("nul\0inside", 10), std::string(1000, 'z')}) {
        auto back = Tandrel::Helper::Decrypt(MustEncrypt(t));
        ASSERT_TRUE(back.ok) << back.error;
        EXPECT_EQ(back.text, t);
    }
}

TEST_F(Cipher, DecryptRefusesWhatIsNotACipherText) {
    std::string valid = MustEncrypt("some text");
    std::string damaged = valid;
    // Nine characters of text become 16 cipher bytes, written as 24 characters with two equals
    // signs at the end. The third character from the end is thus the last one carrying data, and
    // the choice between A and B makes sure that it changes.
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';
    // Some of these are well-formed Base64 of the wrong size: four characters without padding hold
    // 3 bytes and twelve with two equals signs hold 7, neither a multiple of 8. A line break after
    // a valid text is refused too.
    for (const std::string& t :
         {std::string("abc"), std::string("!!!!"), std::string("QUJD"), std::string(""),
          std::string("QUJDREVGRw=="), std::string("QU=D"), valid + "\n", damaged}) {
        auto r = Tandrel::Helper::Decrypt(t);
        EXPECT_FALSE(r.ok) << "'" << t << "' gave '" << r.text << "'";
        EXPECT_FALSE(r.error.empty());
    }
    Tandrel::Helper::SetCipherPassPhrase("another pass phrase");
    EXPECT_FALSE(Tandrel::Helper::Decrypt(valid).ok);
}

TEST_F(Cipher, InvalidUtf8BecomesReplacementCharacters) {
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape before it.
    auto r =
        Tandrel::Helper::Decrypt(MustEncrypt("a\xFF"
                                             "b\xC3"));
    ASSERT_TRUE(r.ok);
    // The bytes EF BF BD are U+FFFD in UTF-8. FF never occurs in UTF-8, and C3 opens a sequence
    // that the end of the text cuts off; each gives one replacement character.
    EXPECT_EQ(r.text,
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

TEST_F(Cipher, PassPhraseComesFromTheSettingsAsset) {
    // The process id keeps test runs that go on at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("pw-cipher-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string fromAsset = MustEncrypt("text");
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the root is switched to its directory.
    std::ofstream(dir / "CipherSettings.json") << R"({"passPhrase":"Other:Phrase#123"})";
    pw::engine::core::Assets::SetRoot(dir);
    // A different result shows that the phrase follows the new root and is not kept from the
    // encryption above.
    EXPECT_NE(MustEncrypt("text"), fromAsset);
    Tandrel::Helper::SetCipherPassPhrase("Other:Phrase#123");
    pw::engine::core::Assets::SetRoot(dir / "missing");
    EXPECT_TRUE(Tandrel::Helper::Encrypt("text").ok) << "the override needs no asset";
    Tandrel::Helper::SetCipherPassPhrase("");
    EXPECT_FALSE(Tandrel::Helper::Encrypt("text").ok) << "no pass phrase, no cipher";
    fs::remove_all(dir);
}

namespace {
// Runs a shell pipeline of the openssl tool (fixed commands; inputs through files).
std::string Shell(const std::string& command) {
    // The exit status is not looked at: a failed command shows up as empty or different text in
    // the caller's comparison. Line ends at the end are cut from the output, so the texts compared
    // must not end in one themselves.
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}
}  // namespace

TEST_F(Cipher, AgreesWithTheOpensslTool) {
    fs::path dir = fs::temp_directory_path() / ("pw-openssl-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string phrase = "Test-Phrase!42xyz";
    Tandrel::Helper::SetCipherPassPhrase(phrase);
    // Written without a line end, since the digest has to cover exactly the bytes of the phrase.
    std::ofstream(dir / "phrase", std::ios::binary) << phrase;
    // With -r the digest comes first on the line; its 32 hex digits are the 16 bytes that des-ede
    // takes as its key.
    std::string key = Shell("openssl dgst -md5 -r < " + (dir / "phrase").string() + " | cut -c1-32");
    ASSERT_EQ(key.size(), 32u) << key;
    for (const std::string& t :
         {std::string(""), std::string("12345678"), std::string("héllo wörld — 12345678")}) {
        std::ofstream(dir / "plain", std::ios::binary) << t;
        std::string theirs =
            Shell("openssl enc -des-ede -K " + key + " -nosalt -a -A < " + (dir / "plain").string());
        EXPECT_EQ(MustEncrypt(t), theirs) << t;
        // The other direction: the tool has to read what Encrypt wrote.
        std::ofstream(dir / "cipher") << MustEncrypt(t) << "\n";
        EXPECT_EQ(
            Shell("openssl enc -d -des-ede -K " + key + " -nosalt -a -A < " + (dir / "cipher").string()), t);
    }
    fs::remove_all(dir);
}

TEST_F(Cipher, CommandLine) {
    auto e = RunBinary(PW_BINARY, {"cipher", "encrypt", ""});
    EXPECT_EQ(e.status, 0);
    // Twelve Base64 characters and the line end.
    EXPECT_EQ(e.out.size(), 13u) << e.out;
    EXPECT_EQ(e.out, MustEncrypt("") + "\n") << "the command uses the settings asset's pass phrase";
    std::string t = "héllo wörld — 12345678";
    auto enc = RunBinary(PW_BINARY, {"cipher", "encrypt", t});
    // The line end is cut off because Decrypt refuses a text that carries one.
    auto dec = RunBinary(PW_BINARY, {"cipher", "decrypt", enc.out.substr(0, enc.out.size() - 1)});
    EXPECT_EQ(dec.status, 0);
    EXPECT_EQ(dec.out, t + "\n");
    EXPECT_NE(RunBinary(PW_BINARY, {"cipher", "decrypt", "abc"}).status, 0);
    EXPECT_EQ(RunBinary(PW_BINARY, {"cipher", "rot13", "abc"}).status, 2);
    EXPECT_EQ(RunBinary(PW_BINARY, {"cipher", "--help"}).status, 0);
}
