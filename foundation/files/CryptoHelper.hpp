#pragma once
// Encrypts text with a password and wraps text behind a fixed prefix. Only the four cipher
// routines throw (crypto::CryptoError on a wrong key, damaged data or bad Base64).
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/Bytes.hpp"

namespace kq::lib {

class CryptoHelper {
public:
    static constexpr int Pbkdf2Iterations = 1000;

    // AES-256-CBC with key and IV derived from `passwordBytes` (PBKDF2-HMAC-SHA1, the build's
    // fixed salt, 48 bytes: key 0-31, IV 32-47).
    static crypto::Bytes EncryptAES256(const crypto::Bytes& bytesToBeEncrypted, const crypto::Bytes& passwordBytes);
    static crypto::Bytes DecryptAES256(const crypto::Bytes& bytesToBeDecrypted, const crypto::Bytes& passwordBytes);
    // One line of Base64 of the cipher text; the key input is SHA-256 of the password's UTF-8.
    static std::string EncryptText(std::string_view plainText, std::string_view password);
    static std::string DecryptText(std::string_view base64CipherText, std::string_view password);

    // salt + Base64(plainText).
    static std::string Base64EncodeAndSaltText(std::string_view plainText, std::string_view salt);
    // The text after the prefix, decoded; none without the prefix or with invalid Base64.
    static std::optional<std::string> Base64DecodeAndUnsaltText(std::string_view saltedPlainText, std::string_view salt);
};

}  // namespace kq::lib
