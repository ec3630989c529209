#pragma once
// Decides which bubble the launcher gets next: the level's scripted bubbles first (the first entry
// on top; bubbles taken back from the launcher are pushed on again), then plain bubbles drawn from a
// seeded shuffle bag of the colours on the board. Every colour on the board comes once per round of
// the bag, and the bag starts a fresh round as soon as one of its colours has left the board.
//
// A board that has never held a coloured bubble gives the colour provider no colour; the bag then
// draws from the level's AvailableColors, or Color1 when those are empty too, and logs an error.
#include <memory>
#include <vector>

#include "board/BubbleColor.hpp"
#include "board/colors/IColorProvider.hpp"
#include "board/entities/HexCellEntity.hpp"
#include "board/factory/RackEntityFactory.hpp"
#include "board/levelfile/LevelModel.hpp"
#include "board/randomizers/ISeededRandomizerSource.hpp"
#include "foundation/utils/SubtractiveRandom.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::bubbleshooter {

class HopperBubbleProvider final {
public:
    using Inject = di::Deps<di::SignalBus&, lib::rack::RackEntityFactory&, lib::rack::IColorProvider&,
                            lib::rack::ISeededRandomizerSource&>;

    HopperBubbleProvider(di::SignalBus& signalBus, lib::rack::RackEntityFactory& entityFactory,
                         lib::rack::IColorProvider& colorProvider, lib::rack::ISeededRandomizerSource& seeds);

    // Builds the scripted bubbles from the last entry to the first, firing LauncherEntityLoaded for
    // each, then makes the seeded generator.
    void SetLevelModel(const qb::level::LevelModel& levelModel);
    // The scripted top, else a bag draw (fires LauncherEntityLoaded for a drawn bubble).
    lib::rack::HexCellEntityPtr GetNextBubble();
    // Puts a bubble taken back from the launcher on top of the scripted stack.
    void MoveBubblesBack(const lib::rack::HexCellEntityPtr& entity);

    const std::vector<lib::rack::BubbleColor>& BubbleBag() const { return bubbleBag_; }

private:
    const std::vector<lib::rack::BubbleColor>& ColorsToDrawFrom();

    di::SignalBus& signalBus_;
    lib::rack::RackEntityFactory& entityFactory_;
    lib::rack::IColorProvider& colorProvider_;
    lib::rack::ISeededRandomizerSource& seeds_;
    std::vector<lib::rack::HexCellEntityPtr> scripted_;  // the back is the top
    std::vector<lib::rack::BubbleColor> bubbleBag_;
    std::vector<lib::rack::BubbleColor> levelColors_;
    std::unique_ptr<lib::SubtractiveRandom> randomizer_;
};

}  // namespace kq::qb::bubbleshooter
