#pragma once
// Chooses the level's background and builds it behind the board as a vertical stack of pieces:
// a ground piece, passes of the middle pieces until the board's height is covered, a top piece.
#include "foundation/utils/RandomExtensions.hpp"
#include "level/config/GameModesConfiguration.hpp"
#include "level/presentation/BackgroundManagerConfiguration.hpp"
#include "level/presentation/IBackgroundSectionFactory.hpp"
#include "level/presentation/IShaderGlobals.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"
#include "level/services/IBackgroundManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"

namespace kq::qb::bubbleshooter {

class BackgroundManager final : public IBackgroundManager, public di::IInitializable {
public:
    using Inject = di::Deps<const BackgroundManagerConfiguration&, const GameModesConfiguration&,
                            qb::level::IFunnelProgressProvider&, IBackgroundSectionFactory&, IShaderGlobals&>;
    using Interfaces = di::Interfaces<IBackgroundManager, di::IInitializable>;

    // random: the unseeded source of the background choice (the shared one by default).
    BackgroundManager(const BackgroundManagerConfiguration& configuration, const GameModesConfiguration& gameModes,
                      qb::level::IFunnelProgressProvider& progressProvider, IBackgroundSectionFactory& sections,
                      IShaderGlobals& shaderGlobals,
                      lib::IRandom& random = lib::RandomExtensions::Shared());

    // Picks the background: the index of the current level's game mode (None uses PopAll's entry
    // when it has none of its own), or one at random when that index is -1 or the mode has no
    // entry (with a warning).
    void Initialize() override;
    // Builds the current background for a board of that height, drawing its ground and top pieces
    // with a generator seeded with seed, then sets the background's lighting texture.
    void ShowBackground(float rackHeight, int seed) override;

    int CurrentBackgroundIndex() const { return currentBackgroundIndex_; }

private:
    int ModeBackgroundIndex() const;
    void Build(const BackgroundConfig& background, float rackHeight, int seed);

    const BackgroundManagerConfiguration& configuration_;
    const GameModesConfiguration& gameModes_;
    qb::level::IFunnelProgressProvider& progressProvider_;
    IBackgroundSectionFactory& sections_;
    IShaderGlobals& shaderGlobals_;
    lib::IRandom& random_;
    int currentBackgroundIndex_ = 0;
};

}  // namespace kq::qb::bubbleshooter
