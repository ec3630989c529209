#pragma once
// One start-up item made of several that start together; it succeeds when every member has
// succeeded and fails with the first member failure. Each run counts only each member's first
// report of that run, so a failed group reports nothing more in that run.
#include <memory>
#include <vector>

#include "platform/engine/LifetimeToken.hpp"
#include "foundation/startup/IOrderedInitItem.hpp"
#include "foundation/startup/IOrderedReinitItem.hpp"
#include "foundation/startup/IOrderedResetItem.hpp"

namespace kq::lib::startup {

class ParallelInitGroup : public IOrderedInitItem, public IOrderedReinitItem, public IOrderedResetItem {
public:
    // Keeps the items in their order; with reinitItemsOnly only the re-init items among them.
    ParallelInitGroup(const std::vector<std::shared_ptr<IOrderedInitItem>>& items, bool reinitItemsOnly);

    // The share of members that have succeeded in the current run; 0 without members.
    float LoadingProgress() const override;
    // Always empty: the members' own messages are not shown.
    std::string LoadingMessage() const override;
    void StartLoading(OnSuccess onSuccess, OnFailure onFailure) override;
    // Resets the members that are reset items; the others count as done at once.
    void Reset(OnSuccess onSuccess, OnFailure onFailure) override;

    const std::vector<std::shared_ptr<IOrderedInitItem>>& Items() const { return items_; }

private:
    // Stores the run's callbacks and clears the counters; false (after reporting success) when empty.
    bool BeginRun(OnSuccess onSuccess, OnFailure onFailure);
    OnSuccess MemberSuccess(size_t member);
    OnFailure MemberFailure(size_t member);
    // True for the member's first report of the current run; warns otherwise.
    bool AcceptReport(uint64_t run, size_t member);
    // Counts one member as done; reports the group's success once all are.
    void CountDone();

    std::vector<std::shared_ptr<IOrderedInitItem>> items_;
    int loadedItems_ = 0;
    OnSuccess onSuccess_;
    OnFailure onFailure_;
    uint64_t run_ = 0;
    std::vector<bool> reported_;
    // Member callbacks that outlive the group do nothing.
    engine::Lifetime lifetime_;
};

}  // namespace kq::lib::startup
