#include "platform/crypto/Crypto.h"

#include "platform/engine/Log.h"

#include <openssl/evp.h>

#include <memory>

namespace engine::crypto {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<Bytes> RunAesCbc(ByteView key, ByteView iv, ByteView input, bool encrypt) {
    // OpenSSL takes the key and IV as bare pointers and reads 32 and 16 bytes from them, so
    // shorter views would be read past their end.
    if (key.size() != kAesKeySize || iv.size() != kAesIvSize) {
        LogError("crypto: AES-256-CBC needs a 32-byte key and a 16-byte IV");
        return std::nullopt;
    }
    // The smart pointer frees the context on every return path below.
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Padding makes encrypted output longer than its input: 16 plain bytes become 32. The spare
    // block leaves room for that.
    Bytes out(input.size() + EVP_MAX_BLOCK_LENGTH);
    int written = 0;
    int last = 0;
    // Update may hold back a block, which Final then writes after it. Encrypting 20 bytes writes
    // 16 and then 16; decrypting those 32 writes 16 and then 4, with the padding checked in Final.
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

}  // namespace

// Gives an empty string when OpenSSL cannot compute the digest, so a caller can tell failure from
// a real result.
std::string Md5Hex(ByteView data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_md5(), nullptr) != 1) {
        LogError("crypto: MD5 failed");
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: 0x3f becomes "3" and then "f".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0f];
    }
    return hex;
}

Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length) {
    if (iterations <= 0 || length == 0) return {};
    Bytes out(length);
    // OpenSSL wants non-null pointers even for empty inputs.
    static const char kEmpty = 0;
    const char* pass = password.empty() ? &kEmpty : reinterpret_cast<const char*>(password.data());
    const unsigned char* saltData = salt.empty() ? reinterpret_cast<const unsigned char*>(&kEmpty) : salt.data();
    if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), saltData, static_cast<int>(salt.size()), iterations,
                          EVP_sha1(), static_cast<int>(length), out.data()) != 1) {
        LogError("crypto: PBKDF2 failed");
        return {};
    }
    return out;
}

std::optional<Bytes> AesCbcEncrypt(ByteView key, ByteView iv, ByteView plain) {
    return RunAesCbc(key, iv, plain, true);
}

std::optional<Bytes> AesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher) {
    // Padding adds at least one byte, so even an empty plain text encrypts to 16 bytes; an empty
    // cipher text cannot be genuine.
    if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
    return RunAesCbc(key, iv, cipher, false);
}

}  // namespace engine::crypto
