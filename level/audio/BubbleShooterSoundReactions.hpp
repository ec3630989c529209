#pragma once
// The sounds of the board and the level: what the audio manager plays for a launched bubble, a
// shot meeting the board, matches and drops, aiming, pauses, character powers, the continue offer,
// and which music state each level state enters. Attached through AudioManager: to the project
// bus once, to a level scene's bus by SubscribeToBubbleShooterSignals.
#include <functional>
#include <vector>

#include "foundation/audio/AudioGameState.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/audio/ISoundReactions.hpp"
#include "foundation/audio/PlayAudioBubblePopSignal.hpp"
#include "foundation/fsm/IState.hpp"
#include "level/grulk/GrulkPresentedOnscreenSignal.hpp"
#include "level/signals/AimingCancelledSignal.hpp"
#include "level/signals/AimingSignal.hpp"
#include "level/signals/BubbleHitRackSignal.hpp"
#include "level/signals/BubbleLaunchedSignal.hpp"
#include "level/signals/BubbleShooterStateChangedSignal.hpp"
#include "level/signals/DesperateBuyOfferedSignal.hpp"
#include "level/signals/DesperateBuyPurchasedSignal.hpp"
#include "level/signals/GamePausedSignal.hpp"
#include "level/signals/GrulkPowerSpawnSignal.hpp"
#include "level/signals/ShotPredictionSignal.hpp"
#include "level/signals/VfxSignals.hpp"

namespace kq::qb::bubbleshooter {

class BubbleShooterSoundReactions final : public lib::audio::ISoundReactions {
public:
    // Starts with the level's own states mapped: GameFailedState and DesperateBuyState to
    // GameplayDefeat, GameWonState to GameplayVictory, CameraIntroState, UserInteractionState,
    // GrulkIntroState and GrulkPowerSpawnState to Gameplay; subclasses (the clocked interaction,
    // the critter continue offer) follow their base. Any other state leaves the music as it is.
    explicit BubbleShooterSoundReactions(lib::audio::AudioManager& audioManager);

    // The music state entered with a level state of class State or a subclass of it, after the
    // mappings already made. The first mapping that matches wins.
    template <class State>
    void MapState(lib::audio::AudioGameState state) {
        stateMap_.push_back({[](const lib::fsm::IState& s) { return dynamic_cast<const State*>(&s) != nullptr; }, state});
    }

    void SubscribeToProjectSignals(di::SignalBus& projectBus) override;
    void UnsubscribeFromProjectSignals(di::SignalBus& projectBus) override;
    void SubscribeToBubbleShooterSignals(di::SignalBus& levelBus) override;
    void UnsubscribeFromBubbleShooterSignals(di::SignalBus& levelBus) override;

    // The sound of a shot meeting the board, by the special the shot carries.
    static const char* BubbleHitRackSoundId(const lib::bubbleshooter::EntityShotModel& shot);
    // The match sound of a group of that many entities.
    static const char* MatchSoundId(std::size_t matchedEntities);

private:
    struct StateMapping {
        std::function<bool(const lib::fsm::IState&)> matches;
        lib::audio::AudioGameState state;
    };

    void OnBubbleLaunched(const lib::bubbleshooter::signals::BubbleLaunchedSignal& signal);
    void OnGrulkPresentedOnscreen(const GrulkPresentedOnscreenSignal& signal);
    void OnBubblePop();
    void OnBubbleHitRack(const lib::bubbleshooter::signals::BubbleHitRackSignal& signal);
    void OnStateChanged(const lib::bubbleshooter::signals::BubbleShooterStateChangedSignal& signal);
    void OnDesperateBuyOffered();
    void OnDesperateBuyPurchased();
    void OnVfxMatched(const lib::bubbleshooter::signals::VfxMatchedSignal& signal);
    void OnBubblesDropped(const lib::bubbleshooter::signals::VFXBubblesDroppedSignal& signal);
    void OnAiming();
    void OnShotPrediction(const lib::bubbleshooter::signals::ShotPredictionSignal& signal);
    void OnAimingCancelled();
    void OnGamePaused(const lib::bubbleshooter::signals::GamePausedSignal& signal);
    void OnGrulkPowerSpawn();

    lib::audio::AudioManager& audio_;
    std::vector<StateMapping> stateMap_;
};

}  // namespace kq::qb::bubbleshooter
