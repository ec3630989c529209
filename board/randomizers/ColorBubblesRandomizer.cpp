/*
 * Colours the Random bubbles cluster by cluster, writing straight into their colour components.
 * The outer loop finds a seed bubble and picks a size and colour for it, and the inner queue
 * spreads that colour to Random neighbours; the outer loop then skips the bubbles reached this
 * way. Size, direction and palette each have their own generator, so an extra draw from one does
 * not shift the others.
 */
#include "board/randomizers/ColorBubblesRandomizer.hpp"

#include <algorithm>
#include <deque>
#include <vector>

#include "board/components/BubbleColorComponent.hpp"
#include "board/components/Extensions.hpp"
#include "board/grid/HexGridUtils.hpp"
#include "board/randomizers/SimpleColorBubblesRandomizer.hpp"
#include "foundation/utils/RandomExtensions.hpp"

namespace kq::lib::rack {

using components::extensions::GetColor;

void ColorBubblesRandomizer::Randomize(const qb::level::LevelModel& levelModel,
                                       qb::level::LevelDifficulty levelDifficulty) {
    const qb::level::DifficultyModel difficulty = levelModel.GetDifficultyModel(levelDifficulty);
    std::unique_ptr<SubtractiveRandom> sizeGenerator = seedProviderService_.CreateRandomizer(true);
    std::unique_ptr<SubtractiveRandom> directionGenerator = seedProviderService_.CreateRandomizer(true);
    std::unique_ptr<SubtractiveRandom> paletteGenerator = seedProviderService_.CreateRandomizer(true);
    std::vector<BubbleColor> palette = levelModel.AvailableColors;
    RandomExtensions::Shuffle(palette, paletteGenerator.get());

    std::vector<engine::Vector3Int> directions(HexGridUtils::NEIGHBOUR_OFFSETS.begin(),
                                               HexGridUtils::NEIGHBOUR_OFFSETS.end());
    std::size_t colourIndex = 0;
    for (const HexCellEntityPtr& entity : gridManager_.GetAllEntitiesFromBottomUp(0)) {
        if (GetColor(entity) != BubbleColor::Random) continue;
        // Tested only once a Random bubble turns up, so a level without any may list no colours.
        // It also keeps n below from being 0, which the % operations could not take.
        RequireAvailableColors(levelModel);
        RandomExtensions::Shuffle(directions, directionGenerator.get());
        // The upper bound is exclusive, hence the + 1: the default Easy sizes 7 to 12 call Next(7,
        // 13).
        const int clusterSize = sizeGenerator->Next(difficulty.ClusterSizeMin, difficulty.ClusterSizeMax + 1);

        std::vector<BubbleColor> excluded;
        for (const HexCellEntityPtr& neighbour : gridManager_.GetNeighbouringEntities(entity->CubePosition())) {
            if (neighbour) excluded.push_back(GetColor(neighbour));
        }
        const std::size_t n = palette.size();
        // Used when the neighbours hold every palette colour. The search starts at the last colour
        // used, not after it: with n = 4, colourIndex 2 and neighbours holding entries 2 and 3, it
        // tries 2, 3, 0 and takes 0.
        std::size_t chosen = (colourIndex + 1) % n;
        for (std::size_t step = 0; step < n; ++step) {
            const std::size_t candidate = (colourIndex + step) % n;
            if (std::find(excluded.begin(), excluded.end(), palette[candidate]) == excluded.end()) {
                chosen = candidate;
                break;
            }
        }
        colourIndex = chosen;
        const BubbleColor colour = palette[colourIndex];

        std::deque<HexCellEntityPtr> queue{entity};
        // The seed counts as the first member, and it is coloured even when the drawn size is 0.
        int remaining = clusterSize - 1;
        while (!queue.empty()) {
            const HexCellEntityPtr member = queue.front();
            queue.pop_front();
            member->GetComponent<components::BubbleColorComponent>()->Color = colour;
            for (const engine::Vector3Int& direction : directions) {
                // Stops the growth, not the colouring: bubbles already queued still get their
                // colour. Each bubble added uses up one of remaining, so the queue must run dry.
                if (remaining <= 0) break;
                const HexCellEntityPtr next = gridManager_.GetEntity(member->CubePosition() + direction);
                if (next && GetColor(next) == BubbleColor::Random) {
                    queue.push_back(next);
                    --remaining;
                }
            }
        }
    }
}

}  // namespace kq::lib::rack
