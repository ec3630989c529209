#pragma once
// The level background behind the board.
namespace kq::qb::bubbleshooter {

class IBackgroundManager {
public:
    virtual ~IBackgroundManager() = default;
    // Builds the current background for a board of the given height, drawing with the seed.
    virtual void ShowBackground(float rackHeight, int seed) = 0;
};

}  // namespace kq::qb::bubbleshooter
