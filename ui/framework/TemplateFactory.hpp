#pragma once
// How the widgets make objects from templates: the asset factory (with injection) makes the
// object under a parent and returns it.
#include <functional>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Template.hpp"

namespace qb::ui::framework {

using TemplateFactory = std::function<engine::GameObject&(const engine::Template&, engine::Transform& parent)>;

}  // namespace qb::ui::framework
