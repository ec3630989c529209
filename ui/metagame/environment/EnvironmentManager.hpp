#pragma once
// The 3D world behind the main screen's transparent panels: one scene part per panel, side by side,
// and one camera rig. Built once per metagame visit when the panels have loaded; from then on the
// camera target follows the panel strip, gliding from the focused part towards the neighbour the
// strip shows, and the camera jumps onto the Village's chapter platform whenever it is replaced.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/headless/INamedTemplateFactory.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "ui/framework/PopupBackground.hpp"
#include "ui/metagame/IEnvironmentManager.hpp"
#include "ui/metagame/MetagameSignals.hpp"
#include "ui/metagame/environment/EnvironmentConfiguration.hpp"
#include "ui/metagame/environment/EnvironmentSceneControllers.hpp"

namespace qb::ui::metagame {

class EnvironmentManager final : public IEnvironmentManager, public di::IDisposable {
public:
    static constexpr const char* kMatCapProperty = "_GlobalMatCapTex";

    using Interfaces = di::Interfaces<IEnvironmentManager, di::IDisposable>;
    using Inject = di::Deps<di::SignalBus&, kq::lib::configuration::ConfigsProvider*, INamedTemplateFactory&,
                            engine::ComponentRegistry*>;
    EnvironmentManager(di::SignalBus& signalBus, kq::lib::configuration::ConfigsProvider* configsProvider,
                       INamedTemplateFactory& assetFactory, engine::ComponentRegistry* components);
    ~EnvironmentManager() override;
    EnvironmentManager(const EnvironmentManager&) = delete;
    EnvironmentManager& operator=(const EnvironmentManager&) = delete;

    // What a test gives in place of the configuration provider.
    void UseConfiguration(std::shared_ptr<EnvironmentConfiguration> configuration) {
        configuration_ = std::move(configuration);
    }

    void Initialize() override;
    void Dispose() override;

    ChapterSceneController* GetChapterSceneController() const { return chapterSceneController_.Get(); }
    MetagameCameraRigView* CameraView() const { return cameraView_.Get(); }
    const std::vector<engine::ObjectRef<BaseEnvironmentSceneController>>& SceneControllers() const {
        return sceneControllers_;
    }

    // The index of the part to glide to from part `current` for the strip's shift: the previous
    // part for a positive shift, else the next one (also for 0), clamped to the parts.
    static int NeighbourIndex(int current, float shift, int count);

private:
    void OnPanelsPositionChanged(const MetagamePanelsPositionChangedSignal& signal);
    void OnChapterPlatformViewUpdated();

    di::SignalBus& signalBus_;
    kq::lib::configuration::ConfigsProvider* configsProvider_;
    INamedTemplateFactory& assetFactory_;
    engine::ComponentRegistry* components_;
    std::shared_ptr<EnvironmentConfiguration> configuration_;
    std::vector<engine::ObjectRef<BaseEnvironmentSceneController>> sceneControllers_;
    engine::ObjectRef<MetagameCameraRigView> cameraView_;
    engine::ObjectRef<ChapterSceneController> chapterSceneController_;
    std::set<std::string> missingPanelsLogged_;
    bool subscribed_ = false;
};

}  // namespace qb::ui::metagame
