#pragma once
// Decides at every level boot which tutorial modules rewrite the level machine: the feature locks
// of the player's main level number n (power-up buttons, the charge bar), then, for a level of the
// main sequence only, the lesson of the level index being played and the modules that keep a new
// player inside the level scene. Every module is made by the level's container and applied in
// list order; they live as long as the level scene.
#include <memory>
#include <vector>

#include "board/PowerUpType.hpp"
#include "foundation/fsm/IFSMModifier.hpp"
#include "level/services/ILevelTutorial.hpp"
#include "platform/di/Container.hpp"

namespace kq::qb::level {
class IFunnelProgressProvider;
class PlayerProgressService;
}  // namespace kq::qb::level

namespace kq::qb::ftue {

class FTUEManagerBubbleshooter final : public bubbleshooter::ILevelTutorial {
public:
    using Interfaces = di::Interfaces<bubbleshooter::ILevelTutorial>;
    using Inject = di::Deps<level::IFunnelProgressProvider*, level::PlayerProgressService*>;
    FTUEManagerBubbleshooter(level::IFunnelProgressProvider* funnelProgressProvider, level::PlayerProgressService* playerProgressService);
    // The main sequence given by its progress (the player's PlayerProgressService in the game).
    FTUEManagerBubbleshooter(const level::IFunnelProgressProvider* funnelProgressProvider,
                             const level::IFunnelProgressProvider* mainSequence)
        : funnelProgressProvider_(funnelProgressProvider), mainSequence_(mainSequence) {}

    void ApplyModules(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) override;
    // The modules applied, in the order they were applied.
    std::vector<lib::fsm::IFSMModifier*> AppliedModules() const;

    // The power-up buttons hidden at main level number n (1-based): every type up to 7, none from 48.
    static std::vector<lib::rack::PowerUpType> HiddenPowerUps(int n);

private:
    template <class T>
    T& Add(di::Container& diContainer);
    void AddLessons(int levelIndex, di::Container& diContainer);

    const level::IFunnelProgressProvider* funnelProgressProvider_;
    const level::IFunnelProgressProvider* mainSequence_;
    std::vector<std::unique_ptr<lib::fsm::IFSMModifier>> modules_;
};

}  // namespace kq::qb::ftue
