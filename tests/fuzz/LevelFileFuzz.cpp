// A level file through the record layer, the level check and the board's construction: whatever
// the bytes, the file is refused or the board is built, with no crash, overflow or unbounded
// allocation (the check bounds every number the board is built from).
#include <cstddef>
#include <cstdint>

#include "board/components/RackComponentRegistration.hpp"
#include "board/config/BoardConfigurationRegistration.hpp"
#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/config/IConfigurationSource.hpp"
#include "board/factory/RackEntityFactory.hpp"
#include "board/grid/HexGridService.hpp"
#include "board/levelfile/LevelValidation.hpp"
#include "board/systems/RotatorRingValidator.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

using namespace kq;

class NoConfigurations final : public lib::configs::IConfigurationSource {
public:
    std::optional<lib::serialization::Json> GetConfigurationData(std::string_view) const override { return std::nullopt; }
};

lib::registry::ClassRegistry& Classes() {
    static lib::registry::ClassRegistry classes = [] {
        lib::registry::ClassRegistry r;
        lib::rack::components::RegisterRackComponents(r);
        qb::bubbleshooter::RegisterBoardConfigurations(r);
        return r;
    }();
    return classes;
}

// The board geometry of the game's content, with the default limits.
qb::bubbleshooter::BubbleShooterConfiguration Geometry() {
    qb::bubbleshooter::BubbleShooterConfiguration configuration;
    configuration.maxColumns = 11;
    configuration.maxAdditionalRows = 5;
    return configuration;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const auto level = qb::level::LevelModel::FromJson(fuzz::Text(data, size));
    if (!level) return 0;
    static const qb::bubbleshooter::BubbleShooterConfiguration configuration = Geometry();
    if (qb::level::ValidateLevelModel(*level, qb::level::LevelLimits::From(configuration), &Classes())) return 0;

    // A level that passed the check builds its board: every entity lands inside the grid.
    static NoConfigurations noConfigurations;
    lib::rack::RackEntityFactory factory(noConfigurations, Classes());
    lib::rack::HexGridService grid(configuration);
    grid.CreateHexGrid(level->RowCount);
    for (const qb::level::RackEntityModel& model : level->RackEntities) {
        fuzz::Require(grid.GetHexGridModel()->IsInBounds(model.Coordinates));
        grid.SetEntity(model.Coordinates, factory.GetEntity(model));
    }
    for (const qb::level::RackEntityModel& model : level->HopperModel.EntityOrder) (void)factory.GetEntity(model);
    (void)lib::rack::RotatorRingValidator::Validate(grid);
    return 0;
}
