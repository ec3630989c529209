#pragma once
// The streak and fade of the end-level background during the won level's camera move: a quad pair
// (background and foreground layers) in front of the camera, covering the screen at the background
// layer's depth. DoMotionBlurTransition plays one half of the move (intro or outro) for one
// end-level background: both layers take the background's textures in their own material
// instances and tween together (texture stretch, scroll by the view's height, opacity by the
// configured curve); when both end the view destroys its own object.
//
// An end-level background index outside the configured list is logged ("Missing
// EndLevelBackgroundSetup for index {0}") and the view destroys itself at once, so a bad index
// never leaves a stray quad in front of the camera.
#include <memory>
#include <optional>
#include <string>

#include "level/presentation/BackgroundManagerConfiguration.hpp"
#include "level/presentation/GameWonSequenceConfiguration.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::qb::bubbleshooter {

class BlurTransitionView final : public engine::Component {
public:
    static constexpr const char* MissingBackgroundError = "Missing EndLevelBackgroundSetup for index {0}";

    // Template fields: the two textured layers.
    render::Renderer* background = nullptr;
    render::Renderer* foreground = nullptr;

    void SetConfigurations(const GameWonSequenceConfiguration& sequenceConfiguration,
                           const BackgroundManagerConfiguration& backgroundConfig);
    // isOutro: false for the first half of the camera move, true for the second.
    void DoMotionBlurTransition(int backgroundIndex, bool isOutro);

    // Puts the view at the main camera's near plane and scales it to cover the screen at the
    // background layer's depth; nothing without a main camera.
    void SetupView();
    // The layer's transition tween: its material instance takes the texture and starts at the
    // curve's value at the start of the half (0 for the intro, 1 for the outro).
    ::tween::Tween DoLayerTransition(render::Renderer& renderer, const std::string& texture,
                                     const BlurTransitionEffectSetup& setup, const GameWonSequenceConfiguration& config,
                                     bool isOutro);
    // Destroys the view's own object.
    void Destroy();

    // The renderer's own material (a copy of its shared one, made on first use), or null without a
    // renderer.
    render::Material* MaterialInstance(render::Renderer* renderer);

private:
    std::optional<GameWonSequenceConfiguration> sequenceConfiguration_;
    std::optional<BackgroundManagerConfiguration> backgroundConfig_;
    std::shared_ptr<render::Material> backgroundMaterial_;
    std::shared_ptr<render::Material> foregroundMaterial_;
};

// "KQ.QB.BubbleShooter.BlurTransitionView": references "background" and "foreground" {"ref": path}
// to objects with a renderer.
void RegisterBlurTransitionComponents(engine::ComponentRegistry& registry);

}  // namespace kq::qb::bubbleshooter
