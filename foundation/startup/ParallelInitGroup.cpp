/*
 * Starts all members in one loop and merges their reports into a single outcome. BeginRun stores
 * the caller's callbacks, then StartLoading or Reset hands each member its own pair from
 * MemberSuccess and MemberFailure. Both kinds pass AcceptReport before they count a member as done
 * or end the run with a failure. The counter, the report flags and the stored callbacks belong to
 * the latest run only.
 */
#include "foundation/startup/ParallelInitGroup.hpp"

#include <utility>

#include "platform/engine/Log.hpp"

namespace kq::lib::startup {

ParallelInitGroup::ParallelInitGroup(const std::vector<std::shared_ptr<IOrderedInitItem>>& items,
                                     bool reinitItemsOnly) {
    for (const auto& item : items) {
        if (!reinitItemsOnly || dynamic_cast<IOrderedReinitItem*>(item.get()) != nullptr) items_.push_back(item);
    }
}

float ParallelInitGroup::LoadingProgress() const {
    // Avoids dividing zero by zero; otherwise 3 of 4 members done gives 0.75.
    if (items_.empty()) return 0.0f;
    return static_cast<float>(loadedItems_) / static_cast<float>(items_.size());
}

std::string ParallelInitGroup::LoadingMessage() const { return {}; }

bool ParallelInitGroup::BeginRun(OnSuccess onSuccess, OnFailure onFailure) {
    if (items_.empty()) {
        if (onSuccess) onSuccess();
        return false;
    }
    ++run_;
    onSuccess_ = std::move(onSuccess);
    onFailure_ = std::move(onFailure);
    loadedItems_ = 0;
    reported_.assign(items_.size(), false);
    return true;
}

void ParallelInitGroup::StartLoading(OnSuccess onSuccess, OnFailure onFailure) {
    if (!BeginRun(std::move(onSuccess), std::move(onFailure))) return;
    const uint64_t run = run_;
    // A member may report inside its call, and the caller may then start this group again. The run
    // check stops the old loop, which would otherwise start the remaining members a second time
    // under the new run's number.
    for (size_t i = 0; i < items_.size() && run == run_; ++i) {
        items_[i]->StartLoading(MemberSuccess(i), MemberFailure(i));
    }
}

void ParallelInitGroup::Reset(OnSuccess onSuccess, OnFailure onFailure) {
    if (!BeginRun(std::move(onSuccess), std::move(onFailure))) return;
    const uint64_t run = run_;
    for (size_t i = 0; i < items_.size() && run == run_; ++i) {
        if (auto* resetItem = dynamic_cast<IOrderedResetItem*>(items_[i].get())) {
            resetItem->Reset(MemberSuccess(i), MemberFailure(i));
        } else {
            // Marked by hand because no callback will do it; if this is the last one outstanding,
            // the group's success is reported from inside this loop.
            reported_[i] = true;
            CountDone();
        }
    }
}

OnSuccess ParallelInitGroup::MemberSuccess(size_t member) {
    return [this, alive = lifetime_.Token(), run = run_, member] {
        if (alive.Expired() || !AcceptReport(run, member)) return;
        CountDone();
    };
}

OnFailure ParallelInitGroup::MemberFailure(size_t member) {
    return [this, alive = lifetime_.Token(), run = run_, member](const std::string& message) {
        if (alive.Expired() || !AcceptReport(run, member)) return;
        // The first failure ends the group's reports for this run; members keep working.
        OnFailure onFailure = std::move(onFailure_);
        // Both fields are emptied before the call, so the callback may begin a new run whose
        // stored callbacks are not wiped afterwards.
        onFailure_ = nullptr;
        onSuccess_ = nullptr;
        if (onFailure) onFailure(message);
    };
}

bool ParallelInitGroup::AcceptReport(uint64_t run, size_t member) {
    if (run != run_) {
        engine::Log::Warning("ParallelInitGroup: ignored a report of member " + std::to_string(member) +
                             " from an earlier run.");
        return false;
    }
    if (reported_[member]) {
        engine::Log::Warning("ParallelInitGroup: ignored a repeated report of member " + std::to_string(member) + ".");
        return false;
    }
    reported_[member] = true;
    return true;
}

void ParallelInitGroup::CountDone() {
    ++loadedItems_;
    // onSuccess_ is empty once the run has reported its outcome.
    if (static_cast<size_t>(loadedItems_) != items_.size() || !onSuccess_) return;
    OnSuccess onSuccess = std::move(onSuccess_);
    onSuccess_ = nullptr;
    onFailure_ = nullptr;
    onSuccess();
}

}  // namespace kq::lib::startup
