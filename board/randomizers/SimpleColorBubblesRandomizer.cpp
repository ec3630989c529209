/*
 * Gives each Random bubble its own colour, drawn from AvailableColors without regard to its
 * neighbours or the difficulty. One number is drawn per Random bubble, so the order of
 * GetAllEntities decides which bubble gets which draw. RequireAvailableColors, also used by the
 * clustered randomizer, throws at the first Random bubble, before any colour is changed.
 */
#include "board/randomizers/SimpleColorBubblesRandomizer.hpp"

#include <stdexcept>

#include "board/components/BubbleColorComponent.hpp"
#include "board/components/Extensions.hpp"

namespace kq::lib::rack {

void RequireAvailableColors(const qb::level::LevelModel& levelModel) {
    if (levelModel.AvailableColors.empty()) {
        throw std::runtime_error("Level " + levelModel.Id + " (" + levelModel.Name +
                                 ") has Random bubbles but no AvailableColors");
    }
}

void SimpleColorBubblesRandomizer::Randomize(const qb::level::LevelModel& levelModel, qb::level::LevelDifficulty) {
    std::unique_ptr<SubtractiveRandom> generator = seedProviderService_.CreateRandomizer(true);
    const int count = static_cast<int>(levelModel.AvailableColors.size());
    for (const HexCellEntityPtr& entity : gridManager_.GetAllEntities()) {
        if (components::extensions::GetColor(entity) != BubbleColor::Random) continue;
        RequireAvailableColors(levelModel);
        // With 3 colours k is 0, 1 or 2; a colour listed twice has two chances.
        const int k = generator->Next(0, count);
        entity->GetComponent<components::BubbleColorComponent>()->Color =
            levelModel.AvailableColors[static_cast<std::size_t>(k)];
    }
}

}  // namespace kq::lib::rack
