// Password encryption of texts and the prefixed-Base64 record form.
#include <gtest/gtest.h>

#include "foundation/environment/BuildSettings.hpp"
#include "foundation/files/CryptoHelper.hpp"
#include "platform/crypto/Aes256Cbc.hpp"
#include "platform/crypto/Base64.hpp"
#include "platform/crypto/Hash.hpp"

namespace {

using kq::lib::CryptoHelper;

// Key and IV both come from the password and a fixed salt, so equal input gives equal output, and
// files written earlier stay readable only while this derivation is unchanged.
TEST(CryptoHelper, EncryptTextIsDeterministicAndFollowsTheFileFormat) {
    const std::string json = R"({"serverTime":1700000000,"note":"caf\u00e9 ☕"})";
    const std::string a = CryptoHelper::EncryptText(json, "clock password");
    EXPECT_EQ(a, CryptoHelper::EncryptText(json, "clock password"));
    EXPECT_NE(a, CryptoHelper::EncryptText(json, "other password"));
    // The Base64 is one unbroken line.
    EXPECT_EQ(a.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(CryptoHelper::DecryptText(a, "clock password"), json);

    // The format, rebuilt from the primitives: key = derived bytes 0-31, IV = 32-47.
    const auto derived = crypto::Hash::Pbkdf2HmacSha1(crypto::Hash::Sha256(crypto::ToBytes("clock password")),
                                                      kq::lib::BuildSettings::FileSalt(), 1000, 48);
    // AES-256 takes a 32-byte key and CBC a 16-byte IV, which is why 48 bytes are derived.
    const crypto::Bytes key(derived.begin(), derived.begin() + 32), iv(derived.begin() + 32, derived.end());
    EXPECT_EQ(crypto::Base64::Decode(a), crypto::Aes256Cbc::Encrypt(crypto::ToBytes(json), key, iv));
    EXPECT_EQ(kq::lib::BuildSettings::FileSalt().size(), 8u);
}

TEST(CryptoHelper, CipherRoutinesThrowOnWrongPasswordOrDamage) {
    const std::string cipher = CryptoHelper::EncryptText("{\"a\":1}", "right");
    EXPECT_THROW(CryptoHelper::DecryptText(cipher, "wrong"), crypto::CryptoError);
    // The 7-byte text fills one 16-byte block, which is 24 Base64 characters. Cutting 4 leaves
    // valid Base64 for 15 bytes, no longer a whole block.
    EXPECT_THROW(CryptoHelper::DecryptText(cipher.substr(0, cipher.size() - 4), "right"), crypto::CryptoError);
    EXPECT_THROW(CryptoHelper::DecryptText("not base64!", "right"), crypto::CryptoError);
    // The byte routines take the hashed password, as in the format test, not its text.
    const crypto::Bytes password = crypto::Hash::Sha256(crypto::ToBytes("right"));
    crypto::Bytes damaged = CryptoHelper::EncryptAES256(crypto::ToBytes("{\"a\":1}"), password);
    damaged.back() ^= 0x55;
    EXPECT_THROW(CryptoHelper::DecryptAES256(damaged, password), crypto::CryptoError);
}

// Failure is an empty optional here, not an exception as with the cipher routines. A record
// holding just the prefix succeeds with an empty text, so callers must keep the two apart.
TEST(CryptoHelper, Base64DecodeAndUnsaltText) {
    const std::string salt = "PREFIX0123456789x";
    // The prefix stays readable in front; only the 8 bytes of text become Base64, 12 characters
    // with one "=".
    EXPECT_EQ(CryptoHelper::Base64EncodeAndSaltText("{\"id\":7}", salt), salt + "eyJpZCI6N30=");
    struct Case { std::string text; std::optional<std::string> expected; };
    const Case cases[] = {
        {salt + "eyJpZCI6N30=", "{\"id\":7}"},
        {"eyJpZCI6N30=", std::nullopt},               // no prefix
        {"PREFIX", std::nullopt},                     // shorter than the prefix
        {"XREFIX0123456789xeyJpZCI6N30=", std::nullopt},  // another prefix of the same length
        {salt, ""},                                   // empty Base64
        {salt + "eyJpZCI6N30", std::nullopt},         // invalid Base64 after the prefix
        {salt + "eyJpZCI6N30=\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CryptoHelper::Base64DecodeAndUnsaltText(c.text, salt), c.expected) << c.text;
    // Three characters are no whole Base64 group of four, so the text is refused.
    EXPECT_EQ(CryptoHelper::Base64DecodeAndUnsaltText("abc", ""), std::nullopt);
    EXPECT_EQ(CryptoHelper::Base64DecodeAndUnsaltText("", ""), "");
}

}  // namespace
