/*
 * Keeps a dB level per bus that slides between snapshots, and named parameters that are added or
 * multiplied in when a bus's level or pitch is asked for. A transition stores the start and target
 * levels and Update moves the current ones between them, so a timed blend advances only as Update
 * is called. Accepted transitions and real parameter changes go to the event log.
 */
#include "platform/audio/Mixer.hpp"

#include "platform/audio/AudioLevels.hpp"
#include "platform/engine/Log.hpp"

namespace audio {

Mixer::Mixer(const MixerDesc& desc, std::vector<std::string> buses, AudioEventLog& log)
    : desc_(desc), buses_(std::move(buses)), log_(log) {
    for (const auto& bus : buses_) current_[bus] = 0.0f;
    for (const auto& parameter : desc_.parameters) parameters_[parameter.name] = parameter.value;
    if (const SnapshotDesc* start = FindSnapshot(desc_.startSnapshot)) {
        // The start snapshot applies at once and without a log record; its zero duration makes
        // Progress() report 1, so Update leaves it alone.
        current_ = TargetLevels(*start);
        blend_ = SnapshotBlend{start->name, start->name, 0.0f, 0.0f};
    }
    from_ = to_ = current_;
}

const SnapshotDesc* Mixer::FindSnapshot(const std::string& name) const {
    for (const auto& snapshot : desc_.snapshots)
        if (snapshot.name == name) return &snapshot;
    return nullptr;
}

bool Mixer::HasSnapshot(const std::string& snapshot) const { return FindSnapshot(snapshot) != nullptr; }

std::map<std::string, float> Mixer::TargetLevels(const SnapshotDesc& snapshot) const {
    std::map<std::string, float> levels;
    for (const auto& bus : buses_) {
        auto it = snapshot.levelsDb.find(bus);
        // A bus the snapshot does not mention goes to 0 dB; it does not keep its present level.
        levels[bus] = it == snapshot.levelsDb.end() ? 0.0f : ClampDb(it->second);
    }
    return levels;
}

bool Mixer::TransitionToSnapshot(const std::string& snapshot, float seconds) {
    const SnapshotDesc* found = FindSnapshot(snapshot);
    if (!found) {
        engine::Log::Warning("Audio: mixer '" + desc_.name + "' has no snapshot '" + snapshot + "'");
        return false;
    }
    // Starting from the levels of this moment, not the old target, avoids a jump when one
    // transition interrupts another.
    from_ = current_;
    to_ = TargetLevels(*found);
    blend_ = SnapshotBlend{blend_.target, found->name, 0.0f, seconds > 0.0f ? seconds : 0.0f};
    // Update skips a blend of zero duration as already finished, so the jump has to happen here.
    if (blend_.duration <= 0.0f) current_ = to_;
    log_.Record(AudioEventKind::SnapshotTransition, found->name, desc_.name, {}, blend_.duration);
    return true;
}

float Mixer::SnapshotLevelDb(const std::string& bus) const {
    auto it = current_.find(bus);
    return it == current_.end() ? 0.0f : it->second;
}

bool Mixer::SetFloat(const std::string& name, float value) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    for (const auto& parameter : desc_.parameters) {
        if (parameter.name != name) continue;
        // The negated comparison also refuses NaN, which a plain test for 0 or less would let
        // through.
        if (parameter.target == ParameterTarget::Pitch && !(value > 0.0f)) return false;
        if (parameter.target == ParameterTarget::Volume) value = ClampDb(value);
    }
    // An unchanged value succeeds without a log record; volumes are compared after clamping.
    if (it->second == value) return true;
    it->second = value;
    log_.Record(AudioEventKind::ParameterSet, name, desc_.name, {}, value);
    return true;
}

std::optional<float> Mixer::GetFloat(const std::string& name) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return std::nullopt;
    return it->second;
}

std::map<std::string, float> Mixer::Parameters() const { return parameters_; }

float Mixer::BusLevelDb(const std::string& bus) const {
    float level = SnapshotLevelDb(bus);
    for (const auto& parameter : desc_.parameters)
        if (parameter.bus == bus && parameter.target == ParameterTarget::Volume) level += parameters_.at(parameter.name);
    return ClampDb(level);
}

float Mixer::BusPitch(const std::string& bus) const {
    float pitch = 1.0f;
    for (const auto& parameter : desc_.parameters)
        if (parameter.bus == bus && parameter.target == ParameterTarget::Pitch) pitch *= parameters_.at(parameter.name);
    return pitch;
}

void Mixer::Update(float dt) {
    if (blend_.Progress() >= 1.0f) return;
    blend_.elapsed += dt;
    const float t = blend_.Progress();
    // Going from 0 to -20 dB over 2 s, 0.5 s in gives t = 0.25 and -5 dB. Progress() stops at 1,
    // so a long dt does not overshoot.
    for (const auto& bus : buses_) current_[bus] = from_[bus] + (to_[bus] - from_[bus]) * t;
}

}  // namespace audio
