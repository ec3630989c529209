// A bundle file's bytes: opened (magic, manifest, names, entry ranges), every entry read back
// within the file, and its hash computed as the download and the cache verify it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/assets/AssetBundleFile.hpp"
#include "foundation/assets/BundleHash.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    std::vector<std::uint8_t> bytes(data, data + size);
    fuzz::Require(kq::lib::assetbundles::IsBundleHashText(kq::lib::assetbundles::ComputeBundleHash(bytes)));
    const auto bundle = kq::lib::assetbundles::AssetBundleFile::Open(std::move(bytes), "fuzz");
    if (!bundle) return 0;
    for (const auto& entry : bundle->Entries()) {
        const auto span = bundle->Bytes(entry);
        fuzz::Require(span.size() == entry.size);
        (void)bundle->Text(entry.name);
    }
    return 0;
}
