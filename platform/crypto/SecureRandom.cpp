/*
 * Draws random bytes from OpenSSL and formats 16 of them as a GUID, throwing when the source
 * fails.
 */
#include "platform/crypto/SecureRandom.hpp"

#include <openssl/rand.h>

#include "platform/crypto/Hash.hpp"

namespace crypto {

Bytes SecureRandom::GetBytes(size_t count) {
    Bytes out(count);
    if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1)
        throw CryptoError("the secure random source failed");
    return out;
}

std::string SecureRandom::NewGuid() {
    Bytes b = GetBytes(16);
    // Byte 6 opens the third group: 0xab becomes 0x4b, so that group starts with 4.
    b[6] = static_cast<uint8_t>((b[6] & 0x0f) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
    const std::string hex = Hash::ToHex(b);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

}  // namespace crypto
