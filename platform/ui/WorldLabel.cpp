/*
 * Keeps a sprite renderer in step with a label's text and colour. Until Awake has found or added
 * the renderer, the setters only store their values; Awake then applies them together.
 */
#include "platform/ui/WorldLabel.hpp"

#include <algorithm>

#include "platform/engine/GameObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/Texture2D.hpp"
#include "platform/ui/TextRenderer.hpp"

namespace ui {

void WorldLabel::SetText(std::string text) {
    // The same text returns early, so a changed height, bold or pixelSize isn't picked up by
    // setting it again.
    if (text == text_) return;
    text_ = std::move(text);
    Apply();
}

void WorldLabel::SetColor(engine::Color color) {
    color_ = color;
    if (renderer_ != nullptr) renderer_->SetColor(color_);
}

void WorldLabel::Awake() {
    renderer_ = GetGameObject().GetComponent<render::SpriteRenderer>();
    if (renderer_ == nullptr) renderer_ = &GetGameObject().AddComponent<render::SpriteRenderer>();
    Apply();
}

void WorldLabel::Apply() {
    if (renderer_ == nullptr) return;
    renderer_->SetColor(color_);
    render::TextureHandle mask = text_.empty() ? nullptr : TextRenderer::Raster(text_, bold, std::max(1, pixelSize));
    if (mask == nullptr || mask->Height() <= 0) {
        // Without a picture a sprite renderer fills its rectangle: nothing is shown instead.
        renderer_->SetSprite(nullptr);
        renderer_->SetEnabled(false);
        return;
    }
    renderer_->SetSprite(mask);
    // A raster of 128 by 64 has an aspect of 2, so a height of 0.5 gives a width of 1. The check
    // above rules out a division by zero.
    const float aspect = static_cast<float>(mask->Width()) / static_cast<float>(mask->Height());
    renderer_->SetSize({height * aspect, height});
    renderer_->SetEnabled(true);
}

}  // namespace ui
