#pragma once
// The asset factory is built: the installers bind it here, where its stand-in stood. Each context
// gets its own, injecting from that context.
#include "foundation/assets/AssetFactory.hpp"

namespace kq::standins {

using AssetFactory = kq::lib::assetbundles::AssetFactory;

}  // namespace kq::standins
