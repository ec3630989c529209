#pragma once
// Group of the character-power components, by which a power bubble is recognised.

namespace kq::lib::rack::components {

class IGrulkPowerGroupComponent {
public:
    virtual ~IGrulkPowerGroupComponent() = default;
};

}  // namespace kq::lib::rack::components
