#pragma once
// Where effect managers join the board animations: each registered manager hears every report of
// the resolution pass, in registration order.
#include "level/headless/IRackVfxManager.hpp"

namespace kq::qb::bubbleshooter {

class IRackVfxRegistry {
public:
    virtual ~IRackVfxRegistry() = default;
    virtual void RegisterRackVfxManager(IRackVfxManager& manager) = 0;
};

}  // namespace kq::qb::bubbleshooter
