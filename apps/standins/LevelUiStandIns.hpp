#pragma once
// Stand-ins of the level's screens, the tutorial and the first-levels start.
#include "apps/standins/StandIn.hpp"

namespace kq::standins {

// Stands in for the first-levels start of a new player.
class AppStart final : public StandIn<AppStart> {
public:
    AppStart() : StandIn("the first-levels start of a new player") {}
};

// Stands in for the level tutorial.
class FTUEManagerBubbleshooter final : public StandIn<FTUEManagerBubbleshooter> {
public:
    FTUEManagerBubbleshooter() : StandIn("the level tutorial") {}
};

}  // namespace kq::standins
