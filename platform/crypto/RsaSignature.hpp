#pragma once
// RSA key pairs and RSA-SHA256 signatures (PKCS #1 v1.5), keys in PEM text: the private key as
// PKCS #8, the public key as SubjectPublicKeyInfo. Signatures travel as standard Base64.
#include <string>
#include <string_view>

#include "platform/crypto/Bytes.hpp"

namespace crypto {

struct RsaKeyPair {
    std::string privatePem;  // a secret: never log it
    std::string publicPem;
};

class RsaSignature {
public:
    // A fresh key pair of `bits` bits (at least 2048).
    static RsaKeyPair Generate(int bits = 2048);
    // The public key of a private key; CryptoError when the text is no RSA private key.
    static std::string PublicOf(const std::string& privatePem);
    // The Base64 signature of the data; CryptoError when the key does not read.
    static std::string SignSha256(const std::string& privatePem, std::string_view data);
    // True only when `signatureBase64` is the key's signature of exactly these bytes; a key, a
    // signature or Base64 that does not read answers false.
    static bool VerifySha256(const std::string& publicPem, std::string_view data, std::string_view signatureBase64);
};

}  // namespace crypto
