#pragma once
// What the HUD reads of the reward chests: whether a chest result waits to be applied.
namespace qb::ui::metagame {

class IRewardChestService {
public:
    virtual ~IRewardChestService() = default;
    virtual bool HasReward() const = 0;
};

}  // namespace qb::ui::metagame
