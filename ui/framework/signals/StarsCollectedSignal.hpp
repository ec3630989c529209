#pragma once
// The event star reward is about to play its chest animation; the village star chest refreshes.

namespace qb::ui::framework {

class StarsCollectedSignal {};

}  // namespace qb::ui::framework
