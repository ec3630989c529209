/*
 * Frames a module's tutorial states with a background shade and places them after the level intro.
 */
#include "level_ui/tutorial/BaseFTUEModule.hpp"

#include "level/states/IntroState.hpp"
#include "level_ui/tutorial/BackgroundShadeStates.hpp"

namespace kq::qb::ftue {

lib::fsm::FiniteStateMachine& BaseFTUEModule::AddPostIntroFtueStates(lib::fsm::FiniteStateMachine& stateMachine,
                                                                     di::Container& diContainer, const SequenceableStates& states) {
    return AddShadedStatesAfter<bubbleshooter::IntroState>(stateMachine, diContainer, states);
}

// The container makes a new show and hide state on each call, so A and B become show, A, B, hide.
// An empty list still yields the pair.
SequenceableStates BaseFTUEModule::Shaded(di::Container& diContainer, const SequenceableStates& states) {
    SequenceableStates list;
    list.push_back(MakeShared<BackgroundShadeShowState>(diContainer));
    list.insert(list.end(), states.begin(), states.end());
    list.push_back(MakeShared<BackgroundShadeHideState>(diContainer));
    return list;
}

}  // namespace kq::qb::ftue
