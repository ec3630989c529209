/*
 * Plays sound groups as voices kept in a table of reusable slots, and tells the output what to
 * sound. Play picks a variation and fills a free slot; the handle it returns joins the slot number
 * to a revision, which End raises so that old handles stop matching. Update then moves the clock,
 * mixers, fades, start delays and clip positions, so the end of a clip is worked out here from its
 * duration and not asked of the output. Groups point into the shared description, which the system
 * keeps alive.
 */
#include "platform/audio/AudioSystem.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/audio/AudioLevels.hpp"
#include "platform/engine/Log.hpp"

namespace audio {
namespace {

// Frame steps are floats: times within a microsecond of a boundary count as reached.
constexpr double TimeEpsilon = 1e-6;

}  // namespace

// Mixers come first, then buses, then groups, because a bus takes its mixer's pointer and a group
// its bus's. A null description becomes an empty one. The output is held by reference and used
// again in the destructor, so it must outlive the system.
AudioSystem::AudioSystem(std::shared_ptr<const AudioSystemTemplate> description, IAudioOutput& output,
                         uint32_t seed)
    : description_(std::move(description)), output_(output), random_(seed) {
    if (!description_) description_ = std::make_shared<const AudioSystemTemplate>();
    for (const auto& mixer : description_->mixers) {
        std::vector<std::string> buses;
        for (const auto& bus : description_->buses)
            if (bus.mixer == mixer.name) buses.push_back(bus.name);
        mixers_.push_back(std::make_unique<Mixer>(mixer, std::move(buses), log_));
    }
    for (const auto& bus : description_->buses) buses_.push_back(std::make_unique<Bus>(bus.name, FindMixer(bus.mixer)));
    // Parents are linked in a second pass because a bus may be listed before its parent.
    for (size_t i = 0; i < buses_.size(); ++i) buses_[i]->SetParent(FindBus(description_->buses[i].parent));
    std::set<const AudioClip*> loaded;
    for (const auto& group : description_->groups) {
        groups_[group.name] = Group{&group, FindBus(group.bus)};
        for (const auto& variation : group.variations) {
            if (!variation.clip || !loaded.insert(variation.clip.get()).second) continue;
            clips_.push_back(variation.clip);
            output_.LoadClip(*variation.clip);
        }
    }
}

// Voices are stopped before their clips are unloaded, so the output is not left sounding a clip
// that is gone. A voice still in its delay was not handed over and needs no stop.
AudioSystem::~AudioSystem() {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].active && slots_[i].started) output_.StopVoice(uint32_t(i + 1));
    for (const auto& clip : clips_) output_.UnloadClip(*clip);
}

Bus* AudioSystem::FindBus(const std::string& name) const {
    for (const auto& bus : buses_)
        if (bus->Name() == name) return bus.get();
    return nullptr;
}

Mixer* AudioSystem::FindMixer(const std::string& name) const {
    for (const auto& mixer : mixers_)
        if (mixer->Name() == name) return mixer.get();
    return nullptr;
}

const AudioSystem::Group* AudioSystem::FindGroup(const std::string& name) const {
    auto it = groups_.find(name);
    return it == groups_.end() ? nullptr : &it->second;
}

bool AudioSystem::HasGroup(const std::string& group) const { return FindGroup(group) != nullptr; }

std::vector<std::string> AudioSystem::VariationNames(const std::string& group) const {
    std::vector<std::string> names;
    if (const Group* found = FindGroup(group))
        for (const auto& variation : found->desc->variations) names.push_back(variation.name);
    return names;
}

// Paused and waiting voices count too, since both keep their slot active. Groups are compared by
// address, which holds because groups_ is not changed after construction.
int AudioSystem::VoicesOf(const Group& group, int variation) const {
    int count = 0;
    for (const auto& slot : slots_)
        if (slot.active && slot.group == &group && slot.variation == variation) ++count;
    return count;
}

bool AudioSystem::IsVariationAvailable(const std::string& group, const std::string& variation) const {
    const Group* found = FindGroup(group);
    if (!found) return false;
    const auto& variations = found->desc->variations;
    for (size_t i = 0; i < variations.size(); ++i)
        if (variations[i].name == variation) return VoicesOf(*found, int(i)) < variations[i].voiceLimit;
    return false;
}

// Gives the index of the variation to play, or none after logging why. A name in the options
// overrides the group's mode but still obeys the voice limit.
std::optional<int> AudioSystem::ChooseVariation(const Group& group, const PlayOptions& options) {
    const auto& variations = group.desc->variations;
    if (!options.variation.empty()) {
        for (size_t i = 0; i < variations.size(); ++i) {
            if (variations[i].name != options.variation) continue;
            if (VoicesOf(group, int(i)) < variations[i].voiceLimit) return int(i);
            log_.Record(AudioEventKind::Refused, group.desc->name, "variation '" + options.variation + "' is busy");
            return std::nullopt;
        }
        engine::Log::Warning("Audio: sound group '" + group.desc->name + "' has no variation '" + options.variation + "'");
        log_.Record(AudioEventKind::Refused, group.desc->name, "no variation '" + options.variation + "'");
        return std::nullopt;
    }
    std::vector<int> free;
    for (size_t i = 0; i < variations.size(); ++i)
        if (VoicesOf(group, int(i)) < variations[i].voiceLimit) free.push_back(int(i));
    if (free.empty()) {
        log_.Record(AudioEventKind::Refused, group.desc->name, "no variation available");
        return std::nullopt;
    }
    // With two limits of 1 and the first variation busy, free holds just index 1, so a playlist
    // begins there. A random group draws from the seeded generator, so the same seed and calls
    // repeat the same choices.
    if (group.desc->mode == GroupMode::Sequence) return free.front();
    return free[random_() % free.size()];
}

SoundHandle AudioSystem::Play(const std::string& groupName, const PlayOptions& options) {
    const Group* group = FindGroup(groupName);
    if (!group) {
        engine::Log::Warning("Audio: no sound group '" + groupName + "'");
        log_.Record(AudioEventKind::Refused, groupName, "no such group");
        return {};
    }
    const auto variation = ChooseVariation(*group, options);
    if (!variation) return {};
    // Takes the lowest inactive slot, or grows the table when there is none. Growing may move the
    // slots, so the reference is taken afterwards.
    size_t index = 0;
    while (index < slots_.size() && slots_[index].active) ++index;
    if (index == slots_.size()) slots_.emplace_back();
    Slot& slot = slots_[index];
    // The revision survives the reset; back at 0 it could match a handle from an earlier voice in
    // this slot.
    const uint32_t revision = slot.revision;
    slot = Slot{};
    slot.revision = revision;
    slot.active = true;
    slot.group = group;
    slot.variation = *variation;
    slot.volume = std::max(0.0f, options.volume);
    // A pitch of 0 or less would hold the clip position still or run it backwards, so 1 is used
    // instead.
    slot.pitch = options.pitch > 0.0f ? options.pitch : 1.0f;
    slot.delay = std::max(0.0f, options.delay);
    if (slot.delay <= 0.0f) StartOutput(index);
    const SoundHandle handle = HandleOf(index);
    log_.Record(AudioEventKind::Played, groupName, group->desc->variations[size_t(*variation)].name, handle,
                slot.volume);
    return handle;
}

SoundHandle AudioSystem::HandleOf(size_t index) const { return SoundHandle{uint32_t(index + 1), slots_[index].revision}; }

AudioSystem::Slot* AudioSystem::Find(SoundHandle handle) {
    return const_cast<Slot*>(static_cast<const AudioSystem*>(this)->Find(handle));
}

// After a voice ends at revision 3, the next one in its slot carries revision 4, so the old handle
// finds nothing. Ids are slot indexes plus one, hence the subtraction.
const AudioSystem::Slot* AudioSystem::Find(SoundHandle handle) const {
    if (!handle.IsValid() || handle.id > slots_.size()) return nullptr;
    const Slot& slot = slots_[handle.id - 1];
    return slot.active && slot.revision == handle.revision ? &slot : nullptr;
}

// Tells whether the output may repeat the clip by itself. A looping playlist of several variations
// must not, because Advance switches clips; a playlist of one has nothing to switch to.
bool AudioSystem::OutputLoops(const Slot& slot) const {
    const SoundGroupDesc& group = *slot.group->desc;
    return group.loop && (group.mode == GroupMode::Random || group.variations.size() == 1);
}

float AudioSystem::Gain(const Slot& slot) const {
    const auto& variation = slot.group->desc->variations[size_t(slot.variation)];
    return slot.volume * slot.group->desc->volume * variation.volume * slot.fade;
}

float AudioSystem::OutputGain(const Slot& slot) const {
    const float busGain = slot.group->bus ? DbToGain(slot.group->bus->LevelDb()) : 1.0f;
    return Gain(slot) * busGain;
}

float AudioSystem::OutputPitch(const Slot& slot) const {
    const float variationPitch = slot.group->desc->variations[size_t(slot.variation)].pitch;
    const float busPitch = slot.group->bus ? slot.group->bus->Pitch() : 1.0f;
    return slot.pitch * variationPitch * busPitch;
}

// Also used when a playlist moves on: the old clip is stopped first because the new one takes the
// same voice number.
void AudioSystem::StartOutput(size_t index) {
    Slot& slot = slots_[index];
    const auto& variation = slot.group->desc->variations[size_t(slot.variation)];
    if (slot.started) output_.StopVoice(uint32_t(index + 1));
    output_.StartVoice(uint32_t(index + 1), *variation.clip, OutputLoops(slot), OutputGain(slot), OutputPitch(slot));
    if (slot.paused) output_.SetVoicePaused(uint32_t(index + 1), true);
    slot.started = true;
}

// Needs an active slot. The event is recorded before the revision rises, so it carries the handle
// the caller was given. The slot keeps its old group until Play reuses it, so other code checks
// active first.
void AudioSystem::End(size_t index, AudioEventKind why) {
    Slot& slot = slots_[index];
    if (slot.started) output_.StopVoice(uint32_t(index + 1));
    const auto& variation = slot.group->desc->variations[size_t(slot.variation)];
    log_.Record(why, slot.group->desc->name, variation.name, HandleOf(index));
    slot.active = false;
    slot.started = false;
    ++slot.revision;
}

void AudioSystem::BeginFade(size_t index, float seconds) {
    Slot& slot = slots_[index];
    if (seconds <= 0.0f) {
        End(index, AudioEventKind::Stopped);
        return;
    }
    // A fade already under way that ends sooner is kept, so repeated requests never prolong a voice.
    if (slot.fading && slot.fadeDuration - slot.fadeElapsed <= seconds) return;
    slot.fading = true;
    // Starting from the level reached so far avoids a jump when a shorter fade takes over. With
    // 1.5 of 2 seconds gone, a request for 1 second is ignored above, while one for 0.2 seconds
    // gets here.
    slot.fadeFrom = slot.fade;
    slot.fadeElapsed = 0.0f;
    slot.fadeDuration = seconds;
    log_.Record(AudioEventKind::FadeStarted, slot.group->desc->name,
                slot.group->desc->variations[size_t(slot.variation)].name, HandleOf(index), seconds);
}

void AudioSystem::StopAllOfSound(const std::string& group) {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].active && slots_[i].group->desc->name == group) End(i, AudioEventKind::Stopped);
}

void AudioSystem::FadeOutAllOfSound(const std::string& group, float seconds) {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].active && slots_[i].group->desc->name == group) BeginFade(i, seconds);
}

void AudioSystem::StopAll() {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].active) End(i, AudioEventKind::Stopped);
}

bool AudioSystem::IsPlaying(SoundHandle handle) const { return Find(handle) != nullptr; }

bool AudioSystem::IsPaused(SoundHandle handle) const {
    const Slot* slot = Find(handle);
    return slot && slot->paused;
}

// Pausing twice succeeds without a second event. A voice still in its delay is unknown to the
// output, so just the flag is set, and Update holds the delay.
bool AudioSystem::Pause(SoundHandle handle) {
    Slot* slot = Find(handle);
    if (!slot) return false;
    if (slot->paused) return true;
    slot->paused = true;
    if (slot->started) output_.SetVoicePaused(handle.id, true);
    log_.Record(AudioEventKind::Paused, slot->group->desc->name,
                slot->group->desc->variations[size_t(slot->variation)].name, handle);
    return true;
}

bool AudioSystem::Resume(SoundHandle handle) {
    Slot* slot = Find(handle);
    if (!slot) return false;
    if (!slot->paused) return true;
    slot->paused = false;
    if (slot->started) output_.SetVoicePaused(handle.id, false);
    log_.Record(AudioEventKind::Resumed, slot->group->desc->name,
                slot->group->desc->variations[size_t(slot->variation)].name, handle);
    return true;
}

bool AudioSystem::Stop(SoundHandle handle) {
    if (!Find(handle)) return false;
    End(handle.id - 1, AudioEventKind::Stopped);
    return true;
}

bool AudioSystem::FadeOut(SoundHandle handle, float seconds) {
    if (!Find(handle)) return false;
    BeginFade(handle.id - 1, seconds);
    return true;
}

bool AudioSystem::FadeOut(SoundHandle handle) {
    const Slot* slot = Find(handle);
    return slot && FadeOut(handle, slot->group->desc->fadeOutTime);
}

// Moves a sounding voice `seconds` of clip time on: a clip that runs out loops, hands over
// to the playlist's next variation, or ends the voice.
void AudioSystem::Advance(size_t index, double seconds) {
    Slot& slot = slots_[index];
    slot.position += seconds;
    const SoundGroupDesc& group = *slot.group->desc;
    for (;;) {
        const double duration = group.variations[size_t(slot.variation)].clip->Duration();
        if (slot.position < duration - TimeEpsilon) return;
        // A clip without length would keep the loop turning without using up time, so it ends the
        // voice, even a looping one.
        if (duration <= 0.0) {
            End(index, AudioEventKind::Ended);
            return;
        }
        if (group.mode == GroupMode::Random) {
            if (!group.loop) {
                End(index, AudioEventKind::Ended);
                return;
            }
            // Position 4.5 in a 2 second clip becomes 0.5. One just short of the end, such as
            // 1.9999995, passes through fmod unchanged, so the next line puts it at 0; otherwise
            // the loop would keep meeting it.
            slot.position = std::max(0.0, std::fmod(slot.position, duration));
            if (slot.position >= duration - TimeEpsilon) slot.position = 0.0;
            continue;
        }
        int next = slot.variation + 1;
        if (next == int(group.variations.size())) {
            if (!group.loop) {
                End(index, AudioEventKind::Ended);
                return;
            }
            next = 0;
        }
        // The overshoot carries into the next clip: 2.3 in a 2 second clip leaves 0.3. A clip
        // counted as finished up to a microsecond early would leave a negative rest, which is cut
        // to 0.
        slot.position = std::max(0.0, slot.position - duration);
        // A looping playlist of one already repeats in the output, so it is neither restarted nor
        // logged.
        if (next != slot.variation) {
            slot.variation = next;
            StartOutput(index);
            log_.Record(AudioEventKind::NextVariation, group.name, group.variations[size_t(next)].name, HandleOf(index));
        }
    }
}

void AudioSystem::Update(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    time_ += dt;
    // Set before anything moves, so events recorded during this step carry its end time. Mixers go
    // next, so the gains below use bus levels from after their step.
    log_.SetTime(time_);
    for (auto& mixer : mixers_) mixer->Update(dt);
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (!slot.active) continue;
        // Fades run on the system's clock even while a voice is paused, so a fade-out always ends it.
        if (slot.fading) {
            slot.fadeElapsed += dt;
            const bool done = slot.fadeElapsed >= slot.fadeDuration - TimeEpsilon;
            // Fading from 0.8 over 2 seconds, 0.5 seconds in gives t 0.25 and a fade of 0.6. The
            // last step takes t as exactly 1, so the fade ends at 0.
            const float t = done ? 1.0f : slot.fadeElapsed / slot.fadeDuration;
            slot.fade = slot.fadeFrom * (1.0f - t);
            if (done) {
                End(i, AudioEventKind::FadedOut);
                continue;
            }
        }
        if (slot.paused) continue;
        double clipTime = dt;
        if (slot.delay > 0.0f) {
            slot.delay -= dt;
            if (slot.delay > TimeEpsilon) continue;
            // The part of the step left after the delay is played: a 0.01 second delay in a 0.016
            // step leaves 0.006.
            clipTime = std::max(0.0, -double(slot.delay));
            slot.delay = 0.0f;
            StartOutput(i);
        }
        // At pitch 2 a 0.016 step moves the clip by 0.032. Advance may end the voice, hence the
        // check before its gain is sent.
        Advance(i, clipTime * OutputPitch(slot));
        if (slot.active) output_.SetVoiceGain(uint32_t(i + 1), OutputGain(slot));
    }
}

// Needs an active slot, since one that has not played has no group; both callers check that.
VoiceInfo AudioSystem::Describe(size_t index) const {
    const Slot& slot = slots_[index];
    const auto& variation = slot.group->desc->variations[size_t(slot.variation)];
    VoiceInfo info;
    info.handle = HandleOf(index);
    info.group = slot.group->desc->name;
    info.variation = variation.name;
    info.variationIndex = slot.variation;
    info.bus = slot.group->desc->bus;
    info.gain = Gain(slot);
    info.outputGain = OutputGain(slot);
    info.pitch = slot.pitch * variation.pitch;
    info.outputPitch = OutputPitch(slot);
    info.position = slot.position;
    info.paused = slot.paused;
    info.fading = slot.fading;
    info.waiting = slot.delay > 0.0f;
    return info;
}

std::optional<VoiceInfo> AudioSystem::Voice(SoundHandle handle) const {
    if (!Find(handle)) return std::nullopt;
    return Describe(handle.id - 1);
}

std::vector<VoiceInfo> AudioSystem::Voices() const {
    std::vector<VoiceInfo> voices;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].active) voices.push_back(Describe(i));
    return voices;
}

}  // namespace audio
