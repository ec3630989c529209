#pragma once
// The Challenges panel's state: an entry while an event runs makes the event's sequence the
// source of the next level; the first entry at which the panel is known (and has a machine)
// starts the panel's own machine.
#include "level/selection/LevelSelectionService.hpp"
#include "ui/metagame/ActiveEventLookup.hpp"
#include "ui/metagame/IChallengesPanel.hpp"
#include "ui/metagame/states/BasePanelViewState.hpp"

namespace qb::ui::metagame {

class ChallengesState final : public BasePanelViewState {
public:
    using Inject = di::Deps<di::SignalBus&, kq::lib::input::InputManager&, kq::qb::level::LevelSelectionService&,
                            ActiveEventLookup&>;
    ChallengesState(di::SignalBus& signalBus, kq::lib::input::InputManager& inputManager,
                    kq::qb::level::LevelSelectionService& levelSelectionService, ActiveEventLookup& activeEvents);
    ~ChallengesState() override;

    void Enter() override;

private:
    void OnFocusChanged(const PanelFocusChangedSignal& signal);

    kq::qb::level::LevelSelectionService& levelSelectionService_;
    ActiveEventLookup& activeEvents_;
    bool initializeEventStateMachine_ = true;
    IChallengesPanel* challengeCanvasController_ = nullptr;
    // Keeps the event alive while it is the progress provider.
    std::shared_ptr<kq::qb::level::IEventFunnelProgressProvider> event_;
};

}  // namespace qb::ui::metagame
