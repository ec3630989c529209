/*
 * Accepts or refuses a name by its characters alone, without looking at the disk.
 */
#include "foundation/assets/AssetName.hpp"

namespace kq::lib::assetbundles {

bool IsValidAssetName(std::string_view name) {
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would count as control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
        if (c == '/' || c == '\\' || c == ',') return false;
    }
    return true;
}

}  // namespace kq::lib::assetbundles
