#pragma once
// The content hash that names a bundle's version: the first 128 bits of the file's SHA-256,
// written as 32 lower-case hexadecimal digits.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kq::lib::assetbundles {

std::string ComputeBundleHash(std::span<const std::uint8_t> fileBytes);

// True for exactly 32 hexadecimal digits (either case).
bool IsBundleHashText(std::string_view text);

}  // namespace kq::lib::assetbundles
