#pragma once
// Colours Random bubbles in same-colour clusters, walking the board bottom-up. Each cluster's size is
// drawn between the difficulty's ClusterSizeMin and ClusterSizeMax, its colour is the next colour of
// a shuffled palette that no occupied neighbour of the seed bubble has, and it grows breadth-first
// over Random neighbours in a freshly shuffled direction order. A Random bubble already waiting in
// the queue can be queued again; it is then coloured twice with the same colour and counts twice
// against the cluster size. Not bound by the game; kept as the clustered alternative.
#include "board/grid/IGridManager.hpp"
#include "board/randomizers/IRackRandomizer.hpp"
#include "board/randomizers/ISeededRandomizerSource.hpp"

namespace kq::lib::rack {

class ColorBubblesRandomizer final : public IRackRandomizer {
public:
    ColorBubblesRandomizer(ISeededRandomizerSource& seedProviderService, IGridManager& gridManager)
        : seedProviderService_(seedProviderService), gridManager_(gridManager) {}

    void Randomize(const qb::level::LevelModel& levelModel, qb::level::LevelDifficulty levelDifficulty) override;

private:
    ISeededRandomizerSource& seedProviderService_;
    IGridManager& gridManager_;
};

}  // namespace kq::lib::rack
