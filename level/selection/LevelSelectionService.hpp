#pragma once
// Levels by funnel and index. An index outside the funnel is logged and wrapped to the absolute
// truncated remainder. Loaded levels are cached by id and shared read-only; a failed load is cached
// as an empty entry for the run. Winning a level drops it from the cache so its file is read again.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "board/levelfile/LevelModel.hpp"
#include "level/assets/ITextAssetSource.hpp"
#include "level/funnels/FunnelService.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::level {

class LevelCompleteSignal;

class LevelSelectionService {
public:
    // Subscribes to LevelCompleteSignal on the project bus.
    LevelSelectionService(FunnelService& funnelService, const ITextAssetSource& assets, di::SignalBus& signalBus);
    ~LevelSelectionService();
    LevelSelectionService(const LevelSelectionService&) = delete;
    LevelSelectionService& operator=(const LevelSelectionService&) = delete;

    std::shared_ptr<const LevelModel> GetLevelModel(int index);
    std::shared_ptr<const LevelModel> GetLevelModel(const std::string& funnelId, int index);
    // The id of the level GetLevelModel would load (same wrap), without loading it; none for no
    // funnel or a funnel without levels.
    std::optional<std::string> GetLevelId(int index);
    std::optional<std::string> GetLevelId(const std::string& funnelId, int index);
    // The number of levels, or -1 for no funnel or a funnel without levels.
    int GetFunnelSize();
    int GetFunnelSize(const std::string& funnelId);

    IFunnelProgressProvider* ProgressProvider() const { return progressProvider_; }
    void ProgressProvider(IFunnelProgressProvider* provider) { progressProvider_ = provider; }

private:
    void OnLevelComplete(const LevelCompleteSignal& signal);
    std::string StandardId() const;

    FunnelService& funnelService_;
    const ITextAssetSource& assets_;
    di::SignalBus& signalBus_;
    IFunnelProgressProvider* progressProvider_ = nullptr;
    std::unordered_map<std::string, std::shared_ptr<const LevelModel>> levels_;
};

}  // namespace kq::qb::level
