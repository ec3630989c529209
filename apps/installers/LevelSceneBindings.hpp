#pragma once
// The level context's bindings beyond the installer's own list: its configuration records, the
// headless presentation and the level boot with its contracts over the game's services.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "board/config/IConfigurationSource.hpp"
#include "foundation/registry/RegisterInjectable.hpp"
#include "level/headless/PresentationTiming.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"

namespace kq::installers {

// The two ways a level scene is presented. Instant keeps the headless views, every view done by
// the next frame (the level runner, the simulated player, the tests); Full is the game's, with the
// drawn services that exist (the level background) and the other views timed on the game clock.
enum class LevelPresentation { Full, Instant };

// The view timing of a presentation.
qb::bubbleshooter::PresentationTiming TimingOf(LevelPresentation presentation);

struct LevelSceneSettings {
    // How the level scenes of this process are presented.
    static inline LevelPresentation presentation = LevelPresentation::Full;
    // What the level's restart popup does, with the failure that showed it; empty: reload the
    // bootstrap scene, as the popup's button does.
    static inline std::function<void(const std::string& reason)> onRestartPopup;
    // When set, the level's seed is picked from its list by a generator seeded with this instead
    // of the clock's ticks, so a seeded run plays the same board.
    static inline std::optional<std::int32_t> seedTicks;
    // The seed of the level's presentation generator (what the screen draws at random); none: a
    // seed from the system's entropy, so an unseeded game looks different each time.
    static inline std::optional<std::int32_t> presentationSeed;
    // Whether the game's level tutorial (its locks and lessons) rewrites the level machine; the
    // level runner and the simulated player play without it, as do instant presentations.
    static inline bool levelTutorial = true;
    // The level runner's interactive scene: a person plays its level file, so the scene manager is
    // the runner's (a character for the level's colours, no boot without a level) and the scene
    // hears when the level file is saved. Off for every other level scene, the bot's included.
    static inline bool standaloneScreens = false;
};

// Runs a level service's Initialize when the context starts, for a service that does not take part
// in the context's lifecycle itself.
template <class Service>
class InitializeWithContext final : public di::IInitializable {
public:
    using Interfaces = di::Interfaces<di::IInitializable>;
    using Inject = di::Deps<Service&>;
    explicit InitializeWithContext(Service& service) : service_(service) {}
    void Initialize() override { service_.Initialize(); }

private:
    Service& service_;
};

// The board, mode, intro and launcher-view records, each read once (defaults, logged, when absent).
void BindLevelConfigurations(di::Container& container);

// Binds a level configuration record read from the level's configuration source (its defaults
// when the source has none).
template <class Record>
void BindRecord(di::Container& container) {
    container.Bind<Record>().AsSingle().FromMethod([](di::Container& c) {
        auto record = lib::configs::GetConfiguration<Record>(c.Resolve<lib::configs::IConfigurationSource>(),
                                                            lib::registry::BoundRegistry(c));
        return std::make_unique<Record>(record.value_or(Record{}));
    });
}
// Views of entities and templates, the launcher view, the shot flight, the mode badge, the continue
// policy, the restart popup, the power-up counts, the character choice, the camera rig's view and
// the presentation's generator, by LevelSceneSettings::presentation.
void BindLevelPresentation(di::Container& container);
// The board's views by LevelSceneSettings::presentation: the drawn rack (borders, push, rack-end
// fade) in full, the headless one when instant; declares the view signal the drawn rack fires.
void BindRackViews(di::Container& container);
// The aim line by LevelSceneSettings::presentation: the drawn one (its manager, configuration and
// views from the "AimLine" and "AimLinePoint" templates) in full, none when instant.
void BindAimLine(di::Container& container);
// The level background by LevelSceneSettings::presentation: the drawn one in full, none when instant.
void BindLevelBackground(di::Container& container);
// The boot's contracts, the set-up states' maker and the boot service.
void BindLevelBoot(di::Container& container);

}  // namespace kq::installers
