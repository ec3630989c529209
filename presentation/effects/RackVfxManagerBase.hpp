#pragma once
// What the board effect managers share: registration with the board animations when made, the
// level-bus subscriptions kept for the manager's life, the announcement of an effect's duration,
// the kill and drop view signals, and delayed calls (game time) that end with the manager.
#include <functional>
#include <vector>

#include "level/headless/IRackVfxManager.hpp"
#include "level/headless/IRackVfxRegistry.hpp"
#include "level/signals/VfxSignals.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "presentation/views/signals/EntityViewDropSignal.hpp"
#include "presentation/views/signals/EntityViewKillSignal.hpp"

namespace kq::qb::bubbleshooter::effects {

class RackVfxManagerBase : public IRackVfxManager {
public:
    RackVfxManagerBase(const RackVfxManagerBase&) = delete;
    RackVfxManagerBase& operator=(const RackVfxManagerBase&) = delete;

protected:
    // Registers with the board animations when a registry is given (the escort managers are
    // registered by the escort set-up instead).
    RackVfxManagerBase(di::SignalBus& signalBus, IRackVfxRegistry* registry) : signalBus_(signalBus) {
        if (registry != nullptr) registry->RegisterRackVfxManager(*this);
    }
    ~RackVfxManagerBase() override {
        lifetime_.End();
        if (signalBus_.IsEnded()) return;
        for (auto& unsubscribe : unsubscribers_) unsubscribe();
    }

    template <class S, class C>
    void Listen(C* self, void (C::*method)(const S&)) {
        signalBus_.Subscribe<S>(self, method);
        unsubscribers_.push_back([this, self, method] { signalBus_.TryUnsubscribe<S>(self, method); });
    }

    void AnnounceEffect(float duration) {
        signalBus_.Fire(lib::bubbleshooter::signals::VfxEffectStartedSignal{this, duration});
    }
    void Kill(const lib::rack::HexCellEntityPtr& entity) {
        signalBus_.Fire(lib::bubbleshooter::signals::EntityViewKillSignal{entity});
    }
    void Drop(const lib::rack::HexCellEntityPtr& entity) {
        signalBus_.Fire(lib::bubbleshooter::signals::EntityViewDropSignal{entity});
    }
    // Runs the action after the delay of game time (now for 0), unless the manager is gone by then.
    void After(float delay, std::function<void()> action);
    engine::LifetimeToken Link() const { return lifetime_.Token(); }

    di::SignalBus& signalBus_;

private:
    std::vector<std::function<void()>> unsubscribers_;
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::bubbleshooter::effects
