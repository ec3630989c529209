/*
 * Carries a state from entry to its Finished transition, directly or through two optional delays.
 * Enter logs and hands over to OnEnter, which in a delayable state leads to Act. Work begun in Act
 * has to end in Complete, or the chain stays there.
 */
#include "ui/sequences/ReturnSequenceState.hpp"

#include "foundation/fsm/ClassName.hpp"
#include "foundation/fsm/FiniteStateMachine.hpp"
#include "foundation/tween/TweenUtils.hpp"
#include "platform/engine/Log.hpp"

namespace qb::ui::sequences {

using kq::lib::tween::TweenUtils;

std::string ReturnSequenceState::Name() const {
    return kq::lib::fsm::ShortClassName(kq::lib::fsm::QualifiedClassName(typeid(*this)));
}

void ReturnSequenceState::Enter() {
    engine::Log::Info("Return sequence: " + Name());
    OnEnter();
}

void ReturnSequenceState::FollowFinished() {
    const kq::lib::fsm::Transition finished = finished_;
    if (finished.To() == nullptr || finiteStateMachine_ == nullptr) return;
    finiteStateMachine_->DoTransition(finished);
}

void DelayableSequenceState::OnEnter() {
    const int entry = ++entry_;
    auto act = [this, entry, token = Token()] {
        // The token is tested before entry_ is read, because the state may be gone. A timer from
        // an older entry is dropped.
        if (token.Expired() || entry != entry_) return;
        Act();
    };
    if (preDelay_ <= 0.0f) {
        act();
        return;
    }
    TweenUtils::DelayedExecute(preDelay_, act).SetLink(Token());
}

void DelayableSequenceState::Complete() {
    // A repeated Complete within one entry is ignored; after re-entry, 2 differs from the stored
    // 1.
    if (completedEntry_ == entry_) return;
    completedEntry_ = entry_;
    const int entry = entry_;
    auto finish = [this, entry, token = Token()] {
        if (token.Expired() || entry != entry_) return;
        FollowFinished();
    };
    if (postDelay_ <= 0.0f) {
        finish();
        return;
    }
    TweenUtils::DelayedExecute(postDelay_, finish).SetLink(Token());
}

}  // namespace qb::ui::sequences
