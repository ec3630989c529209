#pragma once
// Every 25 levels of the main funnel the resume flow asks the player to rate the game: it inserts
// the request between the metagame's preparation and what followed it. It applies once per level
// index (the level asked at is kept) and never again in a version the player rated.
#include "level/selection/LevelSelectionService.hpp"
#include "platform/di/Container.hpp"
#include "ui/metagame/resume/IGameResumeFlowModule.hpp"

namespace qb::ui::metagame {

class AppRatingModule final : public IGameResumeFlowModule {
public:
    static constexpr int APP_RATE_POPUP_LEVELS_STEP = 25;
    using Inject = di::Deps<kq::qb::level::LevelSelectionService&>;
    explicit AppRatingModule(kq::qb::level::LevelSelectionService& levelSelectionService)
        : levelSelectionService_(levelSelectionService) {}

    kq::lib::fsm::FiniteStateMachine& ModifyGameFlow(kq::lib::fsm::FiniteStateMachine& stateMachine,
                                                     di::Container& container) override;
    bool IsApplicable() override;

private:
    kq::qb::level::LevelSelectionService& levelSelectionService_;
};

}  // namespace qb::ui::metagame
