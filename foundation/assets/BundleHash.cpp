/*
 * Computes a bundle's hash text and checks whether a text has the form of one; the check covers
 * length and digits and does not compare with any file.
 */
#include "foundation/assets/BundleHash.hpp"

#include "platform/crypto/Hash.hpp"

namespace kq::lib::assetbundles {

std::string ComputeBundleHash(std::span<const std::uint8_t> fileBytes) {
    // 16 bytes are 32 hex digits.
    return crypto::Hash::Sha256Hex(crypto::Bytes(fileBytes.begin(), fileBytes.end())).substr(0, 32);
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
