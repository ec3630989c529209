/*
 * Turns text into a storable form in two ways: encrypted under a password, or as Base64 behind a
 * fixed prefix. The text cipher functions hash the password, then call the byte functions, which
 * derive key and IV from that hash. Each reading function undoes the steps of its writing partner
 * in reverse, so a change to one side must be made on the other too.
 */
#include "foundation/files/CryptoHelper.hpp"

#include "foundation/environment/BuildSettings.hpp"
#include "platform/crypto/Aes256Cbc.hpp"
#include "platform/crypto/Base64.hpp"
#include "platform/crypto/Hash.hpp"

namespace kq::lib {
namespace {

struct KeyAndIv {
    crypto::Bytes key;
    crypto::Bytes iv;
};

// One run yields 48 bytes, split into 32 for the key and 16 for the IV. Encryption and decryption
// both come through here; another iteration count, salt or split would make existing files
// unreadable.
KeyAndIv Derive(const crypto::Bytes& passwordBytes) {
    const crypto::Bytes stream = crypto::Hash::Pbkdf2HmacSha1(
        passwordBytes, BuildSettings::FileSalt(), CryptoHelper::Pbkdf2Iterations,
        crypto::Aes256Cbc::KeySize + crypto::Aes256Cbc::IvSize);
    return {crypto::Bytes(stream.begin(), stream.begin() + crypto::Aes256Cbc::KeySize),
            crypto::Bytes(stream.begin() + crypto::Aes256Cbc::KeySize, stream.end())};
}

}  // namespace

crypto::Bytes CryptoHelper::EncryptAES256(const crypto::Bytes& bytesToBeEncrypted, const crypto::Bytes& passwordBytes) {
    const KeyAndIv k = Derive(passwordBytes);
    return crypto::Aes256Cbc::Encrypt(bytesToBeEncrypted, k.key, k.iv);
}

crypto::Bytes CryptoHelper::DecryptAES256(const crypto::Bytes& bytesToBeDecrypted, const crypto::Bytes& passwordBytes) {
    const KeyAndIv k = Derive(passwordBytes);
    return crypto::Aes256Cbc::Decrypt(bytesToBeDecrypted, k.key, k.iv);
}

std::string CryptoHelper::EncryptText(std::string_view plainText, std::string_view password) {
    // Hashing brings a password of any length to 32 bytes before the derivation.
    const crypto::Bytes passwordBytes = crypto::Hash::Sha256(crypto::ToBytes(password));
    return crypto::Base64::Encode(EncryptAES256(crypto::ToBytes(plainText), passwordBytes));
}

std::string CryptoHelper::DecryptText(std::string_view base64CipherText, std::string_view password) {
    // Decoded first, so malformed Base64 is refused before the costlier key derivation.
    const auto cipher = crypto::Base64::Decode(base64CipherText);
    if (!cipher) throw crypto::CryptoError("The input is not a valid Base-64 string");
    const crypto::Bytes passwordBytes = crypto::Hash::Sha256(crypto::ToBytes(password));
    return crypto::ToText(DecryptAES256(*cipher, passwordBytes));
}

// The prefix stays readable: salt "ab" with text "Hi" gives "abSGk=".
std::string CryptoHelper::Base64EncodeAndSaltText(std::string_view plainText, std::string_view salt) {
    return std::string(salt) + crypto::Base64::Encode(crypto::ToBytes(plainText));
}

std::optional<std::string> CryptoHelper::Base64DecodeAndUnsaltText(std::string_view saltedPlainText,
                                                                   std::string_view salt) {
    // A text shorter than the salt is turned away here, which keeps the substr below from throwing
    // for a start past the end.
    if (saltedPlainText.substr(0, salt.size()) != salt || saltedPlainText.size() < salt.size()) return std::nullopt;
    const auto decoded = crypto::Base64::Decode(saltedPlainText.substr(salt.size()));
    if (!decoded) return std::nullopt;
    return crypto::ToText(*decoded);
}

}  // namespace kq::lib
