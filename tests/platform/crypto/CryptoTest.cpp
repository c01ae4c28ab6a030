#include "platform/crypto/Base64.h"
#include "platform/crypto/Crypto.h"
#include "support/ErrorLog.h"

#include <gtest/gtest.h>

namespace {

using namespace engine::crypto;

// ASCII only: each character followed by a zero byte.
Bytes Utf16LeOfAscii(std::string_view text) {
    // "hola" becomes 8 bytes: 68 00 6f 00 6c 00 61 00.
    Bytes out;
    for (char c : text) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(0);
    }
    return out;
}

struct KeyAndIv {
    Bytes key, iv;
};

KeyAndIv DeriveFromPassphrase(std::string_view passphrase) {
    // 48 bytes are the 32-byte AES-256 key plus the 16-byte IV. The expected ciphertexts below
    // depend on this salt and the 1000 rounds.
    Bytes derived = Pbkdf2HmacSha1(AsBytes(passphrase), AsBytes("Koft Zarnuble"), 1000, 48);
    return {Bytes(derived.begin(), derived.begin() + 32), Bytes(derived.begin() + 32, derived.end())};
}

TEST(Crypto, Md5IsLowerCaseHex) {
    EXPECT_EQ(Md5Hex(AsBytes("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex(AsBytes("The quick brown fox jumps over the lazy dog")), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(Md5Hex(AsBytes("\xc3\xb1")), "94e9342ecbb1458b6043ecd3bfcbc192");  // the UTF-8 bytes of "ñ"
}

TEST(Crypto, Pbkdf2MatchesRfc6070) {
    // 20 bytes is exactly one SHA-1 output, so this covers a single PBKDF2 block.
    Bytes out = Pbkdf2HmacSha1(AsBytes("password"), AsBytes("salt"), 2, 20);
    EXPECT_EQ(out, (Bytes{0xea, 0x6c, 0x01, 0x4d, 0xc7, 0x2d, 0x6f, 0x8c, 0xcd, 0x1e,
                          0xd9, 0x2a, 0xce, 0x1d, 0x41, 0xf0, 0xd8, 0xde, 0x89, 0x57}));
    // Zero rounds is refused with an empty result.
    EXPECT_TRUE(Pbkdf2HmacSha1(AsBytes("p"), AsBytes("s"), 0, 20).empty());
}

// Vectors computed independently with `openssl kdf` and `openssl enc -aes-256-cbc -K -iv`.
TEST(Crypto, AesOfUtf16TextMatchesIndependentVectors) {
    KeyAndIv k = DeriveFromPassphrase("passphrase");
    struct Case {
        const char* clear;
        const char* base64;
    };
    // Both cases give one 16-byte block, hence 24 Base64 characters: "hola" is 8 bytes plus 8 of
    // padding, and the empty text is a whole block of padding.
    for (const Case& c : {Case{"hola", "4kAtaQzltP4sZLCpFWNwgQ=="}, Case{"", "Po+3+Eohh2Byzbkk5cIcFA=="}}) {
        auto cipher = AesCbcEncrypt(k.key, k.iv, Utf16LeOfAscii(c.clear));
        ASSERT_TRUE(cipher) << c.clear;
        EXPECT_EQ(Base64Encode(*cipher), c.base64);
        // Decryption starts from the literal, not from `cipher`, so each direction is checked on
        // its own.
        auto bytes = Base64Decode(c.base64);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(AesCbcDecrypt(k.key, k.iv, *bytes), Utf16LeOfAscii(c.clear));
    }
}

TEST(Crypto, AesDecryptReportsFailure) {
    engine::test::ExpectErrorLog("crypto: AES-256-CBC needs a 32-byte key");
    KeyAndIv k = DeriveFromPassphrase("passphrase");
    auto cipher = *AesCbcEncrypt(k.key, k.iv, AsBytes("a secret of some length"));
    EXPECT_FALSE(AesCbcDecrypt(k.key, k.iv, ByteView(cipher).first(cipher.size() - 1)));  // not whole blocks
    EXPECT_FALSE(AesCbcDecrypt(k.key, k.iv, Bytes{}));
    Bytes tampered = cipher;
    tampered.back() ^= 0x5a;  // the last block's padding no longer checks
    EXPECT_FALSE(AesCbcDecrypt(k.key, k.iv, tampered));
    EXPECT_FALSE(AesCbcEncrypt(ByteView(k.key).first(16), k.iv, AsBytes("x")));
    KeyAndIv other = DeriveFromPassphrase("another");
    auto wrong = AesCbcDecrypt(other.key, other.iv, cipher);
    EXPECT_TRUE(!wrong || AsText(*wrong) != "a secret of some length");
}

TEST(Base64, EncodesRfc4648Vectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [clear, encoded] : cases) {
        EXPECT_EQ(Base64Encode(AsBytes(clear)), encoded);
        auto decoded = Base64Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(AsText(*decoded), clear);
    }
    EXPECT_EQ(Base64Encode(Bytes{0xfb, 0xff, 0xbf}), "+/+/");
}

TEST(Base64, DecoderIsStrict) {
    const char* rejected[] = {
        "abc",       // length not a multiple of four
        "Zg=",       //
        "Zm9-",      // URL-safe alphabet
        "Zm_v",      //
        "Z===",      // three padding characters
        "====",      //
        "Zg==Zm9v",  // padding before the end
        "Zm=v",      // padding inside a group
        "Zh==",      // unused bits not zero
        "Zm9=",      // unused bits not zero
        "\xc3\xb1\xc3\xb1",
    };
    for (const char* text : rejected) EXPECT_FALSE(Base64Decode(text)) << '"' << text << '"';
    EXPECT_FALSE(Base64Decode(std::string_view("Zm9v\0\0\0\0", 8)));
    ASSERT_TRUE(Base64Decode(""));
    EXPECT_TRUE(Base64Decode("")->empty());
}

TEST(Base64, DecoderSkipsAsciiWhiteSpace) {
    const Bytes foo{'f', 'o', 'o'};
    for (const char* text : {"Zm9v\n", "Zm9v\r\n", " Zm 9v\t", "Z\vm\f9v", "\nZm\n9v\n"})
        EXPECT_EQ(Base64Decode(text), foo);
    EXPECT_EQ(Base64Decode("Zg=\r\n="), (Bytes{'f'}));
    EXPECT_EQ(Base64Decode(" \r\n"), Bytes{});
    // What is left must still be exact.
    for (const char* text : {"Zm9\nv=", "Zm 9", "Zg= =Zm9v", "Zm9v\xc2\xa0"}) EXPECT_FALSE(Base64Decode(text)) << text;
}

}  // namespace
