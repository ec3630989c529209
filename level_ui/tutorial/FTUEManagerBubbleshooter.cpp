/*
 * Collects the tutorial modules for one level boot, then lets them rewrite the state machine in
 * the order they were added. Feature locks follow the main sequence's progress, while lessons
 * follow the level being played and need both progress pointers to be the same object. The manager
 * owns the modules until the next ApplyModules or its own end.
 */
#include "level_ui/tutorial/FTUEManagerBubbleshooter.hpp"

#include "level/progress/PlayerProgressService.hpp"
#include "level_ui/tutorial/FeatureLockModules.hpp"
#include "level_ui/tutorial/LessonModules.hpp"
#include "level_ui/tutorial/LevelFlowModules.hpp"
#include "level_ui/tutorial/PowerUpLesson.hpp"

namespace kq::qb::ftue {

using lib::rack::PowerUpType;

// The limits match the lessons in AddLessons, whose index is n - 1: the ColorBomb lesson has index
// 7, which is n = 8, the first level where that button is no longer hidden. Change a limit and its
// lesson together, or a lesson may teach a hidden button.
std::vector<PowerUpType> FTUEManagerBubbleshooter::HiddenPowerUps(int n) {
    if (n <= 7) {
        // Every value, at least as many as the panel has buttons: the whole panel goes.
        return {PowerUpType::None, PowerUpType::ColorBomb, PowerUpType::ColorRemover, PowerUpType::ClearVisibleRack,
                PowerUpType::MultiMatcher};
    }
    if (n <= 12) return {PowerUpType::ColorRemover, PowerUpType::MultiMatcher, PowerUpType::ClearVisibleRack};
    if (n <= 25) return {PowerUpType::ClearVisibleRack, PowerUpType::ColorRemover};
    if (n <= 47) return {PowerUpType::ClearVisibleRack};
    return {};
}

template <class T>
T& FTUEManagerBubbleshooter::Add(di::Container& diContainer) {
    // The module lives on the heap, so the returned reference stays good when the vector grows,
    // and the caller can configure the module before it is applied.
    std::unique_ptr<T> module = diContainer.Instantiate<T>();
    T& added = *module;
    modules_.push_back(std::move(module));
    return added;
}

// Here i counts from 0, unlike the n of HiddenPowerUps.
void FTUEManagerBubbleshooter::AddLessons(int i, di::Container& c) {
    switch (i) {
        case 0:
        case 1:
        case 2:
        case 3:
            Add<DisableGlitterFeverModule>(c);
            if (i == 0) Add<AimingModule>(c);
            if (i == 1) Add<BouncingModule>(c);
            if (i == 2) Add<SwappingModule>(c);
            if (i == 3) Add<RescueGamemodeModule>(c);
            // After the fourth level the player goes to the metagame.
            if (i < 3) Add<LoadNextLevelModule>(c);
            Add<ReloadLostLevelModule>(c);
            Add<DisableHomeButtonModule>(c);
            break;
        case 4:
            Add<DisableGlitterFeverModule>(c);
            Add<ChargebarModule>(c);
            Add<GrulkPower1Module>(c);
            break;
        case 7: Add<PowerUpModule>(c).SetPowerUpType(PowerUpType::ColorBomb); break;
        case 9: Add<EscortGamemodeModule>(c); break;
        case 10: Add<StaticBlockerModule>(c); break;
        case 12: Add<PowerUpModule>(c).SetPowerUpType(PowerUpType::MultiMatcher); break;
        case 14: Add<Grulkpower2Module>(c); break;
        case 25: Add<PowerUpModule>(c).SetPowerUpType(PowerUpType::ColorRemover); break;
        case 47: Add<PowerUpModule>(c).SetPowerUpType(PowerUpType::ClearVisibleRack); break;
        case 109: Add<TimeAttackGamemodeModule>(c); break;
        // Other levels get no lesson, though the feature locks may still apply.
        default: break;
    }
}

// Both pointers become the same base type here, which lets ApplyModules compare them directly.
FTUEManagerBubbleshooter::FTUEManagerBubbleshooter(level::IFunnelProgressProvider* funnelProgressProvider,
                                                   level::PlayerProgressService* playerProgressService)
    : FTUEManagerBubbleshooter(static_cast<const level::IFunnelProgressProvider*>(funnelProgressProvider),
                               static_cast<const level::IFunnelProgressProvider*>(playerProgressService)) {}

void FTUEManagerBubbleshooter::ApplyModules(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) {
    // Drops the modules of an earlier call, so that they are not applied a second time.
    modules_.clear();
    if (mainSequence_ != nullptr) {
        const int n = mainSequence_->CurrentLevel() + 1;
        const std::vector<PowerUpType> hidden = HiddenPowerUps(n);
        if (!hidden.empty()) Add<DisablePowerupButtonsModule>(diContainer).Setup(hidden);
        // Covers level indices 0 to 3; the lock is gone at index 4, where ChargebarModule is
        // added.
        if (n <= 4) Add<DisableChargebarModule>(diContainer);
        // Lessons only in the main sequence: event and runner levels get none.
        if (funnelProgressProvider_ != nullptr && funnelProgressProvider_ == mainSequence_) {
            AddLessons(funnelProgressProvider_->CurrentLevel(), diContainer);
        }
    }
    // Runs after the list is complete, so the power-up types are already set and the locks act
    // before the lessons.
    for (auto& module : modules_) module->ModifyGameFlow(stateMachine, diContainer);
}

// The pointers are borrowed and end with the next ApplyModules.
std::vector<lib::fsm::IFSMModifier*> FTUEManagerBubbleshooter::AppliedModules() const {
    std::vector<lib::fsm::IFSMModifier*> applied;
    for (const auto& module : modules_) applied.push_back(module.get());
    return applied;
}

}  // namespace kq::qb::ftue
