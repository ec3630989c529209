#pragma once
// The beat-the-clock level's clock on the platform: the clock template (TimeViewPrefab, whose
// TimeView counts, fills and ticks) made at the origin without a parent, then placed at
// TimePosition on the platform's character root; a bare object stands in without a factory or
// template (logged).
#include "board/config/BubbleShooterConfiguration.hpp"
#include "level/headless/INamedTemplateFactory.hpp"
#include "level/headless/PlatformManager.hpp"
#include "level/services/ITimeViewManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/SceneManager.hpp"

namespace kq::qb::bubbleshooter {

class TimeViewManager final : public ITimeViewManager {
public:
    using Inject =
        di::Deps<INamedTemplateFactory*, const BubbleShooterConfiguration&, PlatformManager&, engine::SceneManager&>;
    using Interfaces = di::Interfaces<ITimeViewManager>;

    TimeViewManager(INamedTemplateFactory* templates, const BubbleShooterConfiguration& config,
                    PlatformManager& platformManager, engine::SceneManager& scenes)
        : templates_(templates), config_(config), platformManager_(platformManager), scenes_(scenes) {}

    void CreateTimeView() override;
    // Null before CreateTimeView.
    engine::GameObject* TimeView() const { return timeView_.Get(); }

private:
    INamedTemplateFactory* templates_;
    const BubbleShooterConfiguration& config_;
    PlatformManager& platformManager_;
    engine::SceneManager& scenes_;
    engine::ObjectRef<engine::GameObject> timeView_;
};

}  // namespace kq::qb::bubbleshooter
