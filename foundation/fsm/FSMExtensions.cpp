/*
 * Renders a machine as Graphviz text by asking each registered state for its current transitions.
 */
#include "foundation/fsm/FSMExtensions.hpp"

namespace kq::lib::fsm::FSMExtensions {
std::vector<Transition> GetAllTransitions(const IState& state) { return state.TransitionProperties(); }

std::string ToWebGraphviz(const FiniteStateMachine& stateMachine) {
    std::string graph = "digraph G \n{\n";
    for (const auto& state : stateMachine.States()) {
        for (const Transition& transition : GetAllTransitions(*state)) {
            // An absent end becomes empty text, so an unconfigured transition still prints its own
            // edge, "" -> "".
            graph += "\"" + StateText(transition.From()) + "\" -> \"" + StateText(transition.To()) + "\"\n";
        }
    }
    graph += "\n}";
    return graph;
}

}  // namespace kq::lib::fsm::FSMExtensions
