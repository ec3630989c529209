#pragma once
// Fired on the project bus once per bundle a load brought in, in list order.
#include <memory>

#include "foundation/assets/AssetBundle.hpp"

namespace kq::lib::assetbundles {

struct AssetBundleLoadedSignal {
    std::shared_ptr<kq::lib::assetbundles::AssetBundle> AssetBundle;
};

}  // namespace kq::lib::assetbundles
