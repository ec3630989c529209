#pragma once
// The level's effect pools by name ("PowerSpawn", ...): Spawn hands out a reset instance at a world
// position (reusing one that was returned, else making a new one), Despawn returns it, inactive. An
// instance is an object with its particles; pools live as long as the level scene.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/ObjectRef.hpp"

namespace kq::qb::bubbleshooter {

// A particle effect aimed at a world point through its shader target; playing is recorded.
class TargetedParticles final : public engine::Component {
public:
    static constexpr const char* TargetPositionProperty = "_TargetPos";

    void SetVector(const std::string& property, engine::Vector3 value);
    // The value of a shader vector property, or none.
    const engine::Vector3* GetVector(const std::string& property) const;
    void Play() { ++plays_; playing_ = true; }
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    int Plays() const { return plays_; }
    void Reset();

private:
    std::map<std::string, engine::Vector3> vectors_;
    bool playing_ = false;
    int plays_ = 0;
};

class EffectPools {
public:
    static constexpr const char* PowerSpawn = "PowerSpawn";

    EffectPools() = default;
    EffectPools(const EffectPools&) = delete;
    EffectPools& operator=(const EffectPools&) = delete;

    // An active, reset instance of that pool at the position, in the current scene.
    TargetedParticles& Spawn(const std::string& pool, engine::Vector3 position);
    // Back to its pool, inactive; an instance the pools did not hand out (or a stale one) is ignored.
    void Despawn(TargetedParticles& instance);

    // Instances handed out and not returned.
    int ActiveCount(const std::string& pool) const;
    // The instances handed out and not returned, in the order the pool made them.
    std::vector<TargetedParticles*> ActiveInstances(const std::string& pool) const;
    // Instances the pool holds, in or out.
    int Size(const std::string& pool) const;

private:
    struct Entry {
        engine::ObjectRef<TargetedParticles> instance;
        bool inUse = false;
    };
    std::map<std::string, std::vector<Entry>> pools_;
};

}  // namespace kq::qb::bubbleshooter
