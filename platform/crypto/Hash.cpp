/*
 * Computes SHA-256 digests and PBKDF2 keys with HMAC-SHA1 through OpenSSL, and writes bytes as
 * lower-case hex. The functions share no changing state, and a failed OpenSSL call throws
 * CryptoError, so a partly filled buffer is not returned.
 */
#include "platform/crypto/Hash.hpp"

#include <openssl/evp.h>

namespace crypto {

Bytes Hash::Sha256(const Bytes& data) {
    Bytes digest(Sha256Size);
    unsigned int size = 0;
    // The reported size is compared too, which proves that the whole digest buffer was filled.
    if (EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 || size != Sha256Size)
        throw CryptoError("SHA-256 failed");
    return digest;
}

std::string Hash::Sha256Hex(const Bytes& data) { return ToHex(Sha256(data)); }

Bytes Hash::Pbkdf2HmacSha1(const Bytes& password, const Bytes& salt, int iterations, size_t length) {
    // Tested before the zero-length return, so a bad iteration count throws even when no output is
    // wanted.
    if (iterations < 1) throw CryptoError("PBKDF2 needs at least one iteration");
    Bytes out(length);
    if (length == 0) return out;
    // OpenSSL accepts a null pointer only with length 0; give it a valid one for empty inputs.
    static const uint8_t empty = 0;
    const char* pass = password.empty() ? reinterpret_cast<const char*>(&empty)
                                        : reinterpret_cast<const char*>(password.data());
    const uint8_t* saltData = salt.empty() ? &empty : salt.data();
    if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), saltData, static_cast<int>(salt.size()),
                          iterations, EVP_sha1(), static_cast<int>(length), out.data()) != 1)
        throw CryptoError("PBKDF2 failed");
    return out;
}

std::string Hash::ToHex(const Bytes& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // The high half goes first and each byte takes two digits, so 0x0A becomes "0a" with its
        // leading zero.
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 0x0f]);
    }
    return hex;
}

}  // namespace crypto
