#pragma once
// Turns the schedules into feature objects, keeps them sorted by start, checks them against the
// server clock once per second of game time and announces every window that opens or closes with
// SchedulableStartedSignal and SchedulableEndedSignal (main and teaser windows alike).
//
// Off until the first successful Initialize. A failed Initialize changes nothing.
#include <memory>
#include <vector>

#include "foundation/collections/OrderedSet.hpp"
#include "foundation/schedulables/ISchedulable.hpp"
#include "foundation/schedulables/ITeaser.hpp"
#include "foundation/schedulables/SchedulablesConfiguration.hpp"
#include "foundation/timeprovider/IServerClock.hpp"
#include "foundation/utils/Generator.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib::schedulables {

class SchedulablesManager final : public di::ITickable {
public:
    using Inject = di::Deps<di::Container&, di::SignalBus&, timeprovider::IServerClock&>;
    using Interfaces = di::Interfaces<di::ITickable>;
    static constexpr float UPDATE_INTERVAL = 1.0f;
    static constexpr const char* FailedInitializingError = "Failed initializing schedulables: ";

    // `diContainer` creates the feature objects; the signals go to `signalBus`.
    SchedulablesManager(di::Container& diContainer, di::SignalBus& signalBus,
                        timeprovider::IServerClock& timeProviderService);

    // Builds the schedule from the configurations (absent ones are skipped), announces the open
    // windows and switches the manager on.
    void Initialize(const std::vector<std::shared_ptr<const SchedulablesConfiguration>>& configs);
    // Game time accumulates; from 1 s on the windows are checked (the excess is dropped).
    void Tick() override;

    const OrderedSet<std::shared_ptr<ISchedulable>>& GetActiveSchedulables() const { return activeSchedulables_; }
    const OrderedSet<std::shared_ptr<ITeaser>>& GetActiveTeasers() const { return activeTeasers_; }

    // The active windows (teasers) of class T, in the set's order, produced while iterated.
    template <class T>
    utils::Generator<std::shared_ptr<T>> GetActiveSchedulables() const {
        for (const auto& item : activeSchedulables_)
            if (auto typed = std::dynamic_pointer_cast<T>(item)) co_yield typed;
    }
    template <class T>
    utils::Generator<std::shared_ptr<T>> GetActiveTeasers() const {
        for (const auto& item : activeTeasers_)
            if (auto typed = std::dynamic_pointer_cast<T>(item)) co_yield typed;
    }
    template <class T>
    std::shared_ptr<T> GetActiveSchedulable() const {
        for (auto item : GetActiveSchedulables<T>()) return item;
        return nullptr;
    }
    template <class T>
    std::shared_ptr<T> GetActiveTeaser() const {
        for (auto item : GetActiveTeasers<T>()) return item;
        return nullptr;
    }
    // The windows of class T still to come (start later than the server time when each is looked
    // at), in schedule order.
    template <class T>
    utils::Generator<std::shared_ptr<T>> GetScheduled() const {
        for (std::size_t i = 0; i < schedule_.size(); ++i) {
            auto typed = std::dynamic_pointer_cast<T>(schedule_[i]);
            if (typed && schedule_[i]->StartDateUtc() > clock_.ServerTimeUtc()) co_yield typed;
        }
    }

    // The windows not yet ended, in start order; -1 while off.
    const std::vector<std::shared_ptr<ISchedulable>>& Schedule() const { return schedule_; }
    float Timer() const { return timer_; }

    // One new feature object per schedule entry whose class resolves, in schedule order, with its
    // data parsed and its id and window set (the shop's scheduled offers make their own this way).
    std::vector<std::shared_ptr<ISchedulable>> FillSchedulables(
        const std::vector<std::shared_ptr<const SchedulablesConfiguration>>& configurations);

private:
    std::shared_ptr<ISchedulable> CreateSchedulable(const Schedulable& entry);
    void CheckSchedulables();
    void CheckTeasers();

    di::Container& diContainer_;
    di::SignalBus& signalBus_;
    timeprovider::IServerClock& clock_;
    std::vector<std::shared_ptr<ISchedulable>> schedule_;
    OrderedSet<std::shared_ptr<ISchedulable>> activeSchedulables_;
    OrderedSet<std::shared_ptr<ITeaser>> activeTeasers_;
    float timer_ = -1.0f;
};

}  // namespace kq::lib::schedulables
