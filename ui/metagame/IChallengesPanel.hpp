#pragma once
// What the shell reaches of the Challenges panel (built by the event screens): its machine.
namespace kq::lib::fsm {
class FiniteStateMachine;
}

namespace qb::ui::metagame {

class IChallengesPanel {
public:
    static constexpr const char* TypeId = "KQ.QB.UI.ChallengesCanvasController";
    virtual ~IChallengesPanel() = default;
    // The panel's own machine, or null while it has none.
    virtual kq::lib::fsm::FiniteStateMachine* StateMachine() = 0;
};

}  // namespace qb::ui::metagame
