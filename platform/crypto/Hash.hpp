#pragma once
// SHA-256 digests and PBKDF2 key derivation with HMAC-SHA1 (RFC 2898).
#include "platform/crypto/Bytes.hpp"

namespace crypto {

class Hash {
public:
    static constexpr size_t Sha256Size = 32;

    static Bytes Sha256(const Bytes& data);
    // Lower-case hex of the SHA-256 of the data (bundle checks, diagnostics).
    static std::string Sha256Hex(const Bytes& data);
    // Derives `length` bytes (any length) from the password and salt.
    static Bytes Pbkdf2HmacSha1(const Bytes& password, const Bytes& salt, int iterations, size_t length);
    static std::string ToHex(const Bytes& bytes);
};

}  // namespace crypto
