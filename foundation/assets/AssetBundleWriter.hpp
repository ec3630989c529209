#pragma once
// Builds a bundle file from named assets. The output depends only on the bundle name and the
// assets, never on the order they were added in, so equal content always has an equal hash.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/assets/BundleFormat.hpp"

namespace kq::lib::assetbundles {

class AssetBundleWriter {
public:
    explicit AssetBundleWriter(std::string bundleName);

    // Adds one asset; false (nothing added) for an invalid name or a name already added.
    bool Add(const std::string& assetName, AssetKind kind, std::vector<std::uint8_t> bytes);

    // The whole file: header, manifest (assets in name order), then the bytes.
    std::vector<std::uint8_t> Write() const;

    const std::string& BundleName() const { return bundleName_; }
    // The asset names in name order.
    std::vector<std::string> AssetNames() const;

private:
    struct Pending {
        AssetKind kind = AssetKind::Bytes;
        std::vector<std::uint8_t> bytes;
    };
    std::string bundleName_;
    std::map<std::string, Pending> assets_;
};

}  // namespace kq::lib::assetbundles
