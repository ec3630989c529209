#pragma once
// What the audio and localisation services need of the content: an asset's bytes by name.
// The asset factory serves it from the loaded bundles; tests serve it from memory.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/serialization/JsonRecord.hpp"

namespace kq::lib::assetbundles {

class IAssetSource {
public:
    virtual ~IAssetSource() = default;
    // The asset's bytes, or none when no loaded bundle holds an asset of that name.
    virtual std::optional<std::vector<std::uint8_t>> GetBytes(const std::string& assetName) const = 0;

    std::optional<std::string> GetText(const std::string& assetName) const {
        auto bytes = GetBytes(assetName);
        if (!bytes) return std::nullopt;
        return std::string(bytes->begin(), bytes->end());
    }

    // A JSON asset read as a record of type T: none when it is missing (nothing logged here,
    // the caller names what is missing) or unreadable (logged by the record layer).
    template <class T>
    std::optional<T> GetAsset(const std::string& assetName) const {
        const auto text = GetText(assetName);
        if (!text) return std::nullopt;
        return serialization::JsonRecord::FromJson<T>(*text);
    }
};

}  // namespace kq::lib::assetbundles
