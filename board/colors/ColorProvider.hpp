#pragma once
// Keeps the list of colours on the board: refreshed when a level is loaded (and remembered as the
// level's base list) and after every resolution pass, and set back to the base list when the level
// is won. A refresh that finds no coloured bubble keeps the list. Colours are handed out in turn by
// an index that survives list changes and is never reset.
#include <optional>
#include <vector>

#include "board/colors/IColorProvider.hpp"
#include "board/grid/IGridManager.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib::rack {

class ColorProvider final : public IColorProvider {
public:
    // Subscribes to LevelLoadedSignal, RackResolvedSignal and LevelCompleteSignal on the bus.
    ColorProvider(IGridManager& gridManager, di::SignalBus& signalBus);
    ~ColorProvider() override;
    ColorProvider(const ColorProvider&) = delete;
    ColorProvider& operator=(const ColorProvider&) = delete;

    const std::vector<BubbleColor>& AvailableColors() const override;
    BubbleColor GetRandomAvailableColor() override;

private:
    void OnLevelLoaded();
    void OnRackResolved();
    void OnLevelComplete();
    void Refresh();

    IGridManager& gridManager_;
    di::SignalBus& signalBus_;
    std::optional<std::vector<BubbleColor>> availableColors_;
    std::optional<std::vector<BubbleColor>> baseAvailableColors_;
    int randomAvailableColorGetIndex_ = 0;
};

}  // namespace kq::lib::rack
