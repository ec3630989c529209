#pragma once
// The level's names for the render layer's per-object material values and the renderer side
// that takes them.
#include "platform/render/MaterialPropertyBlock.hpp"

namespace kq::qb::bubbleshooter {

using MaterialPropertyBlock = render::MaterialPropertyBlock;
using IPropertyBlockRenderer = render::IPropertyBlockRenderer;

}  // namespace kq::qb::bubbleshooter
