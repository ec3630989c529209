#pragma once
// Stand-ins of the level's screens, the tutorial and the first-levels start.
#include "apps/standins/LevelStandIns.hpp"
#include "apps/standins/StandIn.hpp"
#include "foundation/scenes/SceneIndex.hpp"
#include "ui/metagame/IAppStart.hpp"

namespace kq::standins {

// Stands in for the first-levels start of a new player.
// It is active while the main sequence's current level (the player's TitleLevelNumber) is below 4.
class AppStart final : public StandIn<AppStart>, public ::qb::ui::metagame::IAppStart {
public:
    using Interfaces = di::Interfaces<::qb::ui::metagame::IAppStart>;
    using Inject = di::Deps<PlayerProgressService&>;
    explicit AppStart(PlayerProgressService& playerProgress)
        : StandIn("the first-levels start of a new player"), playerProgress_(playerProgress) {}

    bool IsActive() const override { return playerProgress_.CurrentLevel() < 4; }
    lib::scenes::SceneIndex Scene() const override { return lib::scenes::SceneIndex::bubbleshooter; }
    // Selects the first claimed character group's character; no group is claimed yet.
    void SetupEnvironment() {}

private:
    PlayerProgressService& playerProgress_;
};


}  // namespace kq::standins
