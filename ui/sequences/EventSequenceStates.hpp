/*
 * These states are the steps from which a challenges panel sequence is put together. The first
 * four take their services as references in the constructor and their views through Setup, which
 * stores plain pointers, so both must outlive the state. A challenge builder creates a state,
 * calls Setup and adds it to its candidates; the work itself waits in Act until the sequence
 * reaches the state. CanvasStateParent marks each class as belonging to the challenges panel and
 * is copied into the list of sequence state classes.
 */
#pragma once
// The challenges panel's return-sequence states: the event star chest, the collectibles flying into
// the reward progress bar, the wait for the player to collect a reached reward, the event play
// button and the glitter-fever crown.
#include <cstdint>
#include <optional>

#include "platform/di/SignalBus.hpp"
#include "ui/doobering/DooberingService.hpp"
#include "ui/metagame/IGlitterFeverOverlay.hpp"
#include "ui/sequences/ReturnSequenceState.hpp"
#include "ui/sequences/SequenceInputLedger.hpp"
#include "ui/sequences/SequenceViews.hpp"

namespace qb::ui::sequences {

class EventUpdateStarRewardState final : public DelayableSequenceState {
public:
    static constexpr unsigned CanvasStateParent = ChallengesPanel;
    explicit EventUpdateStarRewardState(di::SignalBus& signalBus) : signalBus_(signalBus) {}
    EventUpdateStarRewardState& Setup(IEventStarReward& eventStarRewardController) {
        // Only the address is kept. Until Setup has run view_ is null, so a builder must call it
        // before the state can act.
        view_ = &eventStarRewardController;
        return *this;
    }

protected:
    void Act() override;

private:
    di::SignalBus& signalBus_;
    IEventStarReward* view_ = nullptr;
};

class EventUpdateRewardProgressState final : public DelayableSequenceState {
public:
    static constexpr unsigned CanvasStateParent = ChallengesPanel;
    explicit EventUpdateRewardProgressState(doobering::DooberingService& dooberingService)
        : dooberingService_(dooberingService) {}
    EventUpdateRewardProgressState& Setup(IEventRewardProgress& eventRewardProgressController) {
        view_ = &eventRewardProgressController;
        return *this;
    }

protected:
    void Act() override;

private:
    doobering::DooberingService& dooberingService_;
    IEventRewardProgress* view_ = nullptr;
};

// Shows the collect button and waits for the collection to end (received or failed); the panel's
// buttons work meanwhile while gestures stay off.
class EventCollectRewardState final : public DelayableSequenceState {
public:
    static constexpr unsigned CanvasStateParent = ChallengesPanel;
    static constexpr const char* UnlockSound = "ui_chest_button_unlock";
    EventCollectRewardState(di::SignalBus& signalBus, SequenceInputLedger& input) : signalBus_(signalBus), input_(input) {}
    // Listening ends with the object as well, which covers a state destroyed before its collection
    // ended.
    ~EventCollectRewardState() override { StopListening(); }
    EventCollectRewardState& Setup(IEventCollectButton& eventCollectButtonController,
                                   IEventRewardProgress& eventRewardProgressController) {
        button_ = &eventCollectButtonController;
        progress_ = &eventRewardProgressController;
        return *this;
    }
    void Leave() override;

protected:
    void Act() override;

private:
    void OnCollectionEnded();
    void StopListening();

    di::SignalBus& signalBus_;
    // This is the builder's ledger, the same one the entry and exit states of the chain receive,
    // so input requested here is counted together with theirs.
    SequenceInputLedger& input_;
    IEventCollectButton* button_ = nullptr;
    IEventRewardProgress* progress_ = nullptr;
    bool listening_ = false;
    bool uiGiven_ = false;
};

class EventUpdateLevelButtonState final : public DelayableSequenceState {
public:
    static constexpr unsigned CanvasStateParent = ChallengesPanel;
    static constexpr const char* BumpSound = "ui_play_button_bump";
    explicit EventUpdateLevelButtonState(di::SignalBus& signalBus) : signalBus_(signalBus) {}
    EventUpdateLevelButtonState& Setup(IEventPlayButton& eventPlayButtonController, const ISequenceCollectionEvent& event) {
        view_ = &eventPlayButtonController;
        event_ = &event;
        return *this;
    }

protected:
    void Act() override;

private:
    di::SignalBus& signalBus_;
    IEventPlayButton* view_ = nullptr;
    // Points at the caller's event instead of copying it; null until Setup, which sets it together
    // with view_.
    const ISequenceCollectionEvent* event_ = nullptr;
};

// The event panel's crown, as the village's.
class EventLevelButtonGlitterFeverState final : public GlitterFeverAnimateState<metagame::IGlitterFeverOverlay> {
public:
    // Setup and the animation are inherited; this class adds only the parent panel, and being a
    // type of its own lets the configuration name it separately from the village's crown state.
    static constexpr unsigned CanvasStateParent = ChallengesPanel;
};

}  // namespace qb::ui::sequences
