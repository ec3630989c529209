/*
 * Requests the metagame scene as soon as the state is entered.
 */
#include "level/endlevel/LoadMetagameState.hpp"

namespace kq::qb::bubbleshooter {

void LoadMetagameState::Enter() { sceneService_.LoadScene(lib::scenes::SceneIndex::metagame); }

}  // namespace kq::qb::bubbleshooter
