#pragma once
// A line of text standing in the world, for labels on scene objects that no canvas draws (a
// clock's seconds on the platform): the text is rasterised (DejaVu Sans, Sans Bold when bold) at
// pixelSize and shown by the sprite renderer of the same object (one is added when there is
// none), `height` world units tall and as wide as the text is at that height, tinted by the
// label's colour. An empty text hides the renderer.
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/ui/ILabel.hpp"

namespace render {
class SpriteRenderer;
}

namespace ui {

class WorldLabel : public engine::Component, public ILabel {
public:
    const std::string& Text() const override { return text_; }
    void SetText(std::string text) override;
    engine::Color GetColor() const override { return color_; }
    void SetColor(engine::Color color) override;

    float height = 0.5f;  // world units
    bool bold = true;
    int pixelSize = 64;

    // The renderer that shows the text (null before the label woke).
    render::SpriteRenderer* Renderer() const { return renderer_; }

protected:
    void Awake() override;

private:
    void Apply();

    std::string text_;
    engine::Color color_ = engine::Color::White();
    render::SpriteRenderer* renderer_ = nullptr;
};

}  // namespace ui
