#include "foundation/audio/AudioManager.hpp"

#include "foundation/audio/AudioManagerConfiguration.hpp"
#include "foundation/focus/AppReturnedFromBackgroundSignal.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "foundation/prefs/PlayerPrefsKeys.hpp"
#include "platform/audio/AudioTemplateLoader.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace kq::lib::audio {
namespace {

using qb::GameModeType;

// What each state asks of the mixer, the music and the ambience.
enum class Pick { Silence, Unchanged, Fixed, Track };
struct LoopChoice {
    Pick pick = Pick::Unchanged;
    const char* id = nullptr;  // for Fixed
};
struct StateSound {
    const char* snapshot = nullptr;  // null: no snapshot move
    float transition = 0.0f;
    LoopChoice music;
    LoopChoice ambience;
};

StateSound SoundOf(AudioGameState state) {
    const float t = AudioManager::mixerSnapshotTransitionTime;
    const LoopChoice silence{Pick::Silence}, unchanged{Pick::Unchanged}, track{Pick::Track};
    const LoopChoice village{Pick::Fixed, "ms_village"}, villageAmbience{Pick::Fixed, "amb_village"};
    const LoopChoice forest{Pick::Fixed, "amb_forest"};
    switch (state) {
        case AudioGameState::Init: return {AudioManager::Snapshot::Mute, 0.0f, silence, silence};
        case AudioGameState::Loading: return {AudioManager::Snapshot::Mute, t, silence, silence};
        case AudioGameState::Metagame: return {AudioManager::Snapshot::Metagame, t, village, villageAmbience};
        case AudioGameState::MetagameVillage:
            return {AudioManager::Snapshot::MetagameVillage, t, village, villageAmbience};
        case AudioGameState::Gameplay: return {AudioManager::Snapshot::Gameplay, t, track, forest};
        case AudioGameState::GameplayDefeat: return {AudioManager::Snapshot::GameplayDefeat, 10.0f, track, forest};
        case AudioGameState::GameplayVictory: return {AudioManager::Snapshot::GameplayVictory, t, track, forest};
        case AudioGameState::Startup: return {AudioManager::Snapshot::Startup, 0.0f, village, unchanged};
        case AudioGameState::Undefined: break;
    }
    return {nullptr, 0.0f, unchanged, unchanged};
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

AudioManager::AudioManager(di::SignalBus& signalBus, const assetbundles::IAssetSource& configs,
                           ads::IAdsService& adsService, ::audio::IAudioOutput& output)
    : signalBus_(signalBus), configs_(configs), adsService_(adsService), output_(output) {
    signalBus_.Subscribe<AppReturnedFromBackgroundSignal>(this, &AudioManager::OnReturnedFromBackground);
    adShownListener_ = adsService_.OnRewardedVideoShown.AddListener([this] { OnRewardedVideoShown(); });
    adClosedListener_ = adsService_.OnRewardedVideoClosed.AddListener([this] { OnRewardedVideoClosed(); });
}

AudioManager::~AudioManager() {
    adsService_.OnRewardedVideoShown.RemoveListener(adShownListener_);
    adsService_.OnRewardedVideoClosed.RemoveListener(adClosedListener_);
    signalBus_.TryUnsubscribe<AppReturnedFromBackgroundSignal>(this, &AudioManager::OnReturnedFromBackground);
    if (backgroundSubscribed_) signalBus_.TryUnsubscribe<AppWentToBackgroundSignal>(this, &AudioManager::OnWentToBackground);
}

void AudioManager::StartLoading(startup::OnSuccess onSuccess, startup::OnFailure onFailure) {
    // 1. A fresh copy of the package from the configured template.
    const auto config = configs_.GetAsset<AudioManagerConfiguration>(AudioManagerConfiguration::AssetName);
    if (!config) {
        onFailure(std::string("AudioManager: Could not get ") + AudioManagerConfiguration::AssetName + ".");
        return;
    }
    const auto description = configs_.GetText(config->audioSystemTemplate);
    const ::audio::ClipSource clips = [this](const std::string& clip) { return configs_.GetBytes(clip); };
    const auto package =
        description ? ::audio::AudioTemplateLoader::Load(std::string_view(*description), clips) : nullptr;
    if (!package) {
        onFailure("AudioManager: Could not get the audio system template '" + config->audioSystemTemplate + "'.");
        return;
    }
    audioPackage_ = std::make_unique<::audio::AudioSystem>(package, output_);

    // 2. The mixer is the output of the music bus.
    const ::audio::Bus* musicBus = audioPackage_->FindBus(MusicBus);
    audioMixer_ = musicBus != nullptr ? musicBus->OutputMixer() : nullptr;
    if (audioMixer_ == nullptr) {
        onFailure("AudioManager: Could not get audio mixer.");
        return;
    }
    if (!backgroundSubscribed_) {
        signalBus_.Subscribe<AppWentToBackgroundSignal>(this, &AudioManager::OnWentToBackground);
        backgroundSubscribed_ = true;
    }

    // 3. The pop variations, in the package's order.
    bubblePopVariations_ = audioPackage_->VariationNames(BubblePopGroup);
    if (bubblePopVariations_.empty()) {
        onFailure("AudioManager: Could not get bubble pop variations.");
        return;
    }
    numBubblePopSounds_ = static_cast<int>(bubblePopVariations_.size());

    // 4.
    SetAudioGameState(AudioGameState::Startup, GameModeType::None);
    UpdateAudioPreferences();
    isInitialized_ = true;
    onSuccess();
}

void AudioManager::Reset(startup::OnSuccess onSuccess, startup::OnFailure /*onFailure*/) {
    audioPackage_.reset();
    audioMixer_ = nullptr;
    // What was playing died with the copy: the next start-up starts its music afresh.
    curGameState_ = AudioGameState::Undefined;
    curMusic_.clear();
    curAmbience_.clear();
    aimingSound_ = {};
    grulkAnimSound_ = {};
    isAiming_ = false;
    if (backgroundSubscribed_) signalBus_.TryUnsubscribe<AppWentToBackgroundSignal>(this, &AudioManager::OnWentToBackground);
    backgroundSubscribed_ = false;
    onSuccess();
}

void AudioManager::Tick() {
    // The package advances on the real clock, so fades and snapshot moves ignore slow motion.
    if (audioPackage_) audioPackage_->Update(engine::Time::UnscaledDeltaTime());
    if (!isInitialized_) return;
    ++framesSinceLastBubblePop_;
    const float timeScale = engine::Time::TimeScale();
    if (timeScale > 0.0f && audioMixer_ != nullptr) audioMixer_->SetFloat(GrulkAnimPitchParameter, timeScale);
}

void AudioManager::SetAudioGameState(AudioGameState newState, GameModeType gameMode) {
    if (newState == curGameState_) return;
    if (audioMixer_ == nullptr) {
        engine::Log::Error("Audio: mixer not available");
        return;
    }
    if (curGameState_ == AudioGameState::Loading) {
        UpdateAimingSound(false);
        audioPackage_->StopAll();
    }

    const StateSound sound = SoundOf(newState);
    if (sound.snapshot != nullptr) audioMixer_->TransitionToSnapshot(sound.snapshot, sound.transition);

    const auto choose = [&](const LoopChoice& choice, const std::string& current) -> std::string {
        switch (choice.pick) {
            case Pick::Silence: return {};
            case Pick::Unchanged: return current;
            case Pick::Fixed: return choice.id;
            case Pick::Track: return GetMusicEventIdForGameMode(newState, gameMode);
        }
        return current;
    };
    const std::string music = choose(sound.music, curMusic_);
    const std::string ambience = choose(sound.ambience, curAmbience_);
    SwapLoop(curMusic_, music, musicFadeOutTime);
    if (newState == AudioGameState::GameplayVictory) PlaySound("ui_victory_start");
    SwapLoop(curAmbience_, ambience, ambienceFadeOutTime);
    curGameState_ = newState;
}

void AudioManager::SwapLoop(std::string& current, const std::string& next, float fadeOutTime) {
    if (next == current) return;
    if (!current.empty()) audioPackage_->FadeOutAllOfSound(current, fadeOutTime);
    if (!next.empty()) PlaySound(next);
    current = next;
}

std::string AudioManager::GetMusicEventIdForGameMode(AudioGameState state, GameModeType gameMode) {
    std::string track;
    switch (gameMode) {
        case GameModeType::CritterRescue: track = "ms_grk101_rescue"; break;
        case GameModeType::EscortMode:
        case GameModeType::TimeAttack: track = "ms_grk206_journey"; break;
        case GameModeType::PopAll:
        case GameModeType::None: track = "ms_grk111_meadow"; break;
    }
    if (track.empty()) track = "ms_grk111_meadow";  // a mode value without a name plays as PopAll
    return track + (state == AudioGameState::GameplayVictory ? "_end" : "_loop");
}

std::string AudioManager::GetHarmonicContextSuffix() const {
    if (StartsWith(curMusic_, "ms_grk111")) return "_grk111";
    if (StartsWith(curMusic_, "ms_grk101")) return "_grk101";
    if (StartsWith(curMusic_, "ms_grk206")) return "_grk206";
    return {};
}

void AudioManager::UpdateAudioPreferences() {
    if (rewardedVideoShowing_) {
        // The video has the sound; its close applies the preferences again.
        SetMusicEnabled(false);
        SetSFXEnabled(false);
        return;
    }
    SetMusicEnabled(prefs::PlayerPrefs::GetInt(PlayerPrefsKeys::MUSIC_ENABLED) == 1);
    SetSFXEnabled(prefs::PlayerPrefs::GetInt(PlayerPrefsKeys::SFX_ENABLED) == 1);
}

void AudioManager::SetMusicEnabled(bool enabled) { SetVolumeEnabled(MusicVolumeParameter, enabled); }

void AudioManager::SetSFXEnabled(bool enabled) { SetVolumeEnabled(SfxVolumeParameter, enabled); }

void AudioManager::SetVolumeEnabled(const char* parameter, bool enabled) {
    if (audioMixer_ == nullptr) return;
    audioMixer_->SetFloat(parameter, enabled ? EnabledVolumeDb : DisabledVolumeDb);
}

void AudioManager::SetSoundsMuted(bool muted) {
    if (muted) {
        SetMusicEnabled(false);
        SetSFXEnabled(false);
    } else {
        UpdateAudioPreferences();
    }
}

::audio::SoundHandle AudioManager::PlaySound(const std::string& id, float volume, float pitch, float delay,
                                             const std::string& variationName) {
    if (!audioPackage_) return {};
    ::audio::PlayOptions options;
    options.volume = volume;
    options.pitch = pitch;
    options.delay = delay;
    options.variation = variationName;
    return audioPackage_->Play(id, options);
}

void AudioManager::StopAllOfSound(const std::string& id) {
    if (audioPackage_) audioPackage_->StopAllOfSound(id);
}

void AudioManager::UpdateAimingSound(bool aiming) {
    if (audioPackage_) {
        if (isAiming_ && !aiming && audioPackage_->IsPlaying(aimingSound_)) {
            audioPackage_->FadeOut(aimingSound_);
            aimingSound_ = {};
        } else if (!isAiming_ && aiming && !audioPackage_->IsPlaying(aimingSound_)) {
            aimingSound_ = PlaySound("fx_targeting_loop");
        }
    }
    isAiming_ = aiming;
}

// TODO: the reactions to the metagame and level signals (pops, matches, aiming, voices and the
// level's music states) are attached here once the sound-reaction table is built in this class.
void AudioManager::SubscribeToMetagameSignals(di::SignalBus& /*bus*/) {}
void AudioManager::UnsubscribeFromMetagameSignals(di::SignalBus& /*bus*/) {}
void AudioManager::SubscribeToBubbleShooterSignals(di::SignalBus& /*bus*/) {}
void AudioManager::UnsubscribeFromBubbleShooterSignals(di::SignalBus& /*bus*/) {}

void AudioManager::OnWentToBackground() { SetSoundsMuted(true); }

void AudioManager::OnReturnedFromBackground(const AppReturnedFromBackgroundSignal& /*signal*/) {
    UpdateAudioPreferences();
}

void AudioManager::OnRewardedVideoShown() {
    rewardedVideoShowing_ = true;
    SetMusicEnabled(false);
    SetSFXEnabled(false);
}

void AudioManager::OnRewardedVideoClosed() {
    rewardedVideoShowing_ = false;
    UpdateAudioPreferences();
}

}  // namespace kq::lib::audio
