/*
 * Resolves a funnel and an index to a level id, and that id to a parsed level. The overloads
 * without a funnel id take the standard funnel's id and then follow the same path as the others.
 * Models are looked up through GetLevelId, so the cache key is the id after wrapping: two indices
 * or funnels that lead to the same id share one entry. Entries leave the cache through the bus
 * subscription that the constructor makes and the destructor withdraws.
 */
#include "level/selection/LevelSelectionService.hpp"

#include <cstdlib>

#include "board/signals/LevelCompleteSignal.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::level {

LevelSelectionService::LevelSelectionService(FunnelService& funnelService, const ITextAssetSource& assets,
                                             di::SignalBus& signalBus)
    : funnelService_(funnelService), assets_(assets), signalBus_(signalBus) {
    signalBus_.Subscribe<LevelCompleteSignal>(this, &LevelSelectionService::OnLevelComplete);
}

LevelSelectionService::~LevelSelectionService() {
    // The subscription holds a raw pointer to this object, so it has to go before the object does.
    // A bus that has already ended is left alone.
    if (!signalBus_.IsEnded()) signalBus_.TryUnsubscribe<LevelCompleteSignal>(this, &LevelSelectionService::OnLevelComplete);
}

std::string LevelSelectionService::StandardId() const {
    const auto standard = funnelService_.StandardFunnel();
    return standard ? standard->Id : std::string();
}

std::shared_ptr<const LevelModel> LevelSelectionService::GetLevelModel(int index) {
    return GetLevelModel(StandardId(), index);
}

std::optional<std::string> LevelSelectionService::GetLevelId(int index) { return GetLevelId(StandardId(), index); }

std::optional<std::string> LevelSelectionService::GetLevelId(const std::string& funnelId, int index) {
    const auto funnel = funnelService_.GetFunnel(funnelId);
    if (!funnel) return std::nullopt;
    const int count = static_cast<int>(funnel->Levels.size());
    if (count == 0) {
        engine::Log::Error(lib::Format("Funnel {0} does not have any valid level.", funnelId));
        return std::nullopt;
    }
    if (index < 0 || index >= count) {
        engine::Log::Error(lib::Format("Funnel {0} doesn't have level {1}", funnelId, index));
        // The empty funnel has returned above, so the remainder never divides by zero. With 5
        // levels, index 7 gives 2 and index -1 gives 1, not the last level.
        index = std::abs(index % count);
    }
    return funnel->Levels[static_cast<std::size_t>(index)];
}

std::shared_ptr<const LevelModel> LevelSelectionService::GetLevelModel(const std::string& funnelId, int index) {
    const std::optional<std::string> id = GetLevelId(funnelId, index);
    if (!id) return nullptr;
    const std::string& levelId = *id;
    if (const auto cached = levels_.find(levelId); cached != levels_.end()) return cached->second;

    std::shared_ptr<const LevelModel> level;
    const std::optional<std::string> text = assets_.GetTextAsset(levelId);
    if (!text) {
        engine::Log::Error("Error loading asset for levelId " + levelId + ": no text asset of that name");
    } else if (auto model = LevelModel::FromJson(*text)) {
        level = std::make_shared<const LevelModel>(std::move(*model));
    } else {
        engine::Log::Error("Error loading asset for levelId " + levelId + ": the text is not a level");
    }
    // A null level is stored as well, so the next request for this id ends at the cache lookup,
    // with no second read and no second error line.
    levels_[levelId] = level;
    return level;
}

int LevelSelectionService::GetFunnelSize() { return GetFunnelSize(StandardId()); }

int LevelSelectionService::GetFunnelSize(const std::string& funnelId) {
    const auto funnel = funnelService_.GetFunnel(funnelId);
    if (!funnel) return -1;
    if (funnel->Levels.empty()) {
        engine::Log::Error("Funnel " + funnelId + " does not have any valid level.");
        return -1;
    }
    return static_cast<int>(funnel->Levels.size());
}

// Erasing an id that is not cached does nothing. Models already handed out stay alive through
// their shared pointers.
void LevelSelectionService::OnLevelComplete(const LevelCompleteSignal& signal) { levels_.erase(signal.LevelId); }

}  // namespace kq::qb::level
