/*
 * Checks hashing, AES encryption and Base64 against fixed results and by round trips. The three
 * report failure differently, and callers depend on it: DecryptAes hands its input back,
 * TryDecryptAes returns no value, Base64Decode returns a fixed word, and EncryptAes throws on text
 * that is not UTF-8.
 */
#include "core/Encrypt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace karuvel {
namespace {

TEST(EncryptMd5, LowerCaseHexOfUtf8Bytes) {
    struct Case {
        const char* text;
        const char* md5;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"\xC3\xB1", "94e9342ecbb1458b6043ecd3bfcbc192"},  // "ñ" as UTF-8
    };
    for (const auto& c : cases) {
        const std::string md5 = Encrypt::MD5Hash(c.text);
        EXPECT_EQ(md5, c.md5);
    }
}

// Vectors computed with the openssl tool for the same derivation (the default "salt" setting).
TEST(EncryptAes, KnownCipherTexts) {
    // Four bytes and no bytes both give 24 Base64 characters, which is one 16-byte block: padding
    // is added even to an empty text.
    EXPECT_EQ(Encrypt::EncryptAes("hola", "passphrase"), "4kCzkQftxC4pSPKmEJDcoD==");
    EXPECT_EQ(Encrypt::EncryptAes("", "passphrase"), "Po+0+Zrcd7Knlnnl5pVsWQ==");
}

TEST(EncryptAes, RoundTrips) {
    const std::string phrase = "89abcdef012345677.389056";
    // The lengths matter as much as the characters: a text of exactly 16 bytes needs a whole
    // further block of padding, and 300 bytes run over many blocks.
    const std::string texts[] = {"",
                                 "hola",
                                 "Contrase\xC3\xB1"
                                 "a \xE2\x82\xAC 12",
                                 "\xF0\x9F\x8E\xB0 jackpot",
                                 "exactly 16 bytes",
                                 std::string(300, 'x')};
    for (const std::string& t : texts) {
        const std::string cipher = Encrypt::EncryptAes(t, phrase);
        EXPECT_EQ(Encrypt::DecryptAes(cipher, phrase), t);
        EXPECT_EQ(Encrypt::TryDecryptAes(cipher, phrase), std::optional<std::string>(t));
    }
}

// Form decoding turns a plus sign into a space, so spaces are turned back before the Base64 is
// read. The clear text is empty here, which shows that TryDecryptAes tells a decrypted "" from a
// failure.
TEST(EncryptAes, SpacesStandForPlusSigns) {
    std::string damaged = "Po+0+Zrcd7Knlnnl5pVsWQ==";
    std::replace(damaged.begin(), damaged.end(), '+', ' ');
    EXPECT_EQ(Encrypt::DecryptAes(damaged, "passphrase"), "");
    EXPECT_EQ(Encrypt::TryDecryptAes(damaged, "passphrase"), std::optional<std::string>(""));
}

TEST(EncryptAes, FailuresGiveTheInputBackOrNothing) {
    struct Case {
        const char* what;
        std::string input;
        std::string returned;  // by DecryptAes
    };
    // "aG9sYQ==" is valid Base64 but holds only 4 bytes, less than one cipher block. The empty
    // input fails as well, since even an empty clear text encrypts to a full block.
    const Case cases[] = {
        {"wrong pass phrase", "4kCzkQftxC4pSPKmEJDcoD==", "4kCzkQftxC4pSPKmEJDcoD=="},
        {"not Base64, spaces come back as plus", "no es base64", "no+es+base64"},
        {"not whole blocks", "aG9sYQ==", "aG9sYQ=="},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Encrypt::DecryptAes(c.input, "other phrase"), c.returned) << c.what;
        EXPECT_FALSE(Encrypt::TryDecryptAes(c.input, "other phrase").has_value()) << c.what;
    }
}

TEST(EncryptAes, ClearTextThatIsNotUtf8IsRefused) {
    EXPECT_THROW(Encrypt::EncryptAes("\xFF\xFE", "p"), std::runtime_error);
}

TEST(EncryptBase64, EncodeAndStrictDecode) {
    EXPECT_EQ(Encrypt::Base64Encode("hola"), "aG9sYQ==");
    EXPECT_EQ(Encrypt::Base64Encode("\xC3\xB1"), "w7E=");
    struct Case {
        const char* input;
        const char* decoded;
    };
    // White space is dropped before the length is checked, so the 11 characters of the line-break
    // case count as 8. In "aG9sYR==" the R stands for 010001, whose last four bits belong to no
    // byte and must be zero, as in Q (010000).
    const Case cases[] = {
        {"aG9sYQ==", "hola"},      {"w7E=", "\xC3\xB1"}, {"", ""},
        {"abc", "invalido"},        // length not a multiple of four
        {"aG9sYQ", "invalido"},     // padding left out
        {"aG9s YQ==\r\n", "hola"},  // white space is skipped (a venue code ending in a line break)
        {"aG9sYR==", "invalido"},   // unused bits set
        {"a=G9", "invalido"},       // padding in the middle
        {"/w==", "invalido"},       // the byte 0xFF is not text
    };
    for (const auto& c : cases) EXPECT_EQ(Encrypt::Base64Decode(c.input), c.decoded) << c.input;
}

}  // namespace
}  // namespace karuvel
