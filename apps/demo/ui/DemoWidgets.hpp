#pragma once
// The demo pages' small builders: a rectangle placed in canvas units from the bottom left, a
// white label, a coloured button with its caption, and a burst particle emitter that flies to a
// target inside the canvas.
#include <string>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/doobering/DooberEmitter.hpp"

namespace kq::apps {

// A page's root canvas, scaled from a 1080 x 1920 reference screen to the window, taking clicks.
ui::Canvas& AddPageCanvas(engine::SceneManager& scenes, const std::string& name);
ui::RectTransform& Place(engine::GameObject& object, engine::Vector2 centre, engine::Vector2 size);
ui::Label& AddLabel(engine::SceneManager& scenes, engine::GameObject& parent, const std::string& name,
                    engine::Vector2 centre, engine::Vector2 size, const std::string& text, float fontSize);
ui::Button& AddButton(engine::SceneManager& scenes, engine::GameObject& parent, const std::string& name,
                      engine::Vector2 centre, engine::Vector2 size, const std::string& caption, engine::Color color);
::qb::ui::doobering::DooberEmitter& AddParticleEmitter(engine::SceneManager& scenes, engine::GameObject& parent,
                                                      const std::string& name, engine::Vector2 centre, engine::Color color);

}  // namespace kq::apps
