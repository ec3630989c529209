/*
 * Joins path and URL parts, draws random strings and strips the package identifier from texts. The
 * methods keep no state of their own. The two generators differ in their source: one draws from
 * the shared general-purpose generator, the other from SecureRandom, so they are not
 * interchangeable where a value must be unpredictable.
 */
#include "foundation/text/StringHelper.hpp"

#include <filesystem>

#include "foundation/environment/BuildSettings.hpp"
#include "foundation/utils/RandomExtensions.hpp"
#include "platform/crypto/SecureRandom.hpp"

namespace kq::lib {

std::string StringHelper::MultiPathCombine(const std::vector<std::string>& pathParts) {
    std::filesystem::path path;
    for (const auto& part : pathParts) path /= part;
    return path.string();
}

std::string StringHelper::MultiUrlCombine(const std::vector<std::string>& urlParts) {
    std::string url;
    // Empty parts still get their separator: "a", "", "b" gives "a//b".
    for (size_t i = 0; i < urlParts.size(); ++i) {
        if (i > 0) url += '/';
        url += urlParts[i];
    }
    return url;
}

std::optional<std::string> StringHelper::GenerateRandomAlphaNumericStringOfLength(int length) {
    static constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (length <= 0) return std::nullopt;
    IRandom& random = RandomExtensions::Shared();
    std::string text;
    text.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) text.push_back(alphabet[static_cast<size_t>(random.Next(0, static_cast<int>(alphabet.size())))]);
    return text;
}

std::string StringHelper::GenerateRandomStringToken(int length) {
    static constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890_-";
    if (length <= 0) return "";
    std::string token;
    token.reserve(static_cast<size_t>(length));
    // The alphabet has exactly 64 characters and 256 is a multiple of 64, so each character stands
    // for four byte values and none is favoured. Another alphabet size would need a different
    // mapping.
    for (const uint8_t byte : crypto::SecureRandom::GetBytes(static_cast<size_t>(length))) token.push_back(alphabet[byte % 64]);
    return token;
}

std::optional<std::string> StringHelper::TruncateApplicationBundleIdentifier(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::string marker = BuildSettings::PackageIdentifier() + ".";
    std::string out;
    size_t from = 0;
    // One pass over the original text: pieces between matches are copied, and a marker formed only
    // by joining them stays.
    for (size_t at = text->find(marker); at != std::string::npos; at = text->find(marker, from)) {
        out.append(*text, from, at - from);
        from = at + marker.size();
    }
    out.append(*text, from, std::string::npos);
    return out;
}

}  // namespace kq::lib
