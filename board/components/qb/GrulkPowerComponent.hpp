#pragma once
// The character power a power bubble carries; the one member of the character-power group.
#include "board/GrulkPowerType.hpp"
#include "board/components/IComponent.hpp"
#include "board/components/IGrulkPowerGroupComponent.hpp"

namespace kq::qb::rack::components {

class GrulkPowerComponent
    : public lib::rack::components::Component<GrulkPowerComponent, lib::rack::components::IGrulkPowerGroupComponent> {
public:
    bubbleshooter::grulkpowers::GrulkPowerType PowerType = bubbleshooter::grulkpowers::GrulkPowerType::None;
};

}  // namespace kq::qb::rack::components
