#pragma once
// What a screen opening the pregame screen may set on it before it appears: retry mode, when the
// player asks to play the lost level again from the retry popup.

namespace qb::ui::metagame {

class IPregameRetryMode {
public:
    virtual ~IPregameRetryMode() = default;
    virtual void Setup(bool retryMode) = 0;
};

}  // namespace qb::ui::metagame
