/*
 * Turns the game's state and signals into sound. StartLoading builds a package from the configured
 * template and finds the mixer behind its music bus; until then sound requests do nothing, and
 * after that Tick advances the package. State changes go through SetAudioGameState, which looks up
 * a snapshot, music and ambience in one table and swaps the loops that differ. The current music
 * id then decides the suffix of effects tuned to it. Muting works on mixer volumes alone, so loops
 * keep running unheard. The second half maps characters and animation parameters to voice groups.
 */
#include "foundation/audio/AudioManager.hpp"

#include <array>
#include <initializer_list>
#include <string_view>

#include "foundation/audio/AudioManagerConfiguration.hpp"
#include "foundation/audio/PlayAudioButtonEventSignal.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/audio/PlayAudioVictoryStarSignal.hpp"
#include "foundation/audio/StopAudioEventSignal.hpp"
#include "foundation/fsm/ClassName.hpp"
#include "foundation/signals/LoadingScreenSignal.hpp"
#include "foundation/signals/MetagameStateChangedSignal.hpp"
#include "foundation/signals/RewardNotifications.hpp"
#include "foundation/signals/RewardsCanvasControllerDidDisappear.hpp"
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
// The defaults ask for no change, so a StateSound left as it is disturbs neither loop. The id is
// read for Fixed alone; Track gets its id from the game mode when the choice is resolved.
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

// The single table from state to sound; each row gives snapshot, transition seconds, music,
// ambience. A new state needs a row here, or it falls to the last return and changes nothing.
StateSound SoundOf(AudioGameState state) {
    const float t = AudioManager::mixerSnapshotTransitionTime;
    const LoopChoice silence{Pick::Silence}, unchanged{Pick::Unchanged}, track{Pick::Track};
    const LoopChoice village{Pick::Fixed, "ms_village"}, villageAmbience{Pick::Fixed, "amb_village"};
    const LoopChoice forest{Pick::Fixed, "amb_forest"};
    switch (state) {
        case AudioGameState::Init: return {AudioManager::Snapshot::Mute, 0.0f, silence, silence};
        case AudioGameState::Loading: return {AudioManager::Snapshot::Mute, t, silence, silence};
        case AudioGameState::Metagame: return {AudioManager::Snapshot::Metagame, t, village, villageAmbience};
        // Same loops as Metagame and a different snapshot: moving between the two changes the mix
        // while "ms_village" and "amb_village" play on without a restart.
        case AudioGameState::MetagameVillage:
            return {AudioManager::Snapshot::MetagameVillage, t, village, villageAmbience};
        case AudioGameState::Gameplay: return {AudioManager::Snapshot::Gameplay, t, track, forest};
        // Defeat drifts to its snapshot over 10 seconds instead of the usual 0.25, while the track
        // stays the looping one.
        case AudioGameState::GameplayDefeat: return {AudioManager::Snapshot::GameplayDefeat, 10.0f, track, forest};
        case AudioGameState::GameplayVictory: return {AudioManager::Snapshot::GameplayVictory, t, track, forest};
        // Startup begins the village music at once and leaves the ambience alone. A following
        // Metagame asks for the same music id, so the music carries on and just the ambience
        // starts.
        case AudioGameState::Startup: return {AudioManager::Snapshot::Startup, 0.0f, village, unchanged};
        case AudioGameState::Undefined: break;
    }
    // Reached for Undefined and for a value outside the enum: no snapshot move, both loops kept.
    return {nullptr, 0.0f, unchanged, unchanged};
}

// Searching backwards from position 0 can match at the very start and nowhere else, so the rest of
// the text is not scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// These subscriptions last as long as the object, through Reset and new start-ups. The background
// signal is left out, since muting needs a mixer; StartLoading adds it. The listener ids are kept
// because a lambda can't be named again when it is time to remove it.
AudioManager::AudioManager(di::SignalBus& signalBus, const assetbundles::IAssetSource& configs,
                           ads::IAdsService& adsService, ::audio::IAudioOutput& output,
                           const qb::bubbleshooter::ISelectedGrulk* grulkSelection)
    : grulkSelection_(grulkSelection), signalBus_(signalBus), configs_(configs), adsService_(adsService), output_(output) {
    signalBus_.Subscribe<PlayAudioEventSignal>(this, &AudioManager::OnPlayAudioEvent);
    signalBus_.Subscribe<StopAudioEventSignal>(this, &AudioManager::OnStopAudioEvent);
    signalBus_.Subscribe<PlayAudioButtonEventSignal>(this, &AudioManager::OnPlayAudioButtonEvent);
    signalBus_.Subscribe<PlayAudioVictoryStarSignal>(this, &AudioManager::OnPlayAudioVictoryStar);
    signalBus_.Subscribe<AppReturnedFromBackgroundSignal>(this, &AudioManager::OnReturnedFromBackground);
    signalBus_.Subscribe<signals::LoadingScreenSignal>(this, &AudioManager::OnLoadingScreen);
    adShownListener_ = adsService_.OnRewardedVideoShown.AddListener([this] { OnRewardedVideoShown(); });
    adClosedListener_ = adsService_.OnRewardedVideoClosed.AddListener([this] { OnRewardedVideoClosed(); });
}

// Detaches the reaction table from the project bus first, then undoes the constructor's
// subscriptions. Metagame and level buses are not remembered here, so whoever attached one must
// detach it before this object goes, or the bus keeps handlers to a dead manager.
AudioManager::~AudioManager() {
    UseBubbleShooterReactions(nullptr);
    adsService_.OnRewardedVideoShown.RemoveListener(adShownListener_);
    adsService_.OnRewardedVideoClosed.RemoveListener(adClosedListener_);
    signalBus_.TryUnsubscribe<PlayAudioEventSignal>(this, &AudioManager::OnPlayAudioEvent);
    signalBus_.TryUnsubscribe<StopAudioEventSignal>(this, &AudioManager::OnStopAudioEvent);
    signalBus_.TryUnsubscribe<PlayAudioButtonEventSignal>(this, &AudioManager::OnPlayAudioButtonEvent);
    signalBus_.TryUnsubscribe<PlayAudioVictoryStarSignal>(this, &AudioManager::OnPlayAudioVictoryStar);
    signalBus_.TryUnsubscribe<AppReturnedFromBackgroundSignal>(this, &AudioManager::OnReturnedFromBackground);
    signalBus_.TryUnsubscribe<signals::LoadingScreenSignal>(this, &AudioManager::OnLoadingScreen);
    if (backgroundSubscribed_) signalBus_.TryUnsubscribe<AppWentToBackgroundSignal>(this, &AudioManager::OnWentToBackground);
}

// Runs in fixed steps: package, mixer, pop variations, then the first state. Every early return
// calls onFailure once and skips onSuccess. What was built before the failure stays in the members
// until Reset or another start.
void AudioManager::StartLoading(startup::OnSuccess onSuccess, startup::OnFailure onFailure) {
    // 1. A fresh copy of the package from the configured template.
    const auto config = configs_.GetAsset<AudioManagerConfiguration>(AudioManagerConfiguration::AssetName);
    if (!config) {
        onFailure(std::string("AudioManager: Could not get ") + AudioManagerConfiguration::AssetName + ".");
        return;
    }
    const auto description = configs_.GetText(config->audioSystemTemplate);
    // The loader asks for clips by name through this function, so clip bytes come from the same
    // asset source as the template.
    const ::audio::ClipSource clips = [this](const std::string& clip) { return configs_.GetBytes(clip); };
    const auto package =
        description ? ::audio::AudioTemplateLoader::Load(std::string_view(*description), clips) : nullptr;
    // A missing template text and a template the loader turns down both end here as a null
    // package.
    if (!package) {
        onFailure("AudioManager: Could not get the audio system template '" + config->audioSystemTemplate + "'.");
        return;
    }
    // Replacing the package destroys the earlier one, so the mixer pointer has to be fetched again
    // right after.
    audioPackage_ = std::make_unique<::audio::AudioSystem>(package, output_);

    // 2. The mixer is the output of the music bus.
    const ::audio::Bus* musicBus = audioPackage_->FindBus(MusicBus);
    audioMixer_ = musicBus != nullptr ? musicBus->OutputMixer() : nullptr;
    if (audioMixer_ == nullptr) {
        onFailure("AudioManager: Could not get audio mixer.");
        return;
    }
    // A second start without a Reset in between would otherwise subscribe the same handler twice.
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
    // Has to follow the mixer lookup: earlier preference changes had no mixer to act on, and this
    // call brings them into effect.
    UpdateAudioPreferences();
    isInitialized_ = true;
    onSuccess();
}

// Cannot fail, so onFailure is ignored. The package and the mixer pointer taken from it are
// cleared together, since the null checks elsewhere treat them as a pair. Between Reset and the
// next start, PlaySound returns an empty handle.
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
    // Dropped here and taken up again by StartLoading; the flag keeps the two in step, and the
    // destructor reads it too.
    if (backgroundSubscribed_) signalBus_.TryUnsubscribe<AppWentToBackgroundSignal>(this, &AudioManager::OnWentToBackground);
    backgroundSubscribed_ = false;
    onSuccess();
}

void AudioManager::Tick() {
    // The package advances on the real clock, so fades and snapshot moves ignore slow motion.
    if (audioPackage_) audioPackage_->Update(engine::Time::UnscaledDeltaTime());
    if (!isInitialized_) return;
    // Counts ticks, not seconds; PlayBubblePop reads it to space out pops.
    ++framesSinceLastBubblePop_;
    const float timeScale = engine::Time::TimeScale();
    // Character voices follow slow motion by pitch: at a time scale of 0.5 the parameter is 0.5.
    // While the game is paused at 0 the last pitch is kept, as a pitch of zero is never sent.
    if (timeScale > 0.0f && audioMixer_ != nullptr) audioMixer_->SetFloat(GrulkAnimPitchParameter, timeScale);
}

// Moves the mixer and both loops to a new state. Asking for the current state returns at once, so
// a different gameMode alone does not change the track. Without a mixer the state is not recorded,
// and the same request can be made again later.
void AudioManager::SetAudioGameState(AudioGameState newState, GameModeType gameMode) {
    if (newState == curGameState_) return;
    if (audioMixer_ == nullptr) {
        engine::Log::Error("Audio: mixer not available");
        return;
    }
    // Whatever was started under the loading screen is cut before the new state's sounds begin.
    // Aiming ends first, so that isAiming_ is false and the next aim can start its loop again. The
    // loop ids are already empty, because Loading asked for silence.
    if (curGameState_ == AudioGameState::Loading) {
        UpdateAimingSound(false);
        audioPackage_->StopAll();
    }

    const StateSound sound = SoundOf(newState);
    if (sound.snapshot != nullptr) audioMixer_->TransitionToSnapshot(sound.snapshot, sound.transition);

    // Resolves a table choice to a sound id. An empty string means silence; returning the current
    // id makes SwapLoop do nothing.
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
    // Comes before the victory sound and the ambience. From Gameplay to GameplayVictory with
    // PopAll, "ms_grk111_meadow_loop" fades over half a second while "ms_grk111_meadow_end"
    // starts.
    SwapLoop(curMusic_, music, musicFadeOutTime);
    if (newState == AudioGameState::GameplayVictory) PlaySound("ui_victory_start");
    SwapLoop(curAmbience_, ambience, ambienceFadeOutTime);
    // Set last: until here the old value is what tells whether Loading is being left.
    curGameState_ = newState;
}

// Lets an unchanged loop run on untouched. Otherwise the old one fades while the new one starts,
// so they overlap for fadeOutTime. The id is stored even if PlaySound yields no voice, so current
// tells what was asked for. Needs a live package, which the caller's mixer check ensures.
void AudioManager::SwapLoop(std::string& current, const std::string& next, float fadeOutTime) {
    if (next == current) return;
    if (!current.empty()) audioPackage_->FadeOutAllOfSound(current, fadeOutTime);
    if (!next.empty()) PlaySound(next);
    current = next;
}

// Victory picks the ending and other states the loop: CritterRescue gives "ms_grk101_rescue_end"
// on victory and "ms_grk101_rescue_loop" in play or defeat. Defeat in the same mode therefore
// keeps the running music.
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

// Matches by prefix, so the loop and the ending of a track give the same suffix. These prefixes
// must agree with the names in GetMusicEventIdForGameMode; village music and silence give an empty
// suffix.
std::string AudioManager::GetHarmonicContextSuffix() const {
    if (StartsWith(curMusic_, "ms_grk111")) return "_grk111";
    if (StartsWith(curMusic_, "ms_grk101")) return "_grk101";
    if (StartsWith(curMusic_, "ms_grk206")) return "_grk206";
    return {};
}

void AudioManager::UpdateAudioPreferences() {
    // Checked here so that returning from the background or unmuting during a video can't bring
    // the sound back early.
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

// Switches between 0 dB and -120 dB without stopping a voice, so music comes back further along
// rather than from its start. With no mixer yet the call is dropped; StartLoading applies the
// preferences later.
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

// Acts on the change of the aiming flag, not on its value, so the repeated calls from
// OnShotPredicted start one loop. The IsPlaying checks keep a loop that has already ended from
// being faded.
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

// The old table leaves the project bus before the new one joins, so passing the same table again
// does not subscribe it twice. Level buses are not touched here.
void AudioManager::UseBubbleShooterReactions(ISoundReactions* reactions) {
    if (bubbleShooterReactions_ != nullptr) bubbleShooterReactions_->UnsubscribeFromProjectSignals(signalBus_);
    bubbleShooterReactions_ = reactions;
    if (bubbleShooterReactions_ != nullptr) bubbleShooterReactions_->SubscribeToProjectSignals(signalBus_);
}

void AudioManager::SubscribeToMetagameSignals(di::SignalBus& bus) {
    bus.Subscribe<signals::MetagameStateChangedSignal>(this, &AudioManager::OnMetagameStateChanged);
    bus.Subscribe<signals::RewardsCanvasControllerDidDisappear>(this, &AudioManager::OnRewardsCanvasControllerDidDisappear);
    // The badge notifications reach the bus only where the badge system declares them.
    if (bus.IsDeclared<signals::StarRewardNotification>())
        bus.Subscribe<signals::StarRewardNotification>(this, &AudioManager::OnStarRewardNotification);
    if (bus.IsDeclared<signals::LevelRewardNotification>())
        bus.Subscribe<signals::LevelRewardNotification>(this, &AudioManager::OnLevelRewardNotification);
}

void AudioManager::UnsubscribeFromMetagameSignals(di::SignalBus& bus) {
    bus.TryUnsubscribe<signals::MetagameStateChangedSignal>(this, &AudioManager::OnMetagameStateChanged);
    bus.TryUnsubscribe<signals::RewardsCanvasControllerDidDisappear>(this,
                                                                     &AudioManager::OnRewardsCanvasControllerDidDisappear);
    // Mirrors the check made when subscribing, so a bus that does not declare the badge signals is
    // not asked about them.
    if (bus.IsDeclared<signals::StarRewardNotification>())
        bus.TryUnsubscribe<signals::StarRewardNotification>(this, &AudioManager::OnStarRewardNotification);
    if (bus.IsDeclared<signals::LevelRewardNotification>())
        bus.TryUnsubscribe<signals::LevelRewardNotification>(this, &AudioManager::OnLevelRewardNotification);
}

void AudioManager::SubscribeToBubbleShooterSignals(di::SignalBus& bus) {
    if (bubbleShooterReactions_ != nullptr) bubbleShooterReactions_->SubscribeToBubbleShooterSignals(bus);
}

// Goes to the table attached now, so the table that joined a level bus must still be in place when
// that bus is detached.
void AudioManager::UnsubscribeFromBubbleShooterSignals(di::SignalBus& bus) {
    if (bubbleShooterReactions_ != nullptr) bubbleShooterReactions_->UnsubscribeFromBubbleShooterSignals(bus);
}

// With the suffix wanted and "ms_grk206_journey_loop" as the music, "_grk206" is added to the
// event id. With village music the id is played as it stands.
void AudioManager::OnPlayAudioEvent(const PlayAudioEventSignal& signal) {
    const std::string suffix = signal.UseMusicSuffix() ? GetHarmonicContextSuffix() : std::string();
    PlaySound(signal.AudioEventId() + suffix, signal.Volume());
}

void AudioManager::OnStopAudioEvent(const StopAudioEventSignal& signal) { StopAllOfSound(signal.AudioEventId()); }

void AudioManager::OnPlayAudioButtonEvent(const PlayAudioButtonEventSignal& signal) {
    switch (signal.ButtonType()) {
        case ButtonType::Generic: PlaySound("button_generic"); break;
        case ButtonType::Switch: PlaySound("button_switch"); break;
        // Listed without a sound on purpose of the switch: these two button types stay silent
        // here.
        case ButtonType::MainViewTab:
        case ButtonType::Back: break;
    }
}

// Plays two sounds for a star, both in the key of the current track. Star 2 over the rescue music
// gives "ui_victory_star2_grk101" and "fx_victory_star_sing2_grk101".
void AudioManager::OnPlayAudioVictoryStar(const PlayAudioVictoryStarSignal& signal) {
    const std::string index = std::to_string(signal.StarIndex());
    const std::string suffix = GetHarmonicContextSuffix();
    PlaySound("ui_victory_star" + index + suffix);
    PlaySound("fx_victory_star_sing" + index + suffix);
}

void AudioManager::OnLoadingScreen(const signals::LoadingScreenSignal& signal) {
    // Only the screen's coming matters. Loading lasts until some later SetAudioGameState call
    // names another state.
    if (signal.GetEvent() == signals::LoadingScreenSignal::Event::WillAppear) {
        SetAudioGameState(AudioGameState::Loading, GameModeType::None);
    }
}

void AudioManager::OnMetagameStateChanged(const signals::MetagameStateChangedSignal& signal) {
    // The metagame's state classes live in a later layer; their exact class is told by its name.
    const std::string state = fsm::ShortClassName(fsm::QualifiedClassName(signal.State));
    // The names are compared as text, so renaming one of these state classes must be followed
    // here, or it gets the plain Metagame snapshot.
    const bool village = state == "ChapterState" || state == "PrepareVillageState" || state == "ChallengesState";
    SetAudioGameState(village ? AudioGameState::MetagameVillage : AudioGameState::Metagame, GameModeType::None);
    // Entering UIState leaves a character's voice and the unlock sound to finish; other states
    // fade them out.
    if (state == "UIState") return;
    StopGrulkAnimationSound();
    if (audioPackage_) audioPackage_->FadeOutAllOfSound("ui_grulk_unlocked", 0.5f);
}

void AudioManager::OnStarRewardNotification(const signals::StarRewardNotification& signal) {
    // The same signal announces a badge being taken away, which makes no sound.
    if (!signal.ToRemove) PlaySound("ui_chest_button_unlock");
}

void AudioManager::OnLevelRewardNotification(const signals::LevelRewardNotification& signal) {
    if (!signal.ToRemove) PlaySound("ui_chest_button_unlock");
}

void AudioManager::OnRewardsCanvasControllerDidDisappear() {
    PlaySelectedGrulkAnimationSound(qb::bubbleshooter::GrulkAnimationParameters::HitGreat, 0);
}

void AudioManager::PlayBubblePop() {
    // The counter goes back to 0 when a pop plays, so a second pop in the same tick or the next
    // one is dropped.
    if (framesSinceLastBubblePop_ < 2) return;
    if (bubblePopVariations_.empty()) {
        engine::Log::Error("Audio: No bubble pop variations are available");
        return;
    }
    const int last = numBubblePopSounds_ - 1;
    // Steps up the run and stops at the top. With 12 variations, last is 11: from index 10 a step
    // of 3 gives 11, and further pops stay there. The clamp also brings an index from a longer
    // earlier list back into range.
    curBubblePopSequenceIndex_ = std::min(curBubblePopSequenceIndex_ + random_->Next(1, bubblePopRandomRange), last);
    const auto available = [this](int index) {
        return audioPackage_ && audioPackage_->IsVariationAvailable(BubblePopGroup, bubblePopVariations_[index]);
    };
    // Moves past busy variations, at most four and never beyond the last. If the step landed on 7
    // and both 7 and 8 are busy, 9 is played.
    for (int skips = 0; skips < maxBubblePopSkips && curBubblePopSequenceIndex_ < last &&
                        !available(curBubblePopSequenceIndex_);
         ++skips) {
        ++curBubblePopSequenceIndex_;
    }
    // Nothing free was found: the pop is left out and the frame counter is not reset, so the next
    // call may try at once. The index keeps its advance.
    if (!available(curBubblePopSequenceIndex_)) return;
    PlaySound(BubblePopGroup, 1.0f, 1.0f, 0.0f, bubblePopVariations_[curBubblePopSequenceIndex_]);
    framesSinceLastBubblePop_ = 0;
}

void AudioManager::OnShotPredicted(bool hasShotEntity, engine::Vector2Int landingCell) {
    UpdateAimingSound(true);
    // The prediction may repeat for the same cell, so the switch sound is tied to a change. A shot
    // without an entity leaves the remembered cell as it was.
    if (hasShotEntity && landingCell != curAimingTargetCoord_) {
        PlaySound("fx_target_switch");
        curAimingTargetCoord_ = landingCell;
    }
}

void AudioManager::OnAimingCancelled() {
    UpdateAimingSound(false);
    curAimingTargetCoord_ = {0, 0};
}

void AudioManager::OnWentToBackground() { SetSoundsMuted(true); }

void AudioManager::OnReturnedFromBackground(const AppReturnedFromBackgroundSignal& /*signal*/) {
    UpdateAudioPreferences();
}

void AudioManager::OnRewardedVideoShown() {
    // Set before muting and cleared before the preferences are applied on close;
    // UpdateAudioPreferences reads it to decide whether sound may return.
    rewardedVideoShowing_ = true;
    SetMusicEnabled(false);
    SetSFXEnabled(false);
}

void AudioManager::OnRewardedVideoClosed() {
    rewardedVideoShowing_ = false;
    UpdateAudioPreferences();
}

}  // namespace kq::lib::audio

namespace kq::lib::audio {
namespace {

using qb::bubbleshooter::GrulkAnimationParameters;
using qb::bubbleshooter::GrulkCharacter;

// The 19 voice groups: a base character and its costume variants share one voice.
constexpr std::array<std::initializer_list<int>, AudioManager::voiceGroupCount> kVoiceGroups = {{
    {1, 37, 38, 71}, {2, 31, 56, 57}, {3, 39, 40}, {4, 41, 42}, {5, 24, 25, 26, 58},
    {6, 47, 48}, {7, 65, 66}, {8, 61, 62, 63, 64}, {9, 45, 46, 59, 60}, {10, 53, 54},
    {11, 35, 36}, {12, 43, 44}, {13, 33, 34}, {14, 21, 22, 23, 55}, {15, 49, 50},
    {16, 51, 52}, {17, 67, 68, 69, 70}, {19, 27, 28, 29, 30}, {20, 72, 73},
}};

// The highest value in the table above. It has to rise when a higher character is added, or
// FindGrulkAnimationSoundEventId treats the newcomer as unknown.
constexpr int kLastCharacter = 73;

// The voice group of a character value, or -1.
int VoiceGroupOf(int character) {
    // The table has gaps, 18 for one, so a value within range can still give -1.
    for (std::size_t group = 0; group < kVoiceGroups.size(); ++group) {
        for (int member : kVoiceGroups[group]) {
            if (member == character) return static_cast<int>(group);
        }
    }
    return -1;
}

// The first part of a voice group's name. A parameter without a case gives null, which the caller
// takes as having no voice.
const char* ActionOf(GrulkAnimationParameters parameter) {
    switch (parameter) {
        case GrulkAnimationParameters::HitPositive: return "anm_hitsuccess";
        case GrulkAnimationParameters::HitGood: return "anm_hitgood";
        case GrulkAnimationParameters::HitGreat: return "anm_hitgreat";
        case GrulkAnimationParameters::LevelWin: return "anm_levelwin";
        case GrulkAnimationParameters::LevelFail: return "anm_levelfail";
        case GrulkAnimationParameters::PowerUp: return "anm_powerup";
        case GrulkAnimationParameters::ChangeCostume: return "anm_changecostume";
        case GrulkAnimationParameters::EnterCharacterCustomisation: return "anm_enter";
        case GrulkAnimationParameters::EnterBubbleShooter: return "anm_levelstart";
        default: return nullptr;
    }
}

}  // namespace

// The words are in the order of kVoiceGroups, so the two tables must change together: group 4, led
// by character 5, is "mox". Too few words would still compile and leave null pointers at the end
// of the array.
const char* AudioManager::VoiceWord(int group) {
    static constexpr std::array<const char*, voiceGroupCount> kWords = {
        "brum", "pip", "zorg", "lulu", "mox", "tiko", "grub", "fizz", "nob", "wump",
        "kiki", "bolo", "ruff", "snig", "dax", "yip", "moss", "taff", "quib",
    };
    return group >= 0 && group < voiceGroupCount ? kWords[static_cast<std::size_t>(group)] : "";
}

// Builds the most specific name first. Character 24 is in group 4, so HitGood with variation 2
// looks for "anm_hitgood2_mox" and then "anm_hitgood2". A variation of 0 or less adds no number. A
// character outside the groups is logged and can still get the plain name.
std::string AudioManager::FindGrulkAnimationSoundEventId(GrulkCharacter character, GrulkAnimationParameters parameter,
                                                         int variation) const {
    const char* action = ActionOf(parameter);
    if (action == nullptr || character == GrulkCharacter::None) return {};
    const int value = static_cast<int>(character);
    const int group = value >= 0 && value <= kLastCharacter ? VoiceGroupOf(value) : -1;
    std::string suffix;
    if (group < 0) {
        engine::Log::Warning("Audio: unknown grulk type: " + std::to_string(value));
    } else {
        suffix = std::string("_") + VoiceWord(group);
    }
    const std::string plain = std::string(action) + (variation > 0 ? std::to_string(variation) : std::string());
    if (!audioPackage_) return {};
    if (audioPackage_->HasGroup(plain + suffix)) return plain + suffix;
    if (audioPackage_->HasGroup(plain)) return plain;
    return {};
}

// The playing voice is faded even when no group is found for the new request.
void AudioManager::PlayGrulkAnimationSound(GrulkCharacter character, GrulkAnimationParameters parameter, int variation) {
    StopGrulkAnimationSound();
    const std::string id = FindGrulkAnimationSoundEventId(character, parameter, variation);
    if (id.empty()) return;
    // The voice just sent fading may belong to this same group; stopping the group outright keeps
    // it from sounding under its own replacement.
    StopAllOfSound(id);
    grulkAnimSound_ = PlaySound(id);
}

void AudioManager::PlaySelectedGrulkAnimationSound(GrulkAnimationParameters parameter, int variation) {
    // Without a selection source the character is None, which finds no group; the call then just
    // ends the voice that was playing.
    const GrulkCharacter selected = grulkSelection_ != nullptr ? grulkSelection_->SelectedGrulk() : GrulkCharacter::None;
    PlayGrulkAnimationSound(selected, parameter, variation);
}

void AudioManager::StopGrulkAnimationSound() {
    if (audioPackage_ && audioPackage_->IsPlaying(grulkAnimSound_)) {
        audioPackage_->FadeOut(grulkAnimSound_, grulkAnimSoundFadeOutTime);
    }
    // The handle is forgotten while the voice still fades, so a later pause or stop does not reach
    // it.
    grulkAnimSound_ = {};
}

void AudioManager::SetGrulkAnimationSoundPaused(bool paused) {
    // Guards resuming as well, so Resume is reached when IsPlaying holds for the paused voice.
    if (!audioPackage_ || !audioPackage_->IsPlaying(grulkAnimSound_)) return;
    if (paused) {
        audioPackage_->Pause(grulkAnimSound_);
    } else {
        audioPackage_->Resume(grulkAnimSound_);
    }
}

}  // namespace kq::lib::audio
