/*
 * Translates signals from two buses into calls on one audio manager. Launches and character
 * presentations arrive on the project bus, everything else on the level bus, and each bus has its
 * own subscribe and unsubscribe pair. Most handlers pick a sound id or forward signal data
 * straight away. State changes go through an ordered list of mappings, filled in the constructor
 * and open to later additions. Apart from that list the class keeps no state of its own; the pop
 * sequence, aiming and pause state are left to the manager.
 */
#include "level/audio/BubbleShooterSoundReactions.hpp"

#include "board/components/ClearScreenComponent.hpp"
#include "board/components/DestroyColorComponent.hpp"
#include "board/components/MultiMatchComponent.hpp"
#include "board/components/RecolorComponent.hpp"
#include "level/endlevel/DesperateBuyState.hpp"
#include "level/endlevel/GameFailedState.hpp"
#include "level/endlevel/GameWonState.hpp"
#include "level/states/CameraIntroState.hpp"
#include "level/states/GrulkIntroState.hpp"
#include "level/states/GrulkPowerSpawnState.hpp"
#include "level/states/UserInteractionState.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;
namespace components = lib::rack::components;
using lib::audio::AudioGameState;
using Self = BubbleShooterSoundReactions;

// The manager is held by reference, so it must outlive this object.
BubbleShooterSoundReactions::BubbleShooterSoundReactions(lib::audio::AudioManager& audioManager) : audio_(audioManager) {
    // Mappings are tested in the order they are added, and each also matches subclasses. A mapping
    // added later for a subclass of one of these states therefore has no effect, because the base
    // entry answers first.
    MapState<GameFailedState>(AudioGameState::GameplayDefeat);
    MapState<GameWonState>(AudioGameState::GameplayVictory);
    MapState<DesperateBuyState>(AudioGameState::GameplayDefeat);
    MapState<CameraIntroState>(AudioGameState::Gameplay);
    MapState<UserInteractionState>(AudioGameState::Gameplay);
    MapState<GrulkIntroState>(AudioGameState::Gameplay);
    MapState<GrulkPowerSpawnState>(AudioGameState::Gameplay);
}

// Launches are heard here rather than on the level bus, so a handler moved between the two lists
// must move in both the subscribe and the unsubscribe method.
void BubbleShooterSoundReactions::SubscribeToProjectSignals(di::SignalBus& bus) {
    bus.Subscribe<signals::BubbleLaunchedSignal>(this, &Self::OnBubbleLaunched);
    bus.Subscribe<GrulkPresentedOnscreenSignal>(this, &Self::OnGrulkPresentedOnscreen);
}

// Must name the same signal and handler pairs as SubscribeToProjectSignals; a pair left out here
// would stay registered with a pointer to this object.
void BubbleShooterSoundReactions::UnsubscribeFromProjectSignals(di::SignalBus& bus) {
    bus.TryUnsubscribe<signals::BubbleLaunchedSignal>(this, &Self::OnBubbleLaunched);
    bus.TryUnsubscribe<GrulkPresentedOnscreenSignal>(this, &Self::OnGrulkPresentedOnscreen);
}

// Every signal added here needs its counterpart in UnsubscribeFromBubbleShooterSignals, since the
// bus is given a raw pointer to this object.
void BubbleShooterSoundReactions::SubscribeToBubbleShooterSignals(di::SignalBus& bus) {
    bus.Subscribe<lib::audio::PlayAudioBubblePopSignal>(this, &Self::OnBubblePop);
    bus.Subscribe<signals::BubbleHitRackSignal>(this, &Self::OnBubbleHitRack);
    bus.Subscribe<signals::BubbleShooterStateChangedSignal>(this, &Self::OnStateChanged);
    bus.Subscribe<signals::DesperateBuyOfferedSignal>(this, &Self::OnDesperateBuyOffered);
    bus.Subscribe<signals::DesperateBuyPurchasedSignal>(this, &Self::OnDesperateBuyPurchased);
    bus.Subscribe<signals::VfxMatchedSignal>(this, &Self::OnVfxMatched);
    bus.Subscribe<signals::VFXBubblesDroppedSignal>(this, &Self::OnBubblesDropped);
    bus.Subscribe<signals::AimingSignal>(this, &Self::OnAiming);
    bus.Subscribe<signals::ShotPredictionSignal>(this, &Self::OnShotPrediction);
    bus.Subscribe<signals::AimingCancelledSignal>(this, &Self::OnAimingCancelled);
    bus.Subscribe<signals::GamePausedSignal>(this, &Self::OnGamePaused);
    bus.Subscribe<signals::GrulkPowerSpawnSignal>(this, &Self::OnGrulkPowerSpawn);
}

// Mirrors the level subscriptions one for one, and leaves the project bus registrations untouched.
void BubbleShooterSoundReactions::UnsubscribeFromBubbleShooterSignals(di::SignalBus& bus) {
    bus.TryUnsubscribe<lib::audio::PlayAudioBubblePopSignal>(this, &Self::OnBubblePop);
    bus.TryUnsubscribe<signals::BubbleHitRackSignal>(this, &Self::OnBubbleHitRack);
    bus.TryUnsubscribe<signals::BubbleShooterStateChangedSignal>(this, &Self::OnStateChanged);
    bus.TryUnsubscribe<signals::DesperateBuyOfferedSignal>(this, &Self::OnDesperateBuyOffered);
    bus.TryUnsubscribe<signals::DesperateBuyPurchasedSignal>(this, &Self::OnDesperateBuyPurchased);
    bus.TryUnsubscribe<signals::VfxMatchedSignal>(this, &Self::OnVfxMatched);
    bus.TryUnsubscribe<signals::VFXBubblesDroppedSignal>(this, &Self::OnBubblesDropped);
    bus.TryUnsubscribe<signals::AimingSignal>(this, &Self::OnAiming);
    bus.TryUnsubscribe<signals::ShotPredictionSignal>(this, &Self::OnShotPrediction);
    bus.TryUnsubscribe<signals::AimingCancelledSignal>(this, &Self::OnAimingCancelled);
    bus.TryUnsubscribe<signals::GamePausedSignal>(this, &Self::OnGamePaused);
    bus.TryUnsubscribe<signals::GrulkPowerSpawnSignal>(this, &Self::OnGrulkPowerSpawn);
}

const char* BubbleShooterSoundReactions::BubbleHitRackSoundId(const lib::bubbleshooter::EntityShotModel& shot) {
    const auto& entity = shot.ShotEntity;
    // A special sound needs both a shot entity and an entity that it struck. A special that lands
    // without striking one gets the ordinary no-match sound.
    if (entity && shot.CollidedEntity) {
        // The order of the tests decides the sound when an entity carries several of these
        // components: recolour comes first, clear screen last.
        if (entity->HasComponent<components::RecolorComponent>()) return "fx_special_colorchange";
        if (entity->HasComponent<components::MultiMatchComponent>()) return "fx_special_paint";
        if (entity->HasComponent<components::DestroyColorComponent>()) return "fx_special_bubbledrop";
        if (entity->HasComponent<components::ClearScreenComponent>()) return "fx_special_explosion";
    }
    return "fx_matching_nomatch";
}

const char* BubbleShooterSoundReactions::MatchSoundId(std::size_t matchedEntities) {
    // Both limits are inclusive: 3 entities are a small match, 4 to 6 a medium one, and 7 or more
    // a large one.
    if (matchedEntities <= 3) return "fx_matching_smallmatch";
    if (matchedEntities <= 6) return "fx_matching_mediummatch";
    return "fx_matching_largematch";
}

void BubbleShooterSoundReactions::OnBubbleLaunched(const signals::BubbleLaunchedSignal& signal) {
    // The rocket sound belongs to shots carrying a RecolorComponent, the same component that gives
    // the colour change sound on impact. A signal with no shot entity falls back to the plain
    // launch.
    const bool rocket = signal.shotEntity && signal.shotEntity->HasComponent<components::RecolorComponent>();
    audio_.PlaySound(rocket ? "fx_special_rocketlaunch" : "fx_bubble_launch");
    // Restarts the sequence at each launch, so that the pops which OnBubblePop plays for one shot
    // do not carry on from the previous shot.
    audio_.ResetBubblePopSequence();
}

void BubbleShooterSoundReactions::OnGrulkPresentedOnscreen(const GrulkPresentedOnscreenSignal& signal) {
    audio_.PlayGrulkAnimationSound(signal.GrulkCharacter, signal.GrulkAnimationParameters,
                                   signal.GrulkAnimationVariationIndex);
}

void BubbleShooterSoundReactions::OnBubblePop() { audio_.PlayBubblePop(); }

void BubbleShooterSoundReactions::OnBubbleHitRack(const signals::BubbleHitRackSignal& signal) {
    // Plays on every hit signal, whatever the shot goes on to match; the match sound comes
    // separately through OnVfxMatched.
    audio_.PlaySound(BubbleHitRackSoundId(signal.Model));
}

void BubbleShooterSoundReactions::OnStateChanged(const signals::BubbleShooterStateChangedSignal& signal) {
    // A change without a target state leaves the music alone, and the check is needed before the
    // reference below is formed.
    if (signal.ToState == nullptr) return;
    for (const StateMapping& mapping : stateMap_) {
        if (mapping.matches(*signal.ToState)) {
            // The game mode is passed along with the mapped state, so the manager receives both in
            // one call. Returning here limits a change to one music update even when several
            // mappings match.
            audio_.SetAudioGameState(mapping.state, signal.GameMode);
            return;
        }
    }
}

void BubbleShooterSoundReactions::OnDesperateBuyOffered() { audio_.PlaySound("ui_desperatebuy_popup"); }

void BubbleShooterSoundReactions::OnDesperateBuyPurchased() { audio_.PlaySound("ui_desperatebuy_continue"); }

void BubbleShooterSoundReactions::OnVfxMatched(const signals::VfxMatchedSignal& signal) {
    // Only the size of the group matters here, not which entities it holds.
    audio_.PlaySound(MatchSoundId(signal.MatchedEntities.size()));
}

void BubbleShooterSoundReactions::OnBubblesDropped(const signals::VFXBubblesDroppedSignal& signal) {
    // Drops of 9 or fewer make no sound here; the large drop sound starts at exactly 10.
    if (signal.BubbleData.size() >= 10) audio_.PlaySound("fx_matching_largedrop");
}

void BubbleShooterSoundReactions::OnAiming() { audio_.UpdateAimingSound(true); }

void BubbleShooterSoundReactions::OnShotPrediction(const signals::ShotPredictionSignal& signal) {
    // The first argument tells the manager whether the prediction has a shot entity at all; the
    // landing coordinate is passed on in either case.
    audio_.OnShotPredicted(signal.ShotModel.ShotEntity != nullptr, signal.ShotModel.LandingGridCoord);
}

void BubbleShooterSoundReactions::OnAimingCancelled() { audio_.OnAimingCancelled(); }

void BubbleShooterSoundReactions::OnGamePaused(const signals::GamePausedSignal& signal) {
    // Passes the flag through, so this one handler serves both pausing and resuming.
    audio_.SetGrulkAnimationSoundPaused(signal.IsPaused);
}

void BubbleShooterSoundReactions::OnGrulkPowerSpawn() {
    // Three sounds are requested for one signal: the selected character's power-up animation at
    // variation 0, the activation effect and the dust effect.
    audio_.PlaySelectedGrulkAnimationSound(GrulkAnimationParameters::PowerUp, 0);
    audio_.PlaySound("fx_powerup_activate");
    // The suffix is fetched at the moment of playing, so the id follows the manager's current
    // harmonic context. An asset must exist under each combined name.
    audio_.PlaySound("fx_magic_dust" + audio_.GetHarmonicContextSuffix());
}

}  // namespace kq::qb::bubbleshooter
