#pragma once
// A scene's storyboard, made when its context starts: in the next tween step (so the scene's
// other services are up, and the level starts in the frame after its context) it puts a
// BaseStoryboard on an object of the active scene, reads the scene's storyboard asset and
// presents its initial screen, which fires UiStoryboardLoadedSignal.
// A storyboard that cannot be read is logged and the signal fired anyway, so the scene still
// starts without its screens.
#include <string>

#include "level/assets/ITextAssetSource.hpp"
#include "ui/metagame/resume/IMetagameStoryboard.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/storyboard/Navigator.hpp"
#include "ui/framework/BaseStoryboard.hpp"

namespace kq::contexts {

class SceneStoryboard final : public di::IInitializable, public ::qb::ui::metagame::IMetagameStoryboard {
public:
    using Inject = di::Deps<di::SignalBus&, engine::SceneManager&, storyboard::Navigator*, qb::level::ITextAssetSource*>;
    using Interfaces = di::Interfaces<di::IInitializable, ::qb::ui::metagame::IMetagameStoryboard>;

    SceneStoryboard(di::SignalBus& signalBus, engine::SceneManager& scenes, storyboard::Navigator* navigator,
                    qb::level::ITextAssetSource* texts);
    ~SceneStoryboard();

    // Presents the storyboard in the next tween step.
    void Initialize() override;
    // Makes and presents it now (once).
    void Present();
    // The storyboard asset of a scene by build index (the bootstrap one is a resource); empty for
    // an index of no game scene.
    static const char* AssetNameFor(int buildIndex);
    ::qb::ui::framework::BaseStoryboard* Storyboard() const override { return storyboard_.Get(); }

private:
    di::SignalBus& signalBus_;
    engine::SceneManager& scenes_;
    storyboard::Navigator* navigator_;
    qb::level::ITextAssetSource* texts_;
    bool presented_ = false;
    engine::ObjectRef<::qb::ui::framework::BaseStoryboard> storyboard_;
    engine::Lifetime lifetime_;
};

}  // namespace kq::contexts
