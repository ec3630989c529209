/*
 * Tracks which colours can still be matched on the board and deals them out in rotation. Bus
 * signals drive it: loading and resolution rescan the grid, and completion restores the list saved
 * at loading. Readers get a reference to the current list, so they should not hold it across a
 * signal that may replace it.
 */
#include "board/colors/ColorProvider.hpp"

#include <algorithm>

#include "board/components/BubbleColorComponent.hpp"
#include "board/components/RackResolutionComponent.hpp"
#include "board/signals/LevelCompleteSignal.hpp"
#include "board/signals/LevelLoadedSignal.hpp"
#include "board/signals/RackResolvedSignal.hpp"

namespace kq::lib::rack {

namespace {
// AvailableColors returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<BubbleColor> kNoColors;

bool Ignored(BubbleColor color) { return color == BubbleColor::None || color == BubbleColor::Rainbow; }
}  // namespace

ColorProvider::ColorProvider(IGridManager& gridManager, di::SignalBus& signalBus)
    : gridManager_(gridManager), signalBus_(signalBus) {
    signalBus_.Subscribe<signals::LevelLoadedSignal>(this, &ColorProvider::OnLevelLoaded);
    signalBus_.Subscribe<signals::RackResolvedSignal>(this, &ColorProvider::OnRackResolved);
    signalBus_.Subscribe<qb::level::LevelCompleteSignal>(this, &ColorProvider::OnLevelComplete);
}

ColorProvider::~ColorProvider() {
    // An ended bus is left alone; otherwise the handlers are removed so that no signal reaches a
    // destroyed object.
    if (signalBus_.IsEnded()) return;
    signalBus_.TryUnsubscribe<signals::LevelLoadedSignal>(this, &ColorProvider::OnLevelLoaded);
    signalBus_.TryUnsubscribe<signals::RackResolvedSignal>(this, &ColorProvider::OnRackResolved);
    signalBus_.TryUnsubscribe<qb::level::LevelCompleteSignal>(this, &ColorProvider::OnLevelComplete);
}

const std::vector<BubbleColor>& ColorProvider::AvailableColors() const {
    return availableColors_ ? *availableColors_ : kNoColors;
}

BubbleColor ColorProvider::GetRandomAvailableColor() {
    const std::vector<BubbleColor>& colors = AvailableColors();
    if (colors.empty()) return BubbleColor::None;
    const int count = static_cast<int>(colors.size());
    // The index advances before the read, so a fresh provider with three colours deals positions
    // 1, 2, 0. If the list shrinks from five to three while the index is 4, the test fails and it
    // wraps to 0, so the access stays in range.
    randomAvailableColorGetIndex_ = randomAvailableColorGetIndex_ < count - 1 ? randomAvailableColorGetIndex_ + 1 : 0;
    return colors[static_cast<std::size_t>(randomAvailableColorGetIndex_)];
}

void ColorProvider::Refresh() {
    std::vector<BubbleColor> found;
    for (const HexCellEntityPtr& entity : gridManager_.GetAllEntities()) {
        const auto colour = entity->GetComponent<components::BubbleColorComponent>();
        // Bubbles already marked for resolution are skipped, so a colour that exists only on them
        // drops out of the list.
        if (!colour || entity->HasComponent<components::RackResolutionComponent>() || Ignored(colour->Color)) continue;
        if (std::find(found.begin(), found.end(), colour->Color) == found.end()) found.push_back(colour->Color);
    }
    // Keeping the old list when nothing is found means the launcher still gets a colour after the
    // last coloured bubble is gone.
    if (!found.empty()) availableColors_ = std::move(found);
}

void ColorProvider::OnLevelLoaded() {
    Refresh();
    // Copied after the refresh, so later passes shrink only the current list. If the level has no
    // coloured bubble, the base becomes whatever list was kept from before.
    baseAvailableColors_ = availableColors_;
}

void ColorProvider::OnRackResolved() { Refresh(); }

void ColorProvider::OnLevelComplete() {
    // Copied, not moved, so the base stays usable; before any base was saved the current list is
    // left as it is.
    if (baseAvailableColors_) availableColors_ = baseAvailableColors_;
}

}  // namespace kq::lib::rack
