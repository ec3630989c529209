#pragma once
// AES with a 256-bit key in CBC mode with PKCS#7 padding.
#include "platform/crypto/Bytes.hpp"

namespace crypto {

class Aes256Cbc {
public:
    static constexpr size_t KeySize = 32;
    static constexpr size_t IvSize = 16;
    static constexpr size_t BlockSize = 16;

    // Encrypts and pads; throws CryptoError on a key or IV of the wrong size.
    static Bytes Encrypt(const Bytes& plain, const Bytes& key, const Bytes& iv);
    // Decrypts and removes the padding; throws CryptoError on a wrong key or damaged data.
    static Bytes Decrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv);
    // Raw CBC without padding (input a whole number of blocks), for checking against
    // published block vectors.
    static Bytes EncryptNoPadding(const Bytes& plain, const Bytes& key, const Bytes& iv);
    static Bytes DecryptNoPadding(const Bytes& cipher, const Bytes& key, const Bytes& iv);
};

}  // namespace crypto
