#pragma once
// The base of the panels' sequence builders: a builder creates the candidate states of one return
// and orders and times them by its panel's sequence configuration. It keeps every state it made
// (also those the configuration leaves out, and the passive ones), so their subscriptions keep
// refreshing the views for the life of the scene.
#include <memory>
#include <vector>

#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/fsm/ISequenceableState.hpp"
#include "ui/sequences/FSMSequenceConfiguration.hpp"
#include "ui/sequences/SequenceInputLedger.hpp"

namespace qb::ui::sequences {

using StateList = std::vector<std::shared_ptr<kq::lib::fsm::ISequenceableState>>;

class BaseStateSequenceBuilder {
public:
    BaseStateSequenceBuilder(kq::lib::configuration::ConfigsProvider& configsProvider, SequenceInputLedger& input)
        : configsProvider_(configsProvider), input_(input) {}
    virtual ~BaseStateSequenceBuilder() = default;
    BaseStateSequenceBuilder(const BaseStateSequenceBuilder&) = delete;
    BaseStateSequenceBuilder& operator=(const BaseStateSequenceBuilder&) = delete;

    // The ordered chain of this return.
    virtual StateList BuildSequence() { return {}; }
    const StateList& PassiveStates() const { return passiveStates_; }
    const StateList& CreatedStates() const { return created_; }

    // The chain for a configuration: for each element in order, the first candidate of exactly
    // its class (delays set on delayable states); elements naming no candidate are skipped, and a
    // class listed again is skipped with an error naming it.
    static StateList OrderStates(const IFSMSequenceConfiguration* configuration, const StateList& candidates);

protected:
    template <class TConfig>
    StateList SetupStates(const StateList& candidates) {
        created_.insert(created_.end(), candidates.begin(), candidates.end());
        const std::shared_ptr<TConfig> configuration = configsProvider_.Get<TConfig>();
        return OrderStates(configuration.get(), candidates);
    }
    template <class T, class... Args>
    std::shared_ptr<T> Make(Args&&... args) {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }
    void AddPassive(std::shared_ptr<kq::lib::fsm::ISequenceableState> state) {
        passiveStates_.push_back(state);
        created_.push_back(std::move(state));
    }

    kq::lib::configuration::ConfigsProvider& configsProvider_;
    SequenceInputLedger& input_;
    StateList passiveStates_;

private:
    StateList created_;
};

}  // namespace qb::ui::sequences
