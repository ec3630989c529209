#pragma once
// A level sequence being played: the main sequence, a collection event, or the developer runner.
#include <memory>
#include <vector>

#include "board/levelfile/LevelModel.hpp"
#include "foundation/fsm/IFSMModifier.hpp"

namespace kq::qb::level {

class IFunnelProgressProvider {
public:
    using Modifiers = std::vector<std::shared_ptr<lib::fsm::IFSMModifier>>;
    virtual ~IFunnelProgressProvider() = default;
    // 0-based index of the level to play next.
    virtual int CurrentLevel() const = 0;
    // The level at CurrentLevel, or null.
    virtual std::shared_ptr<const LevelModel> CurrentLevelModel() const = 0;
    // True when CurrentLevel is not below the funnel's size.
    virtual bool HasReachedFunnelEnd() const = 0;
    // Of the flow modifiers active now, those that apply to a level of this sequence.
    virtual Modifiers GetLevelModifiers(const Modifiers& activeModifiers) const = 0;
};

}  // namespace kq::qb::level
