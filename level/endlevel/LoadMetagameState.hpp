#pragma once
// After a won level: back to the metagame scene.
#include "foundation/fsm/AbstractState.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "platform/di/Container.hpp"

namespace kq::qb::bubbleshooter {

class LoadMetagameState final : public lib::fsm::AbstractState {
public:
    using Inject = di::Deps<lib::scenes::SceneService&>;
    explicit LoadMetagameState(lib::scenes::SceneService& sceneService) : sceneService_(sceneService) {}

    void Enter() override;

private:
    lib::scenes::SceneService& sceneService_;
};

}  // namespace kq::qb::bubbleshooter
