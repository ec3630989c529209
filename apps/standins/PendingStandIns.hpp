#pragma once
// Stand-ins of foundation classes that are being built beside this wiring and replace these as
// soon as they land: the asset factory.
#include "apps/standins/StandIn.hpp"

namespace kq::standins {

class AssetFactory final : public StandIn<AssetFactory> {
public:
    AssetFactory() : StandIn("the asset factory of a context") {}
};

}  // namespace kq::standins
