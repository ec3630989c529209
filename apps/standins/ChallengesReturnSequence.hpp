#pragma once
// The Challenges stand-in panel's return sequence: when the panel initialises inside the main
// screen and a collection event runs, it hands the event (as the sequences read it), stand-in event
// views and the glitter-fever overlay to EventPanelController, which builds the win chain after a
// won level of that event, else the lose chain, into a machine bound to the main screen; the
// metagame's Challenges state starts it. When the scene ends before the chain's exit state, the
// chain's input locks are given back.
#include <memory>

#include "apps/standins/GlitterFeverOverlayStandIn.hpp"
#include "apps/standins/StandIn.hpp"
#include "platform/di/Container.hpp"
#include "ui/metagame/environment/EnvironmentContracts.hpp"
#include "ui/sequences/MetagameSequenceAccess.hpp"
#include "ui/sequences/PanelReturnSequence.hpp"

namespace kq::standins {

namespace seq = ::qb::ui::sequences;

// The event panel's play button, reward progress, star chest and collect button until the event
// panel is built: each finishes its animation at once.
class EventViewsStandIn final : public StandIn<EventViewsStandIn>,
                                public seq::IEventPlayButton,
                                public seq::IEventRewardProgress,
                                public seq::IEventStarReward,
                                public seq::IEventCollectButton {
public:
    EventViewsStandIn() : StandIn("the event panel's views (each finishes its animation at once)") {}
    void Animate(std::function<void()> onFinished) override {
        if (onFinished) onFinished();
    }
    void Hide() override {}
};

class ChallengesReturnSequence final {
public:
    // `event` is the running collection event (not null).
    ChallengesReturnSequence(::qb::ui::metagame::MetagameCanvasController& mainScreen, di::Container& container,
                             std::shared_ptr<::qb::ui::metagame::ICollectionEventData> event);
    ~ChallengesReturnSequence() { controller_.End(); }
    ChallengesReturnSequence(const ChallengesReturnSequence&) = delete;
    ChallengesReturnSequence& operator=(const ChallengesReturnSequence&) = delete;

    lib::fsm::FiniteStateMachine* StateMachine() const { return controller_.StateMachine(); }

private:
    // The collection event as the sequences read it.
    class EventAccess final : public seq::ISequenceCollectionEvent {
    public:
        explicit EventAccess(std::shared_ptr<::qb::ui::metagame::ICollectionEventData> event) : event_(std::move(event)) {}
        int CurrentRewardIndex() const override { return event_->CurrentRewardIndex(); }
        int CollectiblesCount() const override { return event_->CollectiblesCount(); }
        std::vector<int> RewardPrices() const override;
        bool HasReachedFunnelEnd() const override { return event_->HasReachedFunnelEnd(); }
        const ::qb::ui::metagame::ICollectionEventData* Event() const { return event_.get(); }

    private:
        std::shared_ptr<::qb::ui::metagame::ICollectionEventData> event_;
    };

    seq::MetagameScreenAccess screen_;
    seq::EnvironmentChapterAccess environment_;
    seq::ReturnSequenceServices services_;
    EventAccess event_;
    EventViewsStandIn views_;
    GlitterFeverOverlay overlay_;
    seq::EventPanelController controller_;
};

}  // namespace kq::standins
