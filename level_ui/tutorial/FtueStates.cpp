/*
 * Helpers that splice states into a machine and read the tutorial configuration with a fallback.
 */
#include "level_ui/tutorial/FtueStates.hpp"

namespace kq::qb::ftue {

void InjectAfter(lib::fsm::FiniteStateMachine& stateMachine, lib::fsm::ISequenceableState& anchor,
                 const SequenceableStates& states) {
    // The old target is read before it is replaced, so later injections run first: A to X becomes
    // A, P, X, then A, Q, P, X.
    anchor.SetFinished(stateMachine.InjectSequence(anchor.Finished(), states, lib::fsm::Mode::PushPop));
}

std::shared_ptr<const FTUEConfiguration> ReadConfiguration(lib::configuration::ConfigsProvider* configsProvider) {
    std::shared_ptr<const FTUEConfiguration> configuration;
    if (configsProvider != nullptr) configuration = configsProvider->Get<FTUEConfiguration>();
    // One default for the whole run: screens keep its animator vendor.
    static const auto defaults = std::make_shared<const FTUEConfiguration>();
    if (configuration == nullptr) configuration = defaults;
    return configuration;
}

}  // namespace kq::qb::ftue
