/*
 * Serves bubbles from two sources: a stack of ready entities and, once that is empty, a bag of
 * colours from which new ones are made. Call SetLevelModel first, as it resets both and stores the
 * fallback colours.
 */
#include "level/hopper/HopperBubbleProvider.hpp"

#include <algorithm>

#include "level/signals/LauncherEntityLoaded.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;
using lib::rack::BubbleColor;

HopperBubbleProvider::HopperBubbleProvider(di::SignalBus& signalBus, lib::rack::RackEntityFactory& entityFactory,
                                           lib::rack::IColorProvider& colorProvider,
                                           lib::rack::ISeededRandomizerSource& seeds)
    : signalBus_(signalBus), entityFactory_(entityFactory), colorProvider_(colorProvider), seeds_(seeds) {}

void HopperBubbleProvider::SetLevelModel(const qb::level::LevelModel& levelModel) {
    scripted_.clear();
    bubbleBag_.clear();
    levelColors_ = levelModel.AvailableColors;
    const auto& order = levelModel.HopperModel.EntityOrder;
    // Pushed in reverse because the back is served first: the order A, B, C is stored as C, B, A,
    // and A comes out first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto entity = entityFactory_.GetEntity(*it);
        scripted_.push_back(entity);
        signalBus_.Fire(signals::LauncherEntityLoaded{entity});
    }
    randomizer_ = seeds_.CreateRandomizer(true);
}

const std::vector<BubbleColor>& HopperBubbleProvider::ColorsToDrawFrom() {
    const auto& available = colorProvider_.AvailableColors();
    if (!available.empty()) return available;
    engine::Log::Error("HopperBubbleProvider: no colour on the board; the launcher uses the level's colours");
    if (levelColors_.empty()) levelColors_.push_back(BubbleColor::Color1);
    return levelColors_;
}

lib::rack::HexCellEntityPtr HopperBubbleProvider::GetNextBubble() {
    if (!scripted_.empty()) {
        // No signal here: a scripted bubble was announced when it was built, a returned one when
        // it was first made.
        auto top = scripted_.back();
        scripted_.pop_back();
        return top;
    }
    const auto& colors = ColorsToDrawFrom();
    // Only a vanished colour resets the bag; a colour new to the board waits for the next round. A
    // bag of Color1 and Color3 with Color1 and Color2 on the board is refilled with the latter
    // pair.
    const bool stale = std::any_of(bubbleBag_.begin(), bubbleBag_.end(), [&colors](BubbleColor color) {
        return std::find(colors.begin(), colors.end(), color) == colors.end();
    });
    if (stale) bubbleBag_.clear();
    if (bubbleBag_.empty()) bubbleBag_ = colors;
    if (!randomizer_) randomizer_ = seeds_.CreateRandomizer(true);
    const int index = randomizer_->Next(0, static_cast<int>(bubbleBag_.size()));
    const BubbleColor color = bubbleBag_[static_cast<std::size_t>(index)];
    bubbleBag_.erase(bubbleBag_.begin() + index);
    auto bubble = entityFactory_.GetBubble(color);
    signalBus_.Fire(signals::LauncherEntityLoaded{bubble});
    return bubble;
}

void HopperBubbleProvider::MoveBubblesBack(const lib::rack::HexCellEntityPtr& entity) { scripted_.push_back(entity); }

}  // namespace kq::qb::bubbleshooter
