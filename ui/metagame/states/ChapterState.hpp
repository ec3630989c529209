#pragma once
// The Village panel's state: every entry makes the main sequence the source of the next level;
// the first entry starts the Village panel's own machine (its return sequences).
#include "level/progress/PlayerProgressService.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "ui/metagame/IVillagePanel.hpp"
#include "ui/metagame/states/BasePanelViewState.hpp"

namespace qb::ui::metagame {

class ChapterState final : public BasePanelViewState {
public:
    using Inject = di::Deps<di::SignalBus&, kq::lib::input::InputManager&, kq::qb::level::LevelSelectionService&,
                            kq::qb::level::PlayerProgressService&>;
    ChapterState(di::SignalBus& signalBus, kq::lib::input::InputManager& inputManager,
                 kq::qb::level::LevelSelectionService& levelSelectionService,
                 kq::qb::level::PlayerProgressService& playerProgressService);
    ~ChapterState() override;

    void Enter() override;

private:
    void OnFocusChanged(const PanelFocusChangedSignal& signal);

    kq::qb::level::LevelSelectionService& levelSelectionService_;
    kq::qb::level::PlayerProgressService& playerProgressService_;
    bool initializeVillageStateMachine_ = true;
    IVillagePanel* villageCanvasController_ = nullptr;
};

}  // namespace qb::ui::metagame
