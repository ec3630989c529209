/*
 * Decides from the player's progress whether the early start applies, and preselects a character
 * for it.
 */
#include "level_ui/tutorial/AppStart.hpp"

#include "level/progress/PlayerProgressService.hpp"

namespace kq::qb::ftue {

// Values up to 3 keep it active; 4 ends it.
bool AppStart::IsActive() const { return playerProgressService_.CurrentLevel() < 4; }

void AppStart::SetupEnvironment() {
    const auto groups = grulksCollectionService_.GetClaimedCharacterGroups();
    if (groups.empty()) return;
    const ::qb::ui::metagame::Grulk* grulk = grulksCollectionService_.GetGrulk(groups.front());
    if (grulk == nullptr) return;
    grulkSelectionService_.SelectGrulkForGame(grulk->Character);
}

}  // namespace kq::qb::ftue
