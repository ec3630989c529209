#pragma once
// A rule called once per pass, after the active chain and its drop checks.
#include "board/resolution/IResolutionSystem.hpp"

namespace kq::lib::rack::systems {

class IPassiveResolution : public virtual IResolutionSystem {
public:
    virtual void Trigger() = 0;
};

}  // namespace kq::lib::rack::systems
