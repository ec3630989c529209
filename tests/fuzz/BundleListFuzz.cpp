// The asset bundle list as the object store or the cache holds it: read, checked for defects.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/assets/AssetBundleUtils.hpp"
#include "foundation/assets/AssetBundlesList.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    std::string error;
    const auto list = kq::lib::assetbundles::AssetBundlesList::FromJson(fuzz::Text(data, size), &error);
    if (list) (void)kq::lib::assetbundles::AssetBundleUtils::ListDefect(*list);
    return 0;
}
