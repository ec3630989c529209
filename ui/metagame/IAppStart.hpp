#pragma once
// The first-levels start of a new player: while it is active the game goes from the boot screen
// straight into the level scene.
#include "foundation/scenes/SceneIndex.hpp"

namespace qb::ui::metagame {

class IAppStart {
public:
    virtual ~IAppStart() = default;
    virtual bool IsActive() const = 0;
    virtual kq::lib::scenes::SceneIndex Scene() const = 0;
};

}  // namespace qb::ui::metagame
