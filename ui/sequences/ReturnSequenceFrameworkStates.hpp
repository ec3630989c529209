#pragma once
// The states that bracket every return sequence: the entry state locks input and the main
// screen's HUD, the exit state gives them back, and the reset state forgets the won level's result
// once a chain has shown it. The exit and reset states follow Finished only when it has a target,
// so a chain ends resting in its last one.
#include <functional>

#include "ui/sequences/ReturnSequenceState.hpp"
#include "ui/sequences/SequenceInputLedger.hpp"
#include "ui/sequences/SequenceViews.hpp"

namespace qb::ui::sequences {

// Switches input (a counted request of both kinds) and the main screen's HUD to one value.
class InputSwitchState : public ReturnSequenceState {
public:
    static constexpr unsigned CanvasStateParent = VillagePanel | ChallengesPanel;
    InputSwitchState(SequenceInputLedger& input, bool enabled) : input_(input), enabled_(enabled) {}
    void Setup(IMetagameScreen& metaCanvasController) { screen_ = &metaCanvasController; }

protected:
    void OnEnter() override;

private:
    SequenceInputLedger& input_;
    bool enabled_;
    IMetagameScreen* screen_ = nullptr;
};

class ReturnSequenceEntryState final : public InputSwitchState {
public:
    explicit ReturnSequenceEntryState(SequenceInputLedger& input) : InputSwitchState(input, false) {}
};

class ReturnSequenceExitState final : public InputSwitchState {
public:
    explicit ReturnSequenceExitState(SequenceInputLedger& input) : InputSwitchState(input, true) {}
};

class ResetLevelResultState final : public ReturnSequenceState {
public:
    static constexpr unsigned CanvasStateParent = VillagePanel | ChallengesPanel;
    // resetLevelResults: PlayerProgressService.ResetLevelResults.
    explicit ResetLevelResultState(std::function<void()> resetLevelResults)
        : resetLevelResults_(std::move(resetLevelResults)) {}

protected:
    void OnEnter() override {
        if (resetLevelResults_) resetLevelResults_();
        FollowFinished();
    }

private:
    std::function<void()> resetLevelResults_;
};

}  // namespace qb::ui::sequences
