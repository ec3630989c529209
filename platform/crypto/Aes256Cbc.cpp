/*
 * Encrypts and decrypts whole buffers with AES-256-CBC through OpenSSL. The public functions check
 * the input length where whole blocks are needed, then pass to Run, which checks key and IV and
 * goes through init, update and final. Failed checks and failed cipher steps throw CryptoError.
 */
#include "platform/crypto/Aes256Cbc.hpp"

#include <openssl/evp.h>

#include <memory>

namespace crypto {
namespace {

// Lets the unique_ptr free the context on each way out of Run, including the throws.
struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

Bytes Run(const Bytes& input, const Bytes& key, const Bytes& iv, bool encrypt, bool padding) {
    // OpenSSL gets bare pointers and reads a fixed number of bytes, so a shorter key or IV would
    // be read past its end.
    if (key.size() != Aes256Cbc::KeySize) throw CryptoError("AES-256 key must be 32 bytes");
    if (iv.size() != Aes256Cbc::IvSize) throw CryptoError("AES IV must be 16 bytes");
    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw CryptoError("cannot allocate a cipher context");
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        throw CryptoError("cannot initialise AES-256-CBC");
    EVP_CIPHER_CTX_set_padding(ctx.get(), padding ? 1 : 0);
    // Padding adds 1 to 16 bytes, so one extra block is enough: both 16 and 20 bytes of input
    // encrypt to 32.
    Bytes out(input.size() + Aes256Cbc::BlockSize);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        throw CryptoError(encrypt ? "AES encryption failed" : "AES decryption failed");
    int tail = 0;
    // Final writes behind the bytes already produced. When decrypting with padding it also checks
    // and strips the padding, hence the separate message.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1)
        throw CryptoError(encrypt ? "AES encryption failed" : "Padding is invalid and cannot be removed");
    // Trims the spare room: 32 bytes that hold 20 bytes of padded text start with a 48-byte buffer
    // and end at 20.
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

}  // namespace

Bytes Aes256Cbc::Encrypt(const Bytes& plain, const Bytes& key, const Bytes& iv) {
    return Run(plain, key, iv, true, true);
}

Bytes Aes256Cbc::Decrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv) {
    // Even an empty text encrypts to one full block of padding, so empty input cannot come from
    // Encrypt.
    if (cipher.empty() || cipher.size() % BlockSize != 0)
        throw CryptoError("The input data is not a complete block");
    return Run(cipher, key, iv, false, true);
}

Bytes Aes256Cbc::EncryptNoPadding(const Bytes& plain, const Bytes& key, const Bytes& iv) {
    if (plain.size() % BlockSize != 0) throw CryptoError("The input data is not a complete block");
    return Run(plain, key, iv, true, false);
}

Bytes Aes256Cbc::DecryptNoPadding(const Bytes& cipher, const Bytes& key, const Bytes& iv) {
    if (cipher.size() % BlockSize != 0) throw CryptoError("The input data is not a complete block");
    return Run(cipher, key, iv, false, false);
}

}  // namespace crypto
