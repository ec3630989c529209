/*
 * Checks a loaded level's numbers, enumerations and components against the given limits and words
 * the first fault found. ValidateLevelModel runs Check and puts the level's id in front of its
 * message; Check goes through the fields in a fixed order and returns at the first failure, so one
 * call reports one fault. An empty optional means success throughout. The component checks need a
 * registry and are left out when the pointer is null.
 */
#include "board/levelfile/LevelValidation.hpp"

#include <cmath>
#include <vector>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/EnumNames.hpp"

namespace kq::qb::level {

namespace {

using lib::Format;

// Enumerations are read as plain integers, so a number without an enumerator can arrive here. The
// message prints that number, since an unknown value has no name.
template <class E>
std::optional<std::string> UnknownEnum(const std::string& field, E value) {
    if (engine::IsKnownEnumValue(value)) return std::nullopt;
    return Format("{0} {1} is not a known value", field, static_cast<std::int64_t>(value));
}

std::string Number(float value) { return Format("{0}", value); }

// Makes each component for real and drops it: a null from Deserialize is the test, and Deserialize
// logs its own error as well. An entity with no components passes.
std::optional<std::string> CheckComponents(const std::string& field, const RackEntityModel& entity,
                                           const lib::registry::ClassRegistry& registry) {
    for (std::size_t i = 0; i < entity.ComponentModels.size(); ++i) {
        const EntityComponentModel& component = entity.ComponentModels[i];
        if (component.Deserialize(registry) == nullptr) {
            return Format("{0}.ComponentModels[{1}] component \"{2}\" cannot be made", field, static_cast<int>(i),
                          component.ComponentType);
        }
    }
    return std::nullopt;
}

std::optional<std::string> Check(const LevelModel& level, const LevelLimits& limits,
                                 const lib::registry::ClassRegistry* registry) {
    if (level.RowCount < 1 || level.RowCount > limits.maxRowCount) {
        return Format("RowCount {0} is outside 1 to {1} (BubbleShooterConfiguration.maxLevelRowCount)", level.RowCount,
                      limits.maxRowCount);
    }
    if (auto error = UnknownEnum("Difficulty", level.Difficulty)) return error;
    // The game mode is checked by the level boot, which names the mode it cannot frame or play.
    for (std::size_t i = 0; i < level.AvailableColors.size(); ++i) {
        if (auto error = UnknownEnum(Format("AvailableColors[{0}]", static_cast<int>(i)), level.AvailableColors[i]))
            return error;
    }

    // In 64 bits: the grid's row count must not wrap whatever the configuration holds.
    const std::int64_t gridRows =
        static_cast<std::int64_t>(level.RowCount) + static_cast<std::int64_t>(limits.additionalRows) + 1;
    // With RowCount 10 and additionalRows 5, gridRows is 16, so y may run from 0 to 15.
    for (std::size_t i = 0; i < level.RackEntities.size(); ++i) {
        const RackEntityModel& entity = level.RackEntities[i];
        const engine::Vector2Int at = entity.Coordinates;
        const std::string field = Format("RackEntities[{0}]", static_cast<int>(i));
        // Odd rows are one cell shorter: with 11 columns x ends at 10 in row 0 and at 9 in row 1.
        // Negative y is ruled out by its own test, since -1 % 2 is -1 and would widen the row. A
        // board entity without coordinates keeps (-1, -1) and is refused.
        const bool inside = at.x >= 0 && at.y >= 0 && at.y < gridRows && at.x < limits.columns - (at.y % 2);
        if (!inside) {
            return Format("{0}.Coordinates ({1}, {2}) is outside the grid of {3} columns and {4} rows", field, at.x,
                          at.y, limits.columns, gridRows);
        }
        if (registry != nullptr) {
            if (auto error = CheckComponents(field, entity, *registry)) return error;
        }
    }

    const HopperModel& hopper = level.HopperModel;
    if (hopper.TotalEntityCount < -1 || hopper.TotalEntityCount > limits.maxHopperEntityCount) {
        return Format(
            "HopperModel.TotalEntityCount {0} is neither -1 (no limit) nor within 0 to {1} "
            "(BubbleShooterConfiguration.maxHopperEntityCount)",
            hopper.TotalEntityCount, limits.maxHopperEntityCount);
    }
    // The limit is raised to 0 before the cast, because a negative one would become a huge
    // unsigned number and let any list through. The list is bounded on its own, even when
    // TotalEntityCount is -1.
    if (hopper.EntityOrder.size() > static_cast<std::size_t>(std::max(limits.maxHopperEntityCount, 0))) {
        return Format("HopperModel.EntityOrder holds {0} entries, more than {1} (BubbleShooterConfiguration.maxHopperEntityCount)",
                      static_cast<std::int64_t>(hopper.EntityOrder.size()), limits.maxHopperEntityCount);
    }
    if (registry != nullptr) {
        for (std::size_t i = 0; i < hopper.EntityOrder.size(); ++i) {
            const std::string field = Format("HopperModel.EntityOrder[{0}]", static_cast<int>(i));
            // CheckComponents passes an entity without components, so a scripted bubble that has
            // none is caught here. Board entities have no such rule.
            if (hopper.EntityOrder[i].ComponentModels.empty()) return field + " has no component";
            if (auto error = CheckComponents(field, hopper.EntityOrder[i], *registry)) return error;
        }
    }

    const float time = level.TimeModel.Time;
    // Only positive infinity, the record's default, means no limit.
    const bool noLimit = std::isinf(time) && time > 0;
    // Written as a negated range so that NaN, for which both comparisons are false, is refused;
    // negative infinity fails here too. 0 and the maximum itself pass.
    if (!noLimit && !(time >= 0.0f && time <= limits.maxTimeSeconds)) {
        return Format("TimeModel.Time {0} is outside 0 to {1} seconds (BubbleShooterConfiguration.maxLevelTimeSeconds)",
                      Number(time), Number(limits.maxTimeSeconds));
    }

    for (std::size_t i = 0; i < level.DifficultyModels.size(); ++i) {
        const DifficultyModel& model = level.DifficultyModels[i];
        const std::string field = Format("DifficultyModels[{0}]", static_cast<int>(i));
        if (auto error = UnknownEnum(field + ".LevelDifficulty", model.LevelDifficulty)) return error;
        // Sizes of 0 and 0 pass. A negative maximum needs no test of its own, because it would lie
        // below a minimum that is at least 0.
        if (model.ClusterSizeMin < 0 || model.ClusterSizeMin > model.ClusterSizeMax) {
            return Format("{0}.ClusterSizeMin {1} and ClusterSizeMax {2} are not 0 <= min <= max", field,
                          model.ClusterSizeMin, model.ClusterSizeMax);
        }
    }
    return std::nullopt;
}

}  // namespace

// Takes all five limits from the configuration, so the defaults in LevelLimits count only for a
// caller that fills the struct by hand. Such a caller must set columns: at 0 no board entity lies
// inside the grid.
LevelLimits LevelLimits::From(const bubbleshooter::BubbleShooterConfiguration& configuration) {
    LevelLimits limits;
    limits.columns = configuration.MaxColumns();
    limits.additionalRows = configuration.MaxAdditionalRows();
    limits.maxRowCount = configuration.MaxLevelRowCount();
    limits.maxHopperEntityCount = configuration.MaxHopperEntityCount();
    limits.maxTimeSeconds = configuration.MaxLevelTimeSeconds();
    return limits;
}

std::optional<std::string> ValidateLevelModel(const LevelModel& level, const LevelLimits& limits,
                                              const lib::registry::ClassRegistry* registry) {
    std::optional<std::string> fault = Check(level, limits, registry);
    if (!fault) return std::nullopt;
    // For id 7 with RowCount 0 and a maximum of 1000 the text starts: Level "7": RowCount 0 is
    // outside 1 to 1000.
    return Format("Level \"{0}\": {1}", level.Id, *fault);
}

}  // namespace kq::qb::level
