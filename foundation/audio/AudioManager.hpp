#pragma once
// The game's one audio service. It keeps a live copy of the audio package (sound groups over a
// mixer), moves the mixer between snapshots and swaps music and ambience as the game moves
// between loading, the metagame and a level, ties effects to the playing music with a
// harmonic suffix, and applies the music and effects preferences. A start-up, reset and
// re-init item, ticked every frame.
#include <memory>
#include <string>
#include <vector>

#include "foundation/GameModeType.hpp"
#include "foundation/GrulkAnimationParameters.hpp"
#include "foundation/GrulkCharacter.hpp"
#include "foundation/audio/ISoundReactions.hpp"
#include "foundation/ads/IAdsService.hpp"
#include "foundation/assets/IAssetSource.hpp"
#include "foundation/audio/AudioGameState.hpp"
#include "foundation/startup/IOrderedInitItem.hpp"
#include "foundation/startup/IOrderedReinitItem.hpp"
#include "foundation/startup/IOrderedResetItem.hpp"
#include "foundation/utils/SubtractiveRandom.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/IAudioOutput.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib {
struct AppWentToBackgroundSignal;
struct AppReturnedFromBackgroundSignal;
namespace signals {
class LoadingScreenSignal;
struct MetagameStateChangedSignal;
struct StarRewardNotification;
struct LevelRewardNotification;
struct RewardsCanvasControllerDidDisappear;
}  // namespace signals
}  // namespace kq::lib

namespace kq::lib::audio {

class PlayAudioEventSignal;
class StopAudioEventSignal;
class PlayAudioButtonEventSignal;
class PlayAudioVictoryStarSignal;

class AudioManager final : public startup::IOrderedInitItem,
                           public startup::IOrderedReinitItem,
                           public startup::IOrderedResetItem,
                           public di::ITickable {
public:
    using AudioGameState = audio::AudioGameState;

    // The mixer's snapshot names.
    struct Snapshot {
        static constexpr const char* Mute = "Mute";
        static constexpr const char* Metagame = "Metagame";
        static constexpr const char* MetagameVillage = "MetagameVillage";
        static constexpr const char* Gameplay = "Gameplay";
        static constexpr const char* GameplayDefeat = "GameplayDefeat";
        static constexpr const char* GameplayVictory = "GameplayVictory";
        static constexpr const char* Startup = "Startup";
    };

    static constexpr const char* MusicBus = "Music";
    static constexpr const char* MusicVolumeParameter = "MusicVolume";
    static constexpr const char* SfxVolumeParameter = "SfxVolume";
    static constexpr const char* GrulkAnimPitchParameter = "GrulkAnimPitch";
    static constexpr const char* BubblePopGroup = "bubble_pop";

    static constexpr int bubblePopRandomRange = 4;
    static constexpr float mixerSnapshotTransitionTime = 0.25f;
    static constexpr float musicFadeOutTime = 0.5f;
    static constexpr float ambienceFadeOutTime = 0.5f;
    static constexpr float EnabledVolumeDb = 0.0f;
    static constexpr float DisabledVolumeDb = -120.0f;

    static constexpr float grulkAnimSoundFadeOutTime = 0.1f;
    static constexpr int maxBubblePopSkips = 4;
    static constexpr int voiceGroupCount = 19;

    // `signalBus` is the project bus (the focus signals, LoadingScreenSignal and the four
    // PlayAudio/StopAudio signals declared); `configs` serves the configuration asset, the template
    // and its clips; `output` renders the package's voices; `grulkSelection` names the playing
    // character (none: no character voice for the selected character).
    AudioManager(di::SignalBus& signalBus, const assetbundles::IAssetSource& configs, ads::IAdsService& adsService,
                 ::audio::IAudioOutput& output, const qb::bubbleshooter::ISelectedGrulk* grulkSelection = nullptr);
    ~AudioManager() override;
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    float LoadingProgress() const override { return isInitialized_ ? 1.0f : 0.0f; }
    std::string LoadingMessage() const override { return "Initializing Audio"; }
    void StartLoading(startup::OnSuccess onSuccess, startup::OnFailure onFailure) override;
    // Destroys the package copy and drops the background subscription; the next StartLoading
    // makes a new copy.
    void Reset(startup::OnSuccess onSuccess, startup::OnFailure onFailure) override;
    void Tick() override;

    void SetAudioGameState(AudioGameState newState, qb::GameModeType gameMode);
    // The track of the game mode: its loop, or its end for a victory.
    static std::string GetMusicEventIdForGameMode(AudioGameState state, qb::GameModeType gameMode);
    // "_grk111", "_grk101" or "_grk206" while that gameplay track plays; else empty.
    std::string GetHarmonicContextSuffix() const;

    // Music and effects on exactly when their preference is 1 (both stay off while a
    // rewarded video shows).
    void UpdateAudioPreferences();
    void SetMusicEnabled(bool enabled);
    void SetSFXEnabled(bool enabled);
    // Muted: music and effects off; not muted: the preferences again.
    void SetSoundsMuted(bool muted);
    // Fire-and-forget play of a sound group; an invalid handle when nothing plays.
    ::audio::SoundHandle PlaySound(const std::string& id, float volume = 1.0f, float pitch = 1.0f,
                                   float delay = 0.0f, const std::string& variationName = {});
    void StopAllOfSound(const std::string& id);

    // The aiming loop: starts with aiming, fades out with the group's own fade when it ends.
    void UpdateAimingSound(bool aiming);

    // The step of the bubble-pop run comes from this source (the manager's own seeded one by default).
    void UseRandom(IRandom& random) { random_ = &random; }
    // One pop of the rising run within a shot: at most one every two frames, each 1 to 3
    // variations higher than the last, skipping busy variations; logs an error without variations.
    void PlayBubblePop();
    // A launched bubble starts the next run from the bottom.
    void ResetBubblePopSequence() { curBubblePopSequenceIndex_ = 0; }
    int CurrentBubblePopSequenceIndex() const { return curBubblePopSequenceIndex_; }
    // A predicted shot: the aiming loop on, and "fx_target_switch" when the landing cell (of a shot
    // with an entity) differs from the last one.
    void OnShotPredicted(bool hasShotEntity, engine::Vector2Int landingCell);
    // Aiming ended without a shot: the loop off, the remembered cell back to (0, 0).
    void OnAimingCancelled();

    // The character voices: the group of (character, action, variation) replaces the playing voice.
    void PlayGrulkAnimationSound(qb::bubbleshooter::GrulkCharacter character,
                                 qb::bubbleshooter::GrulkAnimationParameters parameter, int variation);
    // The voice of the selected character (none without a selection).
    void PlaySelectedGrulkAnimationSound(qb::bubbleshooter::GrulkAnimationParameters parameter, int variation);
    void StopGrulkAnimationSound();
    // Pauses or resumes the playing voice; nothing when none plays.
    void SetGrulkAnimationSoundPaused(bool paused);
    // The voice group: action + variation text + the character's voice suffix when the package holds
    // it, else action + variation text when it holds that, else empty.
    std::string FindGrulkAnimationSoundEventId(qb::bubbleshooter::GrulkCharacter character,
                                               qb::bubbleshooter::GrulkAnimationParameters parameter,
                                               int variation) const;
    // The voice word of each of the 19 voice groups, in group order (audio content).
    static const char* VoiceWord(int group);

    // The reactions to board and level signals, which this layer cannot name: their table is
    // attached to the project bus here and to each level bus by SubscribeToBubbleShooterSignals.
    // Null detaches them. The table must outlive this manager or be detached first.
    void UseBubbleShooterReactions(ISoundReactions* reactions);

    // Attach and detach the reactions to a metagame scene's and a level scene's bus. The level
    // removal tolerates reactions that are not attached.
    void SubscribeToMetagameSignals(di::SignalBus& bus);
    void UnsubscribeFromMetagameSignals(di::SignalBus& bus);
    void SubscribeToBubbleShooterSignals(di::SignalBus& bus);
    void UnsubscribeFromBubbleShooterSignals(di::SignalBus& bus);

    bool IsInitialized() const { return isInitialized_; }
    AudioGameState CurrentGameState() const { return curGameState_; }
    const std::string& CurrentMusic() const { return curMusic_; }
    const std::string& CurrentAmbience() const { return curAmbience_; }
    // The live package copy (null before the start-up and after Reset) and its mixer.
    ::audio::AudioSystem* Package() const { return audioPackage_.get(); }
    ::audio::Mixer* AudioMixer() const { return audioMixer_; }
    const std::vector<std::string>& BubblePopVariations() const { return bubblePopVariations_; }
    int FramesSinceLastBubblePop() const { return framesSinceLastBubblePop_; }

private:
    void SetVolumeEnabled(const char* parameter, bool enabled);
    void SwapLoop(std::string& current, const std::string& next, float fadeOutTime);
    void OnWentToBackground();
    void OnReturnedFromBackground(const AppReturnedFromBackgroundSignal& signal);
    void OnRewardedVideoShown();
    void OnRewardedVideoClosed();
    void OnPlayAudioEvent(const PlayAudioEventSignal& signal);
    void OnStopAudioEvent(const StopAudioEventSignal& signal);
    void OnPlayAudioButtonEvent(const PlayAudioButtonEventSignal& signal);
    void OnPlayAudioVictoryStar(const PlayAudioVictoryStarSignal& signal);
    void OnLoadingScreen(const signals::LoadingScreenSignal& signal);
    void OnMetagameStateChanged(const signals::MetagameStateChangedSignal& signal);
    void OnStarRewardNotification(const signals::StarRewardNotification& signal);
    void OnLevelRewardNotification(const signals::LevelRewardNotification& signal);
    void OnRewardsCanvasControllerDidDisappear();

    bool isInitialized_ = false;
    ::audio::Mixer* audioMixer_ = nullptr;
    std::unique_ptr<::audio::AudioSystem> audioPackage_;
    std::vector<std::string> bubblePopVariations_;
    int numBubblePopSounds_ = 0;
    int curBubblePopSequenceIndex_ = 0;
    int framesSinceLastBubblePop_ = 0;
    AudioGameState curGameState_ = AudioGameState::Undefined;
    std::string curMusic_;
    std::string curAmbience_;
    ::audio::SoundHandle aimingSound_;
    bool isAiming_ = false;
    engine::Vector2Int curAimingTargetCoord_{0, 0};
    ::audio::SoundHandle grulkAnimSound_;
    SubtractiveRandom ownRandom_{0};
    IRandom* random_ = &ownRandom_;
    const qb::bubbleshooter::ISelectedGrulk* grulkSelection_ = nullptr;
    ISoundReactions* bubbleShooterReactions_ = nullptr;

    di::SignalBus& signalBus_;
    const assetbundles::IAssetSource& configs_;
    ads::IAdsService& adsService_;
    ::audio::IAudioOutput& output_;
    ui::Event<>::ListenerId adShownListener_ = 0;
    ui::Event<>::ListenerId adClosedListener_ = 0;
    bool rewardedVideoShowing_ = false;
    bool backgroundSubscribed_ = false;
};

}  // namespace kq::lib::audio
