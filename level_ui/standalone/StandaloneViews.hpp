#pragma once
// The runner's two small views: the progress of an automated-play run ("{0:F1}%" with its filler
// and the report folder) and the debug label naming the level, its seed and the difficulty, or
// "Level not loaded" while the level file is no level.
#include <string>

#include "level/progress/PlayerSkillService.hpp"
#include "level/seeds/SeedProviderService.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Label.hpp"

namespace kq::lib::rack::signals {
struct LevelLoadedSignal;
}

namespace kq::qb::level_ui {

class StandaloneAutoplayProgressView final : public engine::Component {
public:
    static constexpr const char* FullName = "KQ.QB.UI.StandaloneAutoplayProgressView";
    ::ui::Image* filler = nullptr;
    ::ui::Label* percentText = nullptr;
    ::ui::Label* reportsPathText = nullptr;

    void SetActive(bool active);
    void SetReportPath(const std::string& path);
    // Clamped to 0..1: the filler's fill amount and the percentage with one decimal.
    void SetProgress(float progress);
};

class DebugPanelView final : public engine::Component {
public:
    static constexpr const char* FullName = "KQ.QB.UI.DebugPanelView";
    static constexpr const char* LevelNotLoaded = "Level not loaded";
    ::ui::Label* debugText = nullptr;

    using Inject = di::Deps<level::SeedProviderService*, level::IFunnelProgressProvider*, di::SignalBus&, level::PlayerSkillService*>;
    void Construct(level::SeedProviderService* seedProviderService, level::IFunnelProgressProvider* funnelProgressProvider,
                   di::SignalBus& signalBus, level::PlayerSkillService* playerSkillService);

    const std::string& DebugInfo() const { return debugInfo_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnLevelLoaded();
    void Show();

    level::SeedProviderService* seedProviderService_ = nullptr;
    level::IFunnelProgressProvider* funnelProgressProvider_ = nullptr;
    di::SignalBus* signalBus_ = nullptr;
    level::PlayerSkillService* playerSkillService_ = nullptr;
    std::string debugInfo_ = LevelNotLoaded;
    std::string logged_;
};

}  // namespace kq::qb::level_ui
