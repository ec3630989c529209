#pragma once
// The level scene's manager: once the scene's UI is up it runs the level boot as the scene's one
// start-up item; a boot that fails is logged and shown with the restart popup, since the loading
// screen would otherwise never hide. When the scene ends it clears the board and the grid and
// removes the level's sounds.
#include <memory>
#include <string>
#include <vector>

#include "foundation/startup/IOrderedInitItem.hpp"
#include "foundation/startup/OrderedInitStatusSignal.hpp"
#include "foundation/startup/OrderedItemService.hpp"
#include "level/boot/BubbleShooterInitService.hpp"
#include "level/boot/LevelBootServices.hpp"
#include "level/services/IRestartPopup.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::bubbleshooter {

class BubbleShooterSceneManager final : public di::IInitializable, public di::IDisposable {
public:
    using Interfaces = di::Interfaces<di::IInitializable, di::IDisposable>;
    using Inject = di::Deps<di::SignalBus&, lib::startup::OrderedItemService&, ILevelSceneParts&,
                            BubbleShooterInitService&, IRestartPopup&>;

    // Attaches the level's sounds to the level bus.
    BubbleShooterSceneManager(di::SignalBus& signalBus, lib::startup::OrderedItemService& orderedItemService,
                              ILevelSceneParts& sceneParts, BubbleShooterInitService& initService,
                              IRestartPopup& restartPopup);
    ~BubbleShooterSceneManager() override;
    BubbleShooterSceneManager(const BubbleShooterSceneManager&) = delete;
    BubbleShooterSceneManager& operator=(const BubbleShooterSceneManager&) = delete;

    // Builds the one-item start-up list and waits for the scene's UI.
    void Initialize() override;
    // Clears the board and the grid, then removes the level's sounds.
    void Dispose() override;

    // The message of the boot's failure; empty while none was reported.
    const std::string& BootError() const { return bootError_; }

private:
    void UILoadedHandler();
    void OnInitStatusUpdated(const lib::startup::OrderedInitStatusSignal& signal);
    void StopListeningForStatus();
    void StopListening();

    di::SignalBus& signalBus_;
    lib::startup::OrderedItemService& orderedItemService_;
    ILevelSceneParts& sceneParts_;
    BubbleShooterInitService& initService_;
    IRestartPopup& restartPopup_;
    std::vector<std::shared_ptr<lib::startup::IOrderedInitItem>> itemsToInitialize_;
    std::string bootError_;
    bool listeningForStatus_ = false;
    bool listeningForUi_ = false;
    bool disposed_ = false;
};

}  // namespace kq::qb::bubbleshooter
