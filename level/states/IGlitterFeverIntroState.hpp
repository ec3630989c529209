#pragma once
// Marks the challenge's intro state, which the active challenge puts right after the character
// intro to spawn character powers at level start; the first levels' tutorial takes it off the path.

namespace kq::qb::bubbleshooter {

class IGlitterFeverIntroState {
public:
    virtual ~IGlitterFeverIntroState() = default;
};

}  // namespace kq::qb::bubbleshooter
