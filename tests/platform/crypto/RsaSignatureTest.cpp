/*
 * Signs a small JSON string with a generated key pair, then checks that verification accepts that
 * exact data, key and signature and refuses altered inputs. Verification answers a bad input with
 * false, while signing, key derivation and key generation answer it with an exception. The tests
 * share the pair from Keys(), made on first use.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/Base64.hpp"
#include "platform/crypto/RsaSignature.hpp"

namespace crypto {
namespace {

// One key pair for the file: generating one takes a noticeable moment.
const RsaKeyPair& Keys() {
    static const RsaKeyPair keys = RsaSignature::Generate();
    return keys;
}

TEST(RsaSignatureTest, ASignatureVerifiesOnlyForItsOwnDataAndKey) {
    const std::string data = R"({"orderId":"GPA.1","productId":"coins_small"})";
    const std::string signature = RsaSignature::SignSha256(Keys().privatePem, data);
    ASSERT_TRUE(RsaSignature::VerifySha256(Keys().publicPem, data, signature));

    const RsaKeyPair other = RsaSignature::Generate();
    Bytes raw = *Base64::Decode(signature);
    // One bit changes in the decoded bytes, so the signature keeps its length and is still valid
    // Base64 after encoding. The refusal then comes from the signature check and not from
    // decoding.
    raw[raw.size() / 2] ^= 0x01;
    const std::string flipped = Base64::Encode(raw);
    struct Case {
        const char* what;
        std::string publicPem, data, signature;
    };
    const Case refused[] = {
        {"another key", other.publicPem, data, signature},
        {"changed data", Keys().publicPem, data + " ", signature},
        {"a flipped bit", Keys().publicPem, data, flipped},
        {"no signature", Keys().publicPem, data, ""},
        {"not Base64", Keys().publicPem, data, "%%%"},
        {"no key", "", data, signature},
        {"a private key where the public one belongs", Keys().privatePem, data, signature},
    };
    for (const auto& c : refused) EXPECT_FALSE(RsaSignature::VerifySha256(c.publicPem, c.data, c.signature)) << c.what;
}

TEST(RsaSignatureTest, ThePublicKeyOfAPrivateKeyIsItsPairsAndBadKeysThrow) {
    EXPECT_EQ(RsaSignature::PublicOf(Keys().privatePem), Keys().publicPem);
    EXPECT_NE(Keys().privatePem.find("PRIVATE KEY"), std::string::npos);
    EXPECT_EQ(Keys().publicPem.find("PRIVATE"), std::string::npos);
    // A public PEM is not accepted as input here, although it already holds the wanted key.
    EXPECT_THROW(RsaSignature::PublicOf(Keys().publicPem), CryptoError);
    EXPECT_THROW(RsaSignature::SignSha256("not a key", "data"), CryptoError);
    EXPECT_THROW(RsaSignature::Generate(1024), CryptoError);
}

}  // namespace
}  // namespace crypto
