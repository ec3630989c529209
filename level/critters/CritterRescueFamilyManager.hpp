#pragma once
// The critter family on the character's platform in critter-rescue levels: the mother, and a baby
// of the rescued critter's colour for each rescue while fewer than MaxNumberVisibleCritterBabies
// rescues have been counted (so at most that number - 1 babies), each on its own spawn point. A
// freed critter's view flies from the board down to the mother (after the pop wave reaches it),
// passing behind the board once it comes close above her. The family cheers at a win, despairs when
// the level is about to be lost and calms down when a continue is bought. Lives in every level;
// without a mother every reaction leaves her alone.
#include <functional>
#include <vector>

#include "board/BubbleColor.hpp"
#include "board/config/BubbleShooterConfiguration.hpp"
#include "foundation/animation/AnimationUtils.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/critters/CritterAnimationParameters.hpp"
#include "level/headless/INamedTemplateFactory.hpp"
#include "level/headless/PlatformManager.hpp"
#include "level/presentation/RescueCharacterVfxConfiguration.hpp"
#include "level/presentation/VfxManagerConfiguration.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/ObjectRef.hpp"

namespace kq::qb::level {
class LevelCompleteSignal;
}
namespace kq::lib::bubbleshooter::signals {
struct DesperateBuyPurchasedSignal;
}

namespace kq::qb::bubbleshooter {

class CritterRescueFamilyManager final : public di::IInitializable {
public:
    static constexpr const char* BabyJumpSound = "fx_critter_jump";
    // The punch of a freed critter's view before its flight.
    static constexpr float RescuePunchDuration = 0.2f;
    static constexpr int RescuePunchVibrato = 10;

    using Inject = di::Deps<di::SignalBus&, PlatformManager&, lib::configuration::ConfigsProvider&,
                            const BubbleShooterConfiguration&, INamedTemplateFactory&>;
    using Interfaces = di::Interfaces<di::IInitializable>;

    CritterRescueFamilyManager(di::SignalBus& signalBus, PlatformManager& platformManager,
                               lib::configuration::ConfigsProvider& configs,
                               const BubbleShooterConfiguration& bubbleShooterConfiguration,
                               INamedTemplateFactory& templates);
    ~CritterRescueFamilyManager() override;
    CritterRescueFamilyManager(const CritterRescueFamilyManager&) = delete;
    CritterRescueFamilyManager& operator=(const CritterRescueFamilyManager&) = delete;

    // Builds the animator parameter hashes.
    void Initialize() override;

    // Puts the mother on the platform at MotherCritterPosition with her size and rotation.
    void CreateMother();
    // The mother's world position (the origin before she exists).
    engine::Vector3 CritterBabyTargetPosition() const;

    // Flies a freed critter's view to the mother; onFinished runs when it has landed and its baby
    // (if any) is on its way. color: the critter's bubble colour; impactPoint: where the shot hit.
    void AnimateRescueCharacter(engine::GameObject& view, lib::rack::BubbleColor color,
                                const VfxManagerConfiguration& vfxConfig, engine::Vector3 impactPoint,
                                std::function<void()> onFinished);

    void TriggerMotherAnimation(CritterMotherAnimationParameters parameter);
    void TriggerBabyAnimation(CritterBabyAnimationParameters parameter);
    void TriggerLevelFailedAnimation();

    // A free spot of the platform, drawn from the shared random source; -1 when every spot is used
    // or there are none.
    int GetBabyCritterRandomIndex();
    // Counts the rescue, shows a baby when the count allows, and always tells the mother.
    void CreateBaby(lib::rack::BubbleColor color, int index);

    int CrittersRescued() const { return crittersRescued_; }
    engine::GameObject* Mother() const;
    const std::vector<int>& SpawnedIndicesUsed() const { return spawnedIndicesUsed_; }
    // The babies' objects, in creation order.
    std::vector<engine::GameObject*> Babies() const;
    const RescueCharacterVfxConfiguration& RescueConfiguration() const { return *rescueCharacterVfxConfiguration_; }

private:
    void OnLevelCompleted(const qb::level::LevelCompleteSignal& signal);
    void OnDesperateBuyPurchased(const lib::bubbleshooter::signals::DesperateBuyPurchasedSignal& signal);
    void ShowBaby(lib::rack::BubbleColor color, int index);

    di::SignalBus& signalBus_;
    PlatformManager& platformManager_;
    const BubbleShooterConfiguration& bubbleShooterConfiguration_;
    INamedTemplateFactory& templates_;
    std::shared_ptr<const RescueCharacterVfxConfiguration> rescueCharacterVfxConfiguration_;
    std::vector<int> spawnedIndicesUsed_;
    std::vector<engine::ObjectRef<engine::GameObject>> babies_;
    int crittersRescued_ = 0;
    engine::ObjectRef<engine::GameObject> motherView_;
    anim::Animator* motherAnimator_ = nullptr;
    lib::OrderedMap<CritterMotherAnimationParameters, int, CritterMotherAnimationParametersComparer,
                    CritterMotherAnimationParametersComparer>
        critterMotherAnimationParametersHashes_;
    lib::OrderedMap<CritterBabyAnimationParameters, int, CritterBabyAnimationParametersComparer,
                    CritterBabyAnimationParametersComparer>
        critterBabyAnimationParametersHashes_;
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::bubbleshooter
