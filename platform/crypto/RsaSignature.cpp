/*
 * Makes RSA keys and creates and checks signatures through OpenSSL, taking and returning plain
 * text. Keys are parsed from PEM on every call, so nothing is kept between calls, and smart
 * pointers release the OpenSSL objects on each path out. Generating and signing throw CryptoError,
 * while verification reports unusable input as false.
 */
#include "platform/crypto/RsaSignature.hpp"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

#include "platform/crypto/Base64.hpp"

namespace crypto {
namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Bio = std::unique_ptr<BIO, BioFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

// The BIO reads the string's own memory without copying it, so `text` must outlive the returned
// BIO.
Bio ReadBio(const std::string& text) { return Bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size()))); }

std::string BioText(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The memory still belongs to the BIO, so the text is copied out before the BIO is freed.
    return size > 0 ? std::string(data, static_cast<size_t>(size)) : std::string();
}

Key ReadPrivate(const std::string& pem) {
    Bio bio = ReadBio(pem);
    Key key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    // The PEM reader accepts other key types too, an EC key for instance, so the type is checked
    // separately.
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) throw CryptoError("not an RSA private key");
    return key;
}

std::string PublicPem(EVP_PKEY* key) {
    Bio out(BIO_new(BIO_s_mem()));
    if (!out || PEM_write_bio_PUBKEY(out.get(), key) != 1) throw CryptoError("cannot write the public key");
    return BioText(out.get());
}

}  // namespace

RsaKeyPair RsaSignature::Generate(int bits) {
    // Checked while still signed: -1 would otherwise turn into a huge unsigned size.
    if (bits < 2048) throw CryptoError("RSA keys need at least 2048 bits");
    Key key(EVP_RSA_gen(static_cast<unsigned int>(bits)));
    if (!key) throw CryptoError("RSA key generation failed");
    Bio out(BIO_new(BIO_s_mem()));
    // With no cipher given, the private key is written unencrypted.
    if (!out || PEM_write_bio_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        throw CryptoError("cannot write the private key");
    }
    return RsaKeyPair{BioText(out.get()), PublicPem(key.get())};
}

std::string RsaSignature::PublicOf(const std::string& privatePem) { return PublicPem(ReadPrivate(privatePem).get()); }

std::string RsaSignature::SignSha256(const std::string& privatePem, std::string_view data) {
    const Key key = ReadPrivate(privatePem);
    MdCtx ctx(EVP_MD_CTX_new());
    size_t size = 0;
    // With no output buffer, EVP_DigestSign only reports the space needed, 256 bytes for a
    // 2048-bit key.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &size, reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1) {
        throw CryptoError("RSA signing failed");
    }
    Bytes signature(size);
    if (EVP_DigestSign(ctx.get(), signature.data(), &size, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size()) != 1) {
        throw CryptoError("RSA signing failed");
    }
    // The second call sets `size` to the bytes actually written, which may be fewer than reserved.
    signature.resize(size);
    return Base64::Encode(signature);
}

bool RsaSignature::VerifySha256(const std::string& publicPem, std::string_view data, std::string_view signatureBase64) {
    const auto signature = Base64::Decode(signatureBase64);
    if (!signature || signature->empty()) return false;
    Bio bio = ReadBio(publicPem);
    Key key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) return false;
    MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) return false;
    // Zero means a mismatch and a negative result an error, so only 1 counts as a match.
    return EVP_DigestVerify(ctx.get(), signature->data(), signature->size(),
                            reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
}

}  // namespace crypto
