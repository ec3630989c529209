#include "foundation/assets/BundleHash.hpp"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace kq::lib::assetbundles {
namespace {

using Digest = std::array<std::uint8_t, 32>;

// SHA-256 through OpenSSL's EVP interface; a failure there is a broken installation.
Digest Sha256(std::span<const std::uint8_t> bytes) {
    Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != digest.size()) {
        throw std::runtime_error("SHA-256 is not available");
    }
    return digest;
}

}  // namespace

std::string ComputeBundleHash(std::span<const std::uint8_t> fileBytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    const Digest digest = Sha256(fileBytes);
    std::string text;
    text.reserve(32);
    for (size_t i = 0; i < 16; ++i) {
        text.push_back(kHex[digest[i] >> 4]);
        text.push_back(kHex[digest[i] & 0x0F]);
    }
    return text;
}

bool IsBundleHashText(std::string_view text) {
    if (text.size() != 32) return false;
    for (const char c : text) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return false;
    }
    return true;
}

}  // namespace kq::lib::assetbundles
