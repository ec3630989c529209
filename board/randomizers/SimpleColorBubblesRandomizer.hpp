#pragma once
// Colours each Random bubble independently: one draw per bubble, in grid order (rows top-down, each
// left to right), from the level's seeded generator, so a seed and a board give one colouring.
#include "board/grid/IGridManager.hpp"
#include "board/randomizers/IRackRandomizer.hpp"
#include "board/randomizers/ISeededRandomizerSource.hpp"

namespace kq::lib::rack {

class SimpleColorBubblesRandomizer final : public IRackRandomizer {
public:
    SimpleColorBubblesRandomizer(ISeededRandomizerSource& seedProviderService, IGridManager& gridManager)
        : seedProviderService_(seedProviderService), gridManager_(gridManager) {}

    void Randomize(const qb::level::LevelModel& levelModel, qb::level::LevelDifficulty levelDifficulty) override;

private:
    ISeededRandomizerSource& seedProviderService_;
    IGridManager& gridManager_;
};

// Throws when the level has no colour for its Random bubbles.
void RequireAvailableColors(const qb::level::LevelModel& levelModel);

}  // namespace kq::lib::rack
