/*
 * Lends out particle objects from one list per pool name and marks them free again when they come
 * back. Spawn drops entries whose object is gone, takes the first free one or creates another,
 * then resets, places and activates it. Despawn stops and deactivates the object but keeps its
 * vectors, which are cleared when it is next spawned.
 */
#include "level/headless/EffectPools.hpp"

#include <algorithm>

#include "platform/engine/SceneManager.hpp"

namespace kq::qb::bubbleshooter {

void TargetedParticles::SetVector(const std::string& property, engine::Vector3 value) { vectors_[property] = value; }

const engine::Vector3* TargetedParticles::GetVector(const std::string& property) const {
    const auto it = vectors_.find(property);
    return it == vectors_.end() ? nullptr : &it->second;
}

// The play count survives, so it runs over all uses of a reused instance.
void TargetedParticles::Reset() {
    vectors_.clear();
    playing_ = false;
}

TargetedParticles& EffectPools::Spawn(const std::string& pool, engine::Vector3 position) {
    auto& entries = pools_[pool];
    // Must precede the search: the chosen entry's reference is dereferenced below without a null
    // check.
    std::erase_if(entries, [](const Entry& e) { return e.instance.Get() == nullptr; });
    Entry* free = nullptr;
    for (Entry& e : entries) {
        if (!e.inUse) {
            free = &e;
            break;
        }
    }
    if (free == nullptr) {
        auto& object = engine::SceneManager::Current()->CreateObject(pool);
        auto& particles = object.AddComponent<TargetedParticles>();
        entries.push_back({particles.Ref<TargetedParticles>(), false});
        // Taken after the insertion, which may move the vector's entries.
        free = &entries.back();
    }
    TargetedParticles& instance = *free->instance.Get();
    free->inUse = true;
    instance.Reset();
    instance.GetGameObject().GetTransform().SetPosition(position);
    instance.GetGameObject().SetActive(true);
    return instance;
}

void EffectPools::Despawn(TargetedParticles& instance) {
    for (auto& [name, entries] : pools_) {
        for (Entry& e : entries) {
            // An entry already returned fails the inUse test, so returning an instance twice
            // changes nothing.
            if (e.instance.Get() != &instance || !e.inUse) continue;
            e.inUse = false;
            instance.Stop();
            instance.GetGameObject().SetActive(false);
            return;
        }
    }
}

int EffectPools::ActiveCount(const std::string& pool) const {
    const auto it = pools_.find(pool);
    if (it == pools_.end()) return 0;
    // Entries of destroyed objects stay listed until the pool's next Spawn, so they are filtered
    // out here.
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(),
                                          [](const Entry& e) { return e.inUse && e.instance.Get() != nullptr; }));
}

std::vector<TargetedParticles*> EffectPools::ActiveInstances(const std::string& pool) const {
    std::vector<TargetedParticles*> active;
    const auto it = pools_.find(pool);
    if (it == pools_.end()) return active;
    for (const Entry& e : it->second) {
        if (e.inUse && e.instance.Get() != nullptr) active.push_back(e.instance.Get());
    }
    return active;
}

int EffectPools::Size(const std::string& pool) const {
    const auto it = pools_.find(pool);
    return it == pools_.end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace kq::qb::bubbleshooter
