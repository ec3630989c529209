/*
 * Turns schedule configurations into feature objects and announces, by server time, when their
 * main and teaser windows open and close. Initialize builds and sorts the list and checks it at
 * once; Tick then repeats both checks at each interval. The two active sets remember what was
 * announced, so a signal fires only when an Add or Remove reports a change. CheckSchedulables runs
 * first and erases ended entries, so CheckTeasers sees only those that remain.
 */
#include "foundation/schedulables/SchedulablesManager.hpp"

#include <algorithm>
#include <stdexcept>

#include "foundation/schedulables/SchedulableClasses.hpp"
#include "foundation/schedulables/SchedulableEndedSignal.hpp"
#include "foundation/schedulables/SchedulableStartedSignal.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

namespace kq::lib::schedulables {
namespace {
// In seconds: with an interval of 1 s, a timer at 0.99995 already counts as due.
constexpr float kIntervalTolerance = 1e-4f;
}  // namespace

SchedulablesManager::SchedulablesManager(di::Container& diContainer, di::SignalBus& signalBus,
                                         timeprovider::IServerClock& timeProviderService)
    : diContainer_(diContainer), signalBus_(signalBus), clock_(timeProviderService) {}

void SchedulablesManager::Initialize(const std::vector<std::shared_ptr<const SchedulablesConfiguration>>& configs) {
    std::vector<std::shared_ptr<ISchedulable>> schedule;
    try {
        schedule = FillSchedulables(configs);
    } catch (const std::exception& e) {
        // Nothing was replaced yet: the previous schedule, sets and timer go on.
        engine::Log::Error(std::string(FailedInitializingError) + e.what());
        return;
    }
    // Equal starts keep their configuration order.
    std::stable_sort(schedule.begin(), schedule.end(),
                     [](const auto& a, const auto& b) { return a->StartDateUtc() < b->StartDateUtc(); });
    // The ascending start order must hold from here on, because CheckSchedulables stops at the
    // first future start.
    schedule_ = std::move(schedule);
    // Clearing fires no ended signals. The new objects are unknown to the sets, so windows open
    // now are announced as started by the checks below.
    activeSchedulables_.Clear();
    activeTeasers_.Clear();
    try {
        CheckSchedulables();
        CheckTeasers();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(FailedInitializingError) + e.what());
    }
    // Reached even when a check threw, so the new schedule keeps being ticked. Zero also enables
    // Tick, which does nothing while the timer is negative.
    timer_ = 0.0f;
}

std::vector<std::shared_ptr<ISchedulable>> SchedulablesManager::FillSchedulables(
    const std::vector<std::shared_ptr<const SchedulablesConfiguration>>& configurations) {
    std::vector<std::shared_ptr<ISchedulable>> schedule;
    for (const auto& configuration : configurations) {
        if (!configuration) continue;
        for (const Schedulable& entry : configuration->Schedule()) {
            if (auto schedulable = CreateSchedulable(entry)) schedule.push_back(std::move(schedulable));
        }
    }
    return schedule;
}

std::shared_ptr<ISchedulable> SchedulablesManager::CreateSchedulable(const Schedulable& entry) {
    if (!entry.Type) return nullptr;  // the type named no registered class
    const SchedulableClasses::Info* info = SchedulableClasses::Find(*entry.Type);
    if (info == nullptr) {
        // This ends up in Initialize's handler, so one such entry rejects the whole new schedule,
        // whereas an unresolved type skips only its own entry.
        throw std::logic_error("the class named '" + entry.type + "' is no scheduled feature and cannot be created");
    }
    std::shared_ptr<ISchedulable> schedulable = info->Create(diContainer_);
    (void)schedulable->ParseConfigurationData(entry.Data());  // a feature with no settings still runs
    // Set after the settings are parsed, so the entry's dates and id win over values the feature
    // may have set itself.
    schedulable->SetStartDateUtc(entry.StartDateUtc);
    schedulable->SetEndDateUtc(entry.EndDateUtc);
    schedulable->SetId(entry.Id());
    // ITeaser is not derived from ISchedulable, so a cast at run time finds it; it gives null for
    // classes without a teaser.
    if (auto* teaser = dynamic_cast<ITeaser*>(schedulable.get())) {
        teaser->SetTeaserStartDateUtc(entry.TeaserStartDateUtc);
        teaser->SetTeaserEndDateUtc(entry.TeaserEndDateUtc);
    }
    return schedulable;
}

void SchedulablesManager::Tick() {
    if (timer_ < 0.0f) return;
    timer_ += engine::Time::DeltaTime();
    // 60 float steps of 1/60 s sum to a hair under 1 s; they count as the full interval.
    if (timer_ + kIntervalTolerance < UPDATE_INTERVAL) return;
    // Time beyond the interval is dropped, not carried over: a frame of 3.4 s leads to one check,
    // not three.
    timer_ = 0.0f;
    CheckSchedulables();
    CheckTeasers();
}

void SchedulablesManager::CheckSchedulables() {
    std::size_t i = 0;
    while (i < schedule_.size()) {
        // A copy, not a reference: it keeps the feature alive for the signals after its entry is
        // erased.
        const std::shared_ptr<ISchedulable> schedulable = schedule_[i];
        if (schedulable->EndDateUtc() <= clock_.ServerTimeUtc()) {
            schedule_.erase(schedule_.begin() + static_cast<std::ptrdiff_t>(i));
            // A feature whose whole window passed between two checks was never in the set, so it
            // goes without a signal.
            if (activeSchedulables_.Remove(schedulable)) signalBus_.Fire<SchedulableEndedSignal>(schedulable);
            // A teaser still open when its event ends ends with it.
            if (auto teaser = std::dynamic_pointer_cast<ITeaser>(schedulable); teaser && activeTeasers_.Remove(teaser)) {
                signalBus_.Fire<SchedulableEndedSignal>(schedulable);
            }
            // The index stays put because erasing moved the next entry into this slot.
            continue;
        }
        if (schedulable->StartDateUtc() > clock_.ServerTimeUtc()) return;  // the rest start no earlier
        if (activeSchedulables_.Add(schedulable)) signalBus_.Fire<SchedulableStartedSignal>(schedulable);
        ++i;
    }
}

void SchedulablesManager::CheckTeasers() {
    // Every teaser entry is visited: teaser windows are not sorted, only main starts are.
    for (std::size_t i = 0; i < schedule_.size(); ++i) {
        const std::shared_ptr<ISchedulable> schedulable = schedule_[i];
        auto teaser = std::dynamic_pointer_cast<ITeaser>(schedulable);
        if (!teaser) continue;
        // The end is tested first, so a teaser window with equal start and end never opens.
        if (teaser->TeaserEndDateUtc() <= clock_.ServerTimeUtc()) {
            // The entry itself stays in schedule_, since its main window may still be ahead or
            // open.
            if (activeTeasers_.Remove(teaser)) signalBus_.Fire<SchedulableEndedSignal>(schedulable);
        } else if (teaser->TeaserStartDateUtc() <= clock_.ServerTimeUtc()) {
            if (activeTeasers_.Add(teaser)) signalBus_.Fire<SchedulableStartedSignal>(schedulable);
        }
    }
}

}  // namespace kq::lib::schedulables
