#pragma once
// The challenge's time window as the screens look for it among the active windows, and the lookup
// they ask whether one runs now.
#include "foundation/schedulables/SchedulablesManager.hpp"

namespace qb::ui::metagame {

// Implemented by the challenge's feature object.
class IGlitterFeverChallenge {
public:
    virtual ~IGlitterFeverChallenge() = default;
};

class ActiveChallengeLookup {
public:
    using Inject = di::Deps<kq::lib::schedulables::SchedulablesManager*>;
    explicit ActiveChallengeLookup(kq::lib::schedulables::SchedulablesManager* schedulables = nullptr)
        : schedulables_(schedulables) {}
    virtual ~ActiveChallengeLookup() = default;
    virtual bool IsChallengeActive() const {
        return schedulables_ != nullptr && schedulables_->GetActiveSchedulable<IGlitterFeverChallenge>() != nullptr;
    }

private:
    kq::lib::schedulables::SchedulablesManager* schedulables_;
};

}  // namespace qb::ui::metagame
