#pragma once
// The board animations as the effect managers see them: a registry that keeps the managers in
// registration order and hands them reports, and playbacks whose start and end a test invokes.
#include <vector>

#include "level/headless/IRackVfxRegistry.hpp"
#include "level/services/IRackAnimationsManager.hpp"

namespace effecttest {

class Registry final : public kq::qb::bubbleshooter::IRackVfxRegistry {
public:
    void RegisterRackVfxManager(kq::qb::bubbleshooter::IRackVfxManager& manager) override {
        registered.push_back(&manager);
    }
    void Report(kq::lib::registry::TypeId system, const kq::lib::rack::systems::ResolvedEntities& entities) {
        for (kq::qb::bubbleshooter::IRackVfxManager* manager : registered) {
            manager->ProcessSystemResolveSignal(system, entities);
        }
    }
    std::vector<kq::qb::bubbleshooter::IRackVfxManager*> registered;
};

class Playbacks final : public kq::qb::bubbleshooter::IRackAnimationsManager {
public:
    ::input::Event<>& RackAnimationStarted() override { return started; }
    ::input::Event<>& RackAnimationFinished() override { return finished; }
    ::input::Event<> started, finished;
};

}  // namespace effecttest
