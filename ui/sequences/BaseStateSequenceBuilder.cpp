/*
 * Turns a panel's configuration into an ordered list of states, taking the order and delays from
 * the configuration and the state objects from the candidates.
 */
#include "ui/sequences/BaseStateSequenceBuilder.hpp"

#include <set>

#include "foundation/fsm/ClassName.hpp"
#include "foundation/fsm/IDelayableState.hpp"
#include "platform/engine/Log.hpp"

namespace qb::ui::sequences {

// With A, B, A configured and candidates B, A, the result is A, B and the second A is logged. A
// null configuration gives an empty chain.
StateList BaseStateSequenceBuilder::OrderStates(const IFSMSequenceConfiguration* configuration,
                                                const StateList& candidates) {
    StateList result;
    if (configuration == nullptr) return result;
    std::set<TypeId> listed;
    for (const IFSMSequenceElement* element : configuration->SequenceElements()) {
        const std::optional<TypeId> type = element->StateType();
        if (!type) continue;
        if (!listed.insert(*type).second) {
            // The machine would refuse the same state twice and the chain would break there.
            engine::Log::Error("Return sequence: " + kq::lib::fsm::QualifiedClassName(*type) +
                               " is listed more than once; the later listing is skipped");
            continue;
        }
        for (const auto& candidate : candidates) {
            // The null test must come first because typeid reads the object. The exact type is
            // compared, so a derived state does not match its base's entry.
            if (!candidate || TypeId(typeid(*candidate)) != *type) continue;
            if (auto* delayable = dynamic_cast<kq::lib::fsm::IDelayableState*>(candidate.get())) {
                delayable->SetPreDelay(element->PreDelay());
                delayable->SetPostDelay(element->PostDelay());
            }
            result.push_back(candidate);
            break;
        }
    }
    return result;
}

}  // namespace qb::ui::sequences
