#pragma once
// What the shell reaches of the Village panel (built by the metagame screens): its return-sequence
// machine and the HUD operations of its sequences.
namespace kq::lib::fsm {
class FiniteStateMachine;
}

namespace qb::ui::metagame {

class IVillagePanel {
public:
    static constexpr const char* TypeId = "KQ.QB.UI.VillageCanvasController";
    virtual ~IVillagePanel() = default;
    // The panel's own machine, or null while it has none.
    virtual kq::lib::fsm::FiniteStateMachine* StateMachine() = 0;
    virtual void HideUI(bool instantly) = 0;
    virtual void ShowUI() = 0;
    virtual void OpenChaptersOverview() = 0;
};

}  // namespace qb::ui::metagame
