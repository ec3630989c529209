#pragma once
// The material a renderer of a scene object draws with (an asset name) and its colour, as the
// level's effects set them. Until a render layer draws meshes this is what a frame would show.
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"

namespace kq::qb::bubbleshooter {

class RendererMaterial final : public engine::Component {
public:
    const std::string& Material() const { return material_; }
    void SetMaterial(std::string material) { material_ = std::move(material); }
    engine::Color MaterialColor() const { return color_; }
    void SetMaterialColor(engine::Color color) { color_ = color; }

private:
    std::string material_;
    engine::Color color_ = engine::Color::White();
};

}  // namespace kq::qb::bubbleshooter
