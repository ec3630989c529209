#pragma once
// A scene component of the board's bubble picture pass; it has no data and does nothing.
#include "platform/engine/Component.hpp"

namespace kq::qb::bubbleshooter {

class RenderBubblesToTexture final : public engine::Component {};

}  // namespace kq::qb::bubbleshooter
