#pragma once
// What the shell reads of the reward chests: whether a chest result waits to be applied, the level
// of the next level chest, and the kind of chest opened last.
#include <optional>

namespace qb::ui::metagame {

enum class RewardChestType { None = 0, Star = 1, Level = 2 };

class IRewardChestService {
public:
    virtual ~IRewardChestService() = default;
    virtual bool HasReward() const = 0;
    // The level (1-based number) of the first level chest at or after the level; none when no
    // chest is configured there.
    virtual std::optional<int> GetLevelRewardNextLevel(int) const { return std::nullopt; }
    // The kind of the chest the player opened last.
    virtual RewardChestType LastOpenChestType() const { return RewardChestType::None; }
};

}  // namespace qb::ui::metagame
