#pragma once
// Makes the launcher view from the configured template (BubbleShooterConfiguration.HopperView)
// under the camera rig, links its nodes by name and gives it the launcher view configuration.
// Without a factory, template or HopperView on the template the view is a bare object with a
// HopperView (logged), so a headless level still has a launcher to drive.
#include "board/config/BubbleShooterConfiguration.hpp"
#include "level/headless/INamedTemplateFactory.hpp"
#include "level/hopper/HopperViewConfiguration.hpp"
#include "level/hopper/IHopperView.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/SceneManager.hpp"

namespace kq::qb::bubbleshooter {

class HopperView;

class HopperViewFactory final : public IHopperViewFactory {
public:
    using Inject = di::Deps<INamedTemplateFactory*, const BubbleShooterConfiguration&, const HopperViewConfiguration&,
                            engine::SceneManager&>;
    using Interfaces = di::Interfaces<IHopperViewFactory>;

    HopperViewFactory(INamedTemplateFactory* templates, const BubbleShooterConfiguration& config,
                      const HopperViewConfiguration& viewConfiguration, engine::SceneManager& scenes)
        : templates_(templates), config_(config), viewConfiguration_(viewConfiguration), scenes_(scenes) {}

    IHopperView& CreateHopperView(engine::Transform& parent) override;

private:
    INamedTemplateFactory* templates_;
    const BubbleShooterConfiguration& config_;
    const HopperViewConfiguration& viewConfiguration_;
    engine::SceneManager& scenes_;
};

}  // namespace kq::qb::bubbleshooter
