#pragma once
// What the shell reads of the daily bonus: whether one is ready to be opened.
namespace qb::ui::metagame {

class IDailyBonusService {
public:
    virtual ~IDailyBonusService() = default;
    virtual bool HasDailyBonus() const = 0;
};

}  // namespace qb::ui::metagame
