#pragma once
// A bus of an audio system: sound groups play into it, it may feed a parent bus, and it
// knows the mixer its output goes through (none for a bus routed to no mixer).
#include <string>

namespace audio {

class Mixer;

class Bus {
public:
    Bus(std::string name, Mixer* mixer) : name_(std::move(name)), mixer_(mixer) {}

    const std::string& Name() const { return name_; }
    Mixer* OutputMixer() const { return mixer_; }
    const Bus* Parent() const { return parent_; }
    void SetParent(const Bus* parent) { parent_ = parent; }

    // The level of everything played into this bus: its own and its ancestors', in dB.
    float LevelDb() const;
    // The pitch factor of this bus and its ancestors.
    float Pitch() const;

private:
    std::string name_;
    Mixer* mixer_ = nullptr;
    const Bus* parent_ = nullptr;
};

}  // namespace audio
