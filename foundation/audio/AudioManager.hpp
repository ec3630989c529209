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
#include "foundation/ads/IAdsService.hpp"
#include "foundation/assets/IAssetSource.hpp"
#include "foundation/audio/AudioGameState.hpp"
#include "foundation/startup/IOrderedInitItem.hpp"
#include "foundation/startup/IOrderedReinitItem.hpp"
#include "foundation/startup/IOrderedResetItem.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/IAudioOutput.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib {
struct AppWentToBackgroundSignal;
struct AppReturnedFromBackgroundSignal;
}  // namespace kq::lib

namespace kq::lib::audio {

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

    // `signalBus` is the project bus (AppWentToBackgroundSignal and
    // AppReturnedFromBackgroundSignal declared); `configs` serves the configuration asset, the
    // template and its clips; `output` renders the package's voices.
    AudioManager(di::SignalBus& signalBus, const assetbundles::IAssetSource& configs, ads::IAdsService& adsService,
                 ::audio::IAudioOutput& output);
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
