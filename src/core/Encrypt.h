#pragma once
// Hashing, the kept login's password encryption and Base64 text. Stateless, class-wide.

#include <optional>
#include <string>
#include <string_view>

namespace karuvel {

class Encrypt {
public:
    Encrypt() = delete;

    // Lower-case hex MD5 of the text's UTF-8 bytes: always 32 characters.
    static std::string MD5Hash(std::string_view text);

    // AES-256-CBC (PKCS#7) of the text's UTF-16LE bytes; key and IV from PBKDF2-HMAC-SHA1 (1000
    // iterations, 48 bytes) of the pass phrase and the "salt" setting. Returns Base64. Throws
    // std::runtime_error when the clear text is not valid UTF-8 or the cipher fails.
    static std::string EncryptAes(std::string_view clearText, std::string_view passPhrase);
    // The clear text; on any failure the input itself, with every space turned back into "+". Never
    // throws, so a failure cannot be told from a text that decrypts to itself: use TryDecryptAes for that.
    static std::string DecryptAes(std::string_view cipherText, std::string_view passPhrase);
    // The same decryption, but empty when it fails (not Base64, wrong length, bad padding, bytes that
    // are not UTF-16 text).
    static std::optional<std::string> TryDecryptAes(std::string_view cipherText, std::string_view passPhrase);

    // Base64 of the text's UTF-8 bytes.
    static std::string Base64Encode(std::string_view text);
    // The decoded bytes as UTF-8 text; "invalido" when the input is not strict Base64 or the bytes are
    // not UTF-8 text.
    static std::string Base64Decode(std::string_view base64);
};

}  // namespace karuvel
