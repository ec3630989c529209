#pragma once
// Cryptographically secure random bytes and random GUIDs.
#include <string>

#include "platform/crypto/Bytes.hpp"

namespace crypto {

class SecureRandom {
public:
    // `count` bytes from the operating system's secure source; throws CryptoError if it fails.
    static Bytes GetBytes(size_t count);
    // A random (version 4) GUID as 8-4-4-4-12 lower-case hex digits.
    static std::string NewGuid();
};

}  // namespace crypto
