#pragma once
// A sprite drawn by a scene object of the level, as far as level code changes it: its tint (the
// alpha fades it) and whether it is drawn. Until the render layer draws sprites this is what a
// frame would show.
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"

namespace kq::qb::bubbleshooter {

class SpriteRenderer final : public engine::Component {
public:
    engine::Color Color() const { return color_; }
    void SetColor(engine::Color color) { color_ = color; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

private:
    engine::Color color_ = engine::Color::White();
    bool enabled_ = true;
};

}  // namespace kq::qb::bubbleshooter
