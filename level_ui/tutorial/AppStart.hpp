#pragma once
// The start of a new player: until the fourth main level is won the game goes from the boot
// screen straight into the level scene, with the character of the first group the player has
// claimed chosen for the level.
#include "foundation/scenes/SceneIndex.hpp"
#include "platform/di/Container.hpp"
#include "ui/metagame/IAppStart.hpp"
#include "ui/metagame/IGrulkGameSelection.hpp"
#include "ui/metagame/IGrulksCollectionService.hpp"

namespace kq::qb::level {
class PlayerProgressService;
}

namespace kq::qb::ftue {

class AppStart final : public ::qb::ui::metagame::IAppStart {
public:
    using Interfaces = di::Interfaces<::qb::ui::metagame::IAppStart>;
    using Inject = di::Deps<level::PlayerProgressService&, ::qb::ui::metagame::IGrulksCollectionService&,
                            ::qb::ui::metagame::IGrulkGameSelection&>;
    AppStart(level::PlayerProgressService& playerProgressService,
             ::qb::ui::metagame::IGrulksCollectionService& grulksCollectionService,
             ::qb::ui::metagame::IGrulkGameSelection& grulkSelectionService)
        : playerProgressService_(playerProgressService),
          grulksCollectionService_(grulksCollectionService),
          grulkSelectionService_(grulkSelectionService) {}

    // While the player has not yet won the fourth main level.
    bool IsActive() const override;
    // The level scene.
    lib::scenes::SceneIndex Scene() const override { return lib::scenes::SceneIndex::bubbleshooter; }
    // Chooses the character of the first claimed group for the next level; with no claimed group
    // (or a group without a collection entry) the choice stays as it is.
    void SetupEnvironment();

private:
    level::PlayerProgressService& playerProgressService_;
    ::qb::ui::metagame::IGrulksCollectionService& grulksCollectionService_;
    ::qb::ui::metagame::IGrulkGameSelection& grulkSelectionService_;
};

}  // namespace kq::qb::ftue
