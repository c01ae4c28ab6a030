/*
 * Encrypts text under a pass phrase and reads it back, with small MD5 and Base64 helpers beside
 * it. Encryption goes from UTF-8 to UTF-16LE, through AES-CBC, to Base64, and TryDecryptAes walks
 * the same steps backwards. Both directions call Derive, which rebuilds key and IV from the pass
 * phrase and the "salt" setting, so nothing but the cipher text has to be kept.
 */
#include "core/Encrypt.h"

#include "platform/crypto/Base64.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Settings.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <stdexcept>

namespace karuvel {
namespace {

namespace crypto = engine::crypto;

// Part of the stored format, like the salt: another count derives another key and IV, and existing
// cipher texts no longer decrypt.
constexpr int kIterations = 1000;

struct KeyAndIv {
    crypto::Bytes key;
    crypto::Bytes iv;
};

// Key and IV come from one 48-byte derivation: the first 32 bytes and the next 16.
std::optional<KeyAndIv> Derive(std::string_view passPhrase) {
    const std::string salt = engine::Settings::Get().GetString("salt");
    crypto::Bytes derived = crypto::Pbkdf2HmacSha1(crypto::AsBytes(passPhrase), crypto::AsBytes(salt), kIterations,
                                                   crypto::kAesKeySize + crypto::kAesIvSize);
    // A result of any other length would make the fixed split below run past its end.
    if (derived.size() != crypto::kAesKeySize + crypto::kAesIvSize) return std::nullopt;
    KeyAndIv out;
    out.key.assign(derived.begin(), derived.begin() + crypto::kAesKeySize);
    out.iv.assign(derived.begin() + crypto::kAesKeySize, derived.end());
    return out;
}

// Stored cipher texts may have passed through a form or URL that turned "+" into spaces.
std::string SpacesToPlus(std::string_view text) {
    std::string out(text);
    // A space is not in the Base64 alphabet, so this cannot damage an intact text.
    std::replace(out.begin(), out.end(), ' ', '+');
    return out;
}

}  // namespace

std::string Encrypt::MD5Hash(std::string_view text) { return crypto::Md5Hex(crypto::AsBytes(text)); }

std::string Encrypt::EncryptAes(std::string_view clearText, std::string_view passPhrase) {
    const auto utf16 = engine::text::Utf8ToUtf16Le(clearText);
    if (!utf16) throw std::runtime_error("EncryptAes: the text is not valid UTF-8");
    const auto keys = Derive(passPhrase);
    if (!keys) throw std::runtime_error("EncryptAes: key derivation failed");
    const auto cipher = crypto::AesCbcEncrypt(keys->key, keys->iv, *utf16);
    if (!cipher) throw std::runtime_error("EncryptAes: encryption failed");
    return crypto::Base64Encode(*cipher);
}

std::optional<std::string> Encrypt::TryDecryptAes(std::string_view cipherText, std::string_view passPhrase) {
    const auto cipher = crypto::Base64Decode(SpacesToPlus(cipherText));
    if (!cipher) return std::nullopt;
    const auto keys = Derive(passPhrase);
    if (!keys) return std::nullopt;
    const auto plain = crypto::AesCbcDecrypt(keys->key, keys->iv, *cipher);
    if (!plain) return std::nullopt;
    return engine::text::Utf16LeToUtf8(*plain);
}

// Does not report failure: the caller gets the input back, with its spaces turned into "+". Use
// TryDecryptAes where a failure must be told from a clear text.
std::string Encrypt::DecryptAes(std::string_view cipherText, std::string_view passPhrase) {
    if (auto clear = TryDecryptAes(cipherText, passPhrase)) return std::move(*clear);
    return SpacesToPlus(cipherText);
}

std::string Encrypt::Base64Encode(std::string_view text) { return crypto::Base64Encode(crypto::AsBytes(text)); }

std::string Encrypt::Base64Decode(std::string_view base64) {
    const auto bytes = crypto::Base64Decode(base64);
    // Malformed Base64 and bytes that are not UTF-8 give the same marker word, so callers compare
    // against it instead of catching an exception.
    if (!bytes) return "invalido";
    std::string text = crypto::AsText(*bytes);
    // Bytes that are not text cannot be a venue id or anything else we decode; say so instead of
    // passing mangled text on.
    if (!engine::text::IsValidUtf8(text)) return "invalido";
    return text;
}

}  // namespace karuvel
