/*
 * Builds a panel's chain of states and injects it into a new state machine. For an event, the
 * controller first picks the win or lose builder, gives it the views and the panel's input ledger,
 * and then hands it over to Build.
 */
#include "ui/sequences/PanelReturnSequence.hpp"

#include "platform/engine/Log.hpp"

namespace qb::ui::sequences {

bool PanelReturnSequence::Build(std::unique_ptr<BaseStateSequenceBuilder> builder, storyboard::CanvasController* boundTo) {
    // Stored before building, since the builder keeps the states alive that the machine will run.
    builder_ = std::move(builder);
    const StateList chain = builder_ ? builder_->BuildSequence() : StateList{};
    // No machine is created here, so StateMachine stays null if it was null before.
    if (chain.empty()) {
        engine::Log::Error("Return sequence: the configuration yields no state; the panel plays no sequence");
        return false;
    }
    machine_ = std::make_unique<metagame::CanvasStateMachine>(boundTo);
    machine_->InjectSequence(kq::lib::fsm::Transition(), chain, kq::lib::fsm::Mode::PushPop);
    return true;
}

void EventPanelController::SetupActiveEvent(const ChallengeViews& views, bool wonEventLevel,
                                            storyboard::CanvasController* mainScreen) {
    // A negative reward index means nothing is left to claim, and an existing machine means the
    // sequence was already built.
    if (views.collectionEvent.CurrentRewardIndex() < 0 || sequence_.StateMachine() != nullptr) return;
    std::unique_ptr<ChallengeSequenceBuilderBase> builder;
    if (wonEventLevel) {
        builder = std::make_unique<ChallengeWinSequenceBuilder>(services_, sequence_.Input());
    } else {
        builder = std::make_unique<ChallengeLoseSequenceBuilder>(services_, sequence_.Input());
    }
    builder->Setup(views);
    sequence_.Build(std::move(builder), mainScreen);
}

}  // namespace qb::ui::sequences
