// The primitives against published test vectors.
#include <gtest/gtest.h>

#include <regex>

#include "platform/crypto/Aes256Cbc.hpp"
#include "platform/crypto/Base64.hpp"
#include "platform/crypto/Hash.hpp"
#include "platform/crypto/SecureRandom.hpp"

namespace {

using crypto::Bytes;

// Turns two hex digits at a time into a byte. A trailing odd digit is dropped, and a pair that
// does not start with a hex digit makes stoi throw. Writing the bound as i + 1 avoids subtracting
// from an unsigned size of zero.
Bytes Hex(std::string_view hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

TEST(Sha256, Fips180Examples) {
    struct Case { std::string input; const char* digest; };
    // Besides the empty input, the lengths matter: 56 bytes plus the end marker and the 8-byte
    // length need 65, just over one 64-byte block, so the padding spills into a second. The
    // million letters exercise many blocks in a row.
    const Case cases[] = {
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // Prints the length on failure, since the longest input would flood the output.
    for (const auto& c : cases) EXPECT_EQ(crypto::Hash::Sha256Hex(crypto::ToBytes(c.input)), c.digest) << c.input.size();
}

TEST(Pbkdf2HmacSha1, Rfc6070Vectors) {
    struct Case { std::string password; std::string salt; int iterations; size_t length; const char* derived; };
    // SHA-1 yields 20 bytes at a time, so the 25-byte case takes one whole block and 5 bytes of
    // the next. The last case passes explicit lengths because its strings contain a zero byte,
    // where a plain literal would be cut short.
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(crypto::Hash::ToHex(crypto::Hash::Pbkdf2HmacSha1(crypto::ToBytes(c.password), crypto::ToBytes(c.salt),
                                                                   c.iterations, c.length)),
                  c.derived)
            << c.password << " / " << c.iterations;
    }
    // Longer outputs continue the same stream: the first 20 bytes do not change.
    const Bytes longer = crypto::Hash::Pbkdf2HmacSha1(crypto::ToBytes("password"), crypto::ToBytes("salt"), 2, 48);
    // Asserted, not just expected, because the next line slices the first 20 bytes.
    ASSERT_EQ(longer.size(), 48u);
    EXPECT_EQ(crypto::Hash::ToHex(Bytes(longer.begin(), longer.begin() + 20)), "ea600e44311f192490414fa62d3027f05da0c066");
}

// NIST SP 800-38A, F.2.5 / F.2.6 (CBC-AES256).
const char* kNistKey = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
const char* kNistIv = "000102030405060708090a0b0c0d0e0f";
// 64 bytes, four whole AES blocks, so it can be encrypted without padding.
const char* kNistPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char* kNistCipher =
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";

TEST(Aes256Cbc, NistSp800_38aBlocks) {
    // Both directions are compared with the published text, so an error that cancels itself out in
    // a round trip would still show.
    EXPECT_EQ(crypto::Hash::ToHex(crypto::Aes256Cbc::EncryptNoPadding(Hex(kNistPlain), Hex(kNistKey), Hex(kNistIv))), kNistCipher);
    EXPECT_EQ(crypto::Hash::ToHex(crypto::Aes256Cbc::DecryptNoPadding(Hex(kNistCipher), Hex(kNistKey), Hex(kNistIv))), kNistPlain);
}

TEST(Aes256Cbc, Pkcs7PaddingAddsAFullBlockAfterWholeBlocks) {
    const Bytes key = Hex(kNistKey), iv = Hex(kNistIv);
    const Bytes padded = crypto::Aes256Cbc::Encrypt(Hex(kNistPlain), key, iv);
    // 64 bytes of data plus a full padding block of 16.
    ASSERT_EQ(padded.size(), 80u);
    // The first four blocks are the unpadded vector; the fifth is the padding block.
    EXPECT_EQ(crypto::Hash::ToHex(Bytes(padded.begin(), padded.begin() + 64)), kNistCipher);
    const Bytes raw = crypto::Aes256Cbc::DecryptNoPadding(padded, key, iv);
    // Decrypting without removing the padding exposes it: sixteen bytes, each holding the value
    // 16.
    EXPECT_EQ(Bytes(raw.begin() + 64, raw.end()), Bytes(16, 16));
    EXPECT_EQ(crypto::Aes256Cbc::Decrypt(padded, key, iv), Hex(kNistPlain));
    // Sizes around the block edge: 0, 1 and 15 bytes give 16, and 17 gives 32. Even empty input
    // yields one block, so padding is present in every case.
    for (size_t n : {0u, 1u, 15u, 17u}) {
        const Bytes plain(n, 0x5a);
        const Bytes cipher = crypto::Aes256Cbc::Encrypt(plain, key, iv);
        EXPECT_EQ(cipher.size(), (n / 16 + 1) * 16);
        EXPECT_EQ(crypto::Aes256Cbc::Decrypt(cipher, key, iv), plain);
    }
}

TEST(Aes256Cbc, WrongKeyOrDamagedDataThrows) {
    const Bytes key = Hex(kNistKey), iv = Hex(kNistIv);
    const Bytes cipher = crypto::Aes256Cbc::Encrypt(crypto::ToBytes("{\"a\":1}"), key, iv);
    Bytes otherKey = key;
    // Flipping one key bit garbles the decrypted block, which then fails the padding check. CBC
    // has no integrity check of its own, but key, IV and text are fixed here, so the outcome is
    // the same on every run.
    otherKey[0] ^= 1;
    EXPECT_THROW(crypto::Aes256Cbc::Decrypt(cipher, otherKey, iv), crypto::CryptoError);
    // The 7-byte text encrypts to one block, so this leaves 15 bytes, not a multiple of 16. Empty
    // input is refused as well, because valid padded data has at least one block.
    EXPECT_THROW(crypto::Aes256Cbc::Decrypt(Bytes(cipher.begin(), cipher.end() - 1), key, iv), crypto::CryptoError);
    EXPECT_THROW(crypto::Aes256Cbc::Decrypt(Bytes{}, key, iv), crypto::CryptoError);
    // A 16-byte key would suit AES-128; here it must be 32 bytes.
    EXPECT_THROW(crypto::Aes256Cbc::Encrypt(cipher, Bytes(16), iv), crypto::CryptoError);
}

TEST(Base64, Rfc4648VectorsRoundTrip) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(crypto::Base64::Encode(crypto::ToBytes(plain)), encoded);
        const auto decoded = crypto::Base64::Decode(encoded);
        // The empty string has to decode to an empty value, which is different from the missing
        // value that marks a failure.
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(crypto::ToText(*decoded), plain);
    }
    // All 256 byte values, which is 85 groups of three and one byte over, so the encoded text also
    // ends in padding.
    const Bytes all = [] { Bytes b; for (int i = 0; i < 256; ++i) b.push_back(static_cast<uint8_t>(i)); return b; }();
    EXPECT_EQ(crypto::Base64::Decode(crypto::Base64::Encode(all)), all);
}

TEST(Base64, RejectsEverythingThatIsNotStrictStandardBase64) {
    // The nonzero padding bits: "Zg==" ends in g, 32, whose low four bits are zero, while h is 33
    // and leaves a 1 behind. In the same way 9 is 61, with a 1 in the two bits that "Zm9=" leaves
    // unused. Accepting these would give one value several encodings. The last entry has bytes
    // above 127, which are negative where char is signed.
    const char* invalid[] = {
        "Zg",        // missing padding
        "Zg=",       // short padding
        "Zm9v\n",    // line break
        "Zm 9v",     // white space
        "Zm9v ",     // trailing space
        "=Zm9",      // padding first
        "Zm=v",      // padding in the middle
        "Zg==Zm9v",  // padding before the end
        "Zm9v====",  // a group of padding only
        "Zm-_",      // URL-safe alphabet
        "Zh==",      // padding bits not zero
        "Zm9=",      // padding bits not zero
        "Zm9v\xc3\xa9",
    };
    for (const char* text : invalid) EXPECT_FALSE(crypto::Base64::Decode(text).has_value()) << text;
}

TEST(SecureRandom, BytesAndGuidsAreFreshAndWellFormed) {
    EXPECT_EQ(crypto::SecureRandom::GetBytes(0).size(), 0u);
    // Two equal draws of 32 random bytes are too unlikely to matter, so equality would mean a
    // fixed or repeated source.
    EXPECT_NE(crypto::SecureRandom::GetBytes(32), crypto::SecureRandom::GetBytes(32));
    // Lowercase version 4 form: the third group starts with 4, and the fourth with 8, 9, a or b,
    // which carries the variant bits.
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    const std::string a = crypto::SecureRandom::NewGuid(), b = crypto::SecureRandom::NewGuid();
    EXPECT_TRUE(std::regex_match(a, form)) << a;
    EXPECT_TRUE(std::regex_match(b, form)) << b;
    EXPECT_NE(a, b);
}

}  // namespace
