#include "level/services/BareEntityViewManager.hpp"

#include <cmath>
#include <cstdint>
#include <memory>

#include "board/components/BubbleColorComponent.hpp"
#include "board/entities/HexCellEntity.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/Texture2D.hpp"
#include "platform/render/TextureLibrary.hpp"

namespace kq::qb::bubbleshooter {
namespace {

// The plain bubble picture: "tex_bubble_plain" of the bundles (a grey bubble with its highlight,
// tinted per colour), else a white disc with a soft one-pixel edge where no bundles are loaded.
constexpr const char* PlainBubbleTexture = "tex_bubble_plain";

render::TextureHandle PlainDisc() {
    static const render::TextureHandle disc = [] {
        constexpr int size = 64;
        auto texture = std::make_shared<render::Texture2D>(size, size);
        const float r = size * 0.5f - 1.0f;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float d = std::hypot(x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f);
                const float a = std::fmin(1.0f, std::fmax(0.0f, r - d + 0.5f));
                texture->SetPixel(x, y, {1.0f, 1.0f, 1.0f, a});
            }
        }
        return texture;
    }();
    return disc;
}

engine::Color PlainColor(lib::rack::BubbleColor color) {
    using lib::rack::BubbleColor;
    switch (color) {
        case BubbleColor::Color1:
            return {0.90f, 0.22f, 0.21f, 1.0f};  // red
        case BubbleColor::Color2:
            return {0.20f, 0.47f, 0.90f, 1.0f};  // blue
        case BubbleColor::Color3:
            return {0.30f, 0.75f, 0.31f, 1.0f};  // green
        case BubbleColor::Color4:
            return {0.98f, 0.80f, 0.18f, 1.0f};  // yellow
        case BubbleColor::Color5:
            return {0.61f, 0.32f, 0.80f, 1.0f};  // purple
        case BubbleColor::Color6:
            return {0.98f, 0.55f, 0.16f, 1.0f};  // orange
        case BubbleColor::Rainbow:
            return {1.0f, 1.0f, 1.0f, 1.0f};
        default:
            return {0.55f, 0.55f, 0.58f, 1.0f};  // grey: no colour
    }
}

// Keeps the node's sprite in the entity's current colour. The colour component is looked up again
// only when the entity gains or loses a component; its colour is read every frame (rules recolour
// bubbles in place) and given to the sprite, as anything else may have tinted the sprite meanwhile.
class PlainBubbleTint final : public engine::Component {
public:
    PlainBubbleTint(lib::rack::HexCellEntityPtr entity, render::SpriteRenderer& sprite)
        : entity_(std::move(entity)), sprite_(sprite.Ref<render::SpriteRenderer>()) {}

protected:
    void Update() override {
        if (sprite_) sprite_->SetColor(PlainColor(CurrentColor()));
    }

private:
    lib::rack::BubbleColor CurrentColor() {
        using lib::rack::components::BubbleColorComponent;
        if (entity_ == nullptr) return lib::rack::BubbleColor::None;
        if (!looked_ || revision_ != entity_->Revision()) {
            color_ = entity_->GetComponent<BubbleColorComponent>();
            revision_ = entity_->Revision();
            looked_ = true;
        }
        return color_ ? color_->Color : lib::rack::BubbleColor::None;
    }

    lib::rack::HexCellEntityPtr entity_;
    engine::ObjectRef<render::SpriteRenderer> sprite_;
    std::shared_ptr<lib::rack::components::BubbleColorComponent> color_;
    std::uint64_t revision_ = 0;
    bool looked_ = false;
};

}  // namespace

engine::Color BareEntityViewManager::PlainBubbleColor(const lib::rack::HexCellEntityPtr& entity) {
    const auto component = entity ? entity->GetComponent<lib::rack::components::BubbleColorComponent>() : nullptr;
    return PlainColor(component ? component->Color : lib::rack::BubbleColor::None);
}

engine::Transform& BareEntityViewManager::CreateView(const lib::rack::HexCellEntityPtr& entity) {
    auto [it, made] = views_.try_emplace(entity, nullptr);
    if (made) {
        engine::GameObject& node = scenes_.CreateObject("EntityView");
        it->second = &node;
        if (diameter_ > 0.0f) {
            auto& sprite = node.AddComponent<render::SpriteRenderer>();
            sprite.SetSprite(render::TextureLibrary::TextureOr(PlainBubbleTexture, PlainDisc()));
            sprite.SetSize({diameter_, diameter_});
            sprite.SetColor(PlainBubbleColor(entity));
            node.AddComponent<PlainBubbleTint>(entity, sprite);
        }
    }
    return it->second->GetTransform();
}

engine::Transform* BareEntityViewManager::GetView(const lib::rack::HexCellEntityPtr& entity) const {
    const auto it = views_.find(entity);
    return it == views_.end() ? nullptr : &it->second->GetTransform();
}

void BareEntityViewManager::RemoveView(const lib::rack::HexCellEntityPtr& entity) {
    const auto it = views_.find(entity);
    if (it == views_.end()) return;
    scenes_.Destroy(*it->second);
    views_.erase(it);
}

}  // namespace kq::qb::bubbleshooter
