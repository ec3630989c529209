#pragma once
// A character view that can be told the animator trigger to fire when it enters (the character
// view implements it); the values are the character animation parameters.
namespace kq::lib::utils {

class IEntryStateTriggerReceiver {
public:
    // The character animation parameter of entering a level.
    static constexpr int EnterBubbleShooter = 18;

    virtual ~IEntryStateTriggerReceiver() = default;
    virtual void SetEntryStateTrigger(int animationParameter) = 0;
};

}  // namespace kq::lib::utils
