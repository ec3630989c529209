#pragma once
// The level's game mode: created from the level file's GameModeType and forwarded to. None is
// played as PopAll.
//
// A mode is made from the class registered under its full name (GameModeClassName); a value outside
// None..TimeAttack, or a mode whose class is not registered (or cannot be made through the
// container), creates nothing: InitializeForGameMode logs the reason as an error and returns it, so
// the boot can fail with it.
#include <memory>
#include <optional>
#include <string>

#include "foundation/registry/ClassRegistry.hpp"
#include "level/gamemodes/GameModeFactory.hpp"
#include "level/gamemodes/IGameMode.hpp"
#include "level/services/IGameModeManager.hpp"
#include "platform/di/Lifecycle.hpp"

namespace di {
class Container;
}

namespace kq::qb::bubbleshooter {

class GameModeManager final : public IGameModeManager, public di::IDisposable {
public:
    using Interfaces = di::Interfaces<IGameModeManager, di::IDisposable>;
    using Inject = di::Deps<GameModeFactory&, lib::registry::ClassRegistry*>;
    // Names are looked up in `classes`, or in the shared registry when it is null.
    explicit GameModeManager(GameModeFactory& gameModeFactory, lib::registry::ClassRegistry* classes = nullptr);

    // The full class name of the mode that plays `type` ("KQ.QB.BubbleShooter.GameModes.<Class>"),
    // none for a value outside None..TimeAttack.
    static std::optional<std::string> GameModeClassName(GameModeType type);

    // Sets CurrentGameMode (PopAll for None) and creates the mode. Returns false, with the reason in
    // `error` (when given) and in the log, when no mode can be made; nothing is changed then.
    bool InitializeForGameMode(GameModeType gameModeType, std::string* error = nullptr);

    // The mode's wiring and board rules; a programming error (InvalidOperationException) before a
    // mode was created.
    lib::fsm::FiniteStateMachine& ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& container);
    void ConfigureRackResolutionSystems();

    GameModeType CurrentGameMode() const override { return currentGameMode_; }
    bubbleshooter::GameplayStatus GameplayStatus() override;
    // Lets the mode (and the states it made) go while the level's services they reach still live.
    void Dispose() override { gameMode_.reset(); }
    // The mode created, or null.
    IGameMode* GameMode() const { return gameMode_.get(); }

private:
    IGameMode& RequireMode(const char* operation) const;

    GameModeFactory& gameModeFactory_;
    const lib::registry::ClassRegistry& classes_;
    GameModeType currentGameMode_ = GameModeType::None;
    std::unique_ptr<IGameMode> gameMode_;
};

}  // namespace kq::qb::bubbleshooter
