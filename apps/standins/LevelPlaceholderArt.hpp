#pragma once
// Plain shapes in placeholder colours for the parts of the level scene whose art does not exist
// yet: a sky-to-ground gradient behind the board (following the background camera), a slab under
// the platform and a ring under the launcher. Each part is dressed once, when it exists.
#include "platform/di/Container.hpp"

namespace kq::standins {

class LevelPlaceholderArt {
public:
    // Dresses whatever part of the level context's scene is still bare; cheap once all are.
    static void Dress(di::Container& level);
};

}  // namespace kq::standins
