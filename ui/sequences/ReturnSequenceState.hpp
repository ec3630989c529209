#pragma once
// The bases of the return-sequence states. Every state logs its entry ("Return sequence: <name>")
// and holds its Finished move, read only when it leaves, so that a tutorial step inserted after it
// meanwhile is followed. A delayable state runs its action PreDelay seconds after Enter (on game
// time; 0 or less runs it inside Enter) and follows Finished PostDelay seconds after the action
// reported completion.
#include <functional>
#include <string>

#include "foundation/fsm/AbstractState.hpp"
#include "foundation/fsm/IDelayableState.hpp"
#include "foundation/fsm/ISequenceableState.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace qb::ui::sequences {

// The panels whose sequences may hold a state (its CanvasStateParent), as bits.
enum SequencePanel : unsigned { VillagePanel = 1u, ChallengesPanel = 2u, DailyBonusScreen = 4u };

class ReturnSequenceState : public kq::lib::fsm::AbstractState, public kq::lib::fsm::ISequenceableState {
public:
    kq::lib::fsm::Transition Finished() const override { return finished_; }
    void SetFinished(const kq::lib::fsm::Transition& finished) override { finished_ = finished; }
    std::vector<kq::lib::fsm::Transition> TransitionProperties() const override { return {finished_}; }

    void Enter() final;
    // The class's short name, as the log shows it.
    std::string Name() const;

protected:
    virtual void OnEnter() = 0;
    // Follows Finished when it has a target; the machine rests here otherwise.
    void FollowFinished();
    engine::LifetimeToken Token() const { return lifetime_.Token(); }
    // The callback, doing nothing once the state is gone.
    template <class F>
    std::function<void()> Guard(F f) const {
        return [token = Token(), f = std::move(f)] {
            if (!token.Expired()) f();
        };
    }

private:
    kq::lib::fsm::Transition finished_;
    engine::Lifetime lifetime_;
};

class DelayableSequenceState : public ReturnSequenceState, public kq::lib::fsm::IDelayableState {
public:
    void SetPreDelay(float seconds) override { preDelay_ = seconds; }
    void SetPostDelay(float seconds) override { postDelay_ = seconds; }
    float PreDelay() const { return preDelay_; }
    float PostDelay() const { return postDelay_; }

protected:
    void OnEnter() override;
    // The state's own work, PreDelay seconds after Enter; it calls Complete when done.
    virtual void Act() = 0;
    // Follows Finished after PostDelay (once per entry).
    void Complete();

private:
    float preDelay_ = 0.0f;
    float postDelay_ = 0.0f;
    int entry_ = 0;
    int completedEntry_ = -1;
};

// Redraws a challenge crown with animation, then PostDelay, then Finished.
template <class Overlay>
class GlitterFeverAnimateState : public DelayableSequenceState {
public:
    void Setup(Overlay& overlay) { overlay_ = &overlay; }

protected:
    void Act() override {
        if (overlay_ == nullptr) {
            Complete();
            return;
        }
        overlay_->Animate(Guard([this] { Complete(); }));
    }

private:
    Overlay* overlay_ = nullptr;
};

}  // namespace qb::ui::sequences
