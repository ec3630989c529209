#pragma once
// The effect of the escort row rule, which the escort set-up registers with the board animations
// when it is entered: a headless recorder of the dropped rows, or the presentation's falls of the
// rows' entities as the camera passes them.
#include "level/headless/IRackVfxManager.hpp"

namespace kq::qb::bubbleshooter {

class IEscortModeRowsDestroyVfxManager : public IRackVfxManager {};

}  // namespace kq::qb::bubbleshooter
