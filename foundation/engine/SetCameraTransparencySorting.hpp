#pragma once
// Sets the transparency sorting of the camera on its object when it is created.
#include "platform/engine/Component.hpp"
#include "platform/render/Camera.hpp"

namespace kq::lib::utils {

class SetCameraTransparencySorting : public engine::Component {
public:
    render::TransparencySortMode sortMode = render::TransparencySortMode::Default;
    engine::Vector3 sortVector{0.0f, 0.0f, 1.0f};

protected:
    void Awake() override;
};

}  // namespace kq::lib::utils
