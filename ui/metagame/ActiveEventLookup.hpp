#pragma once
// The running event whose level sequence the Challenges panel plays: the first active time window
// that is an event's level sequence, or null.
#include <memory>

#include "foundation/schedulables/SchedulablesManager.hpp"
#include "level/selection/IEventFunnelProgressProvider.hpp"

namespace qb::ui::metagame {

class ActiveEventLookup {
public:
    using Inject = di::Deps<kq::lib::schedulables::SchedulablesManager*>;
    explicit ActiveEventLookup(kq::lib::schedulables::SchedulablesManager* schedulables = nullptr)
        : schedulables_(schedulables) {}
    virtual ~ActiveEventLookup() = default;
    virtual std::shared_ptr<kq::qb::level::IEventFunnelProgressProvider> ActiveEvent() const {
        if (schedulables_ == nullptr) return nullptr;
        return schedulables_->GetActiveSchedulable<kq::qb::level::IEventFunnelProgressProvider>();
    }

private:
    kq::lib::schedulables::SchedulablesManager* schedulables_;
};

}  // namespace qb::ui::metagame
