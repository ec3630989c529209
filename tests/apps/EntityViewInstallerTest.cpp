// The full presentation's second level installer: the six board effect managers exist as soon as
// the context starts and register with the board animations in their order, the escort effect
// managers are only bound (made when the escort mode asks), and every view signal is declared once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/installers/EntityViewInstaller.hpp"
#include "board/config/IConfigurationSource.hpp"
#include "level/presentation/PresentationRandom.hpp"
#include "level/presentation/VfxManagerConfiguration.hpp"
#include "level/signals/AimingCancelledSignal.hpp"
#include "level/signals/HighlightResolvedSignal.hpp"
#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/grid/HexGridService.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/headless/INamedTemplateFactory.hpp"
#include "level/headless/PresentationTiming.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/SceneManager.hpp"
#include "presentation/effects/VFXPoolFactory.hpp"
#include "presentation/views/KindViewConfigurations.hpp"
#include "board/signals/GrulkPowerSignals.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/presentation/PresentationConfigurationRegistration.hpp"
#include "level/signals/VfxSignals.hpp"
#include "level/services/IRackAnimationsManager.hpp"
#include "presentation/effects/ColorRemoverVfxManager.hpp"
#include "presentation/effects/DamageVfxManager.hpp"
#include "presentation/effects/DroppingVfxManager.hpp"
#include "presentation/effects/GrulkPowerBlastVfxManager.hpp"
#include "presentation/effects/MatchingVfxManager.hpp"
#include "presentation/effects/PowerChargeVfxManager.hpp"
#include "presentation/effects/VFXService.hpp"
#include "presentation/views/IEntityViewEffects.hpp"
#include "level/headless/IRackVfxRegistry.hpp"
#include "level/signals/DestroyViewSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/TypeName.hpp"
#include "platform/engine/Log.hpp"
#include "presentation/views/EntityViewManager.hpp"
#include "presentation/views/ViewSignals.hpp"
#include "tests/presentation/RackVfxFakes.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;

using effecttest::Playbacks;
using effecttest::Registry;

// Lets the configuration provider be built without any asset files: every lookup comes back empty.
class NoAssets final : public kq::lib::configuration::IAssetSource {
public:
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string&) override { return nullptr; }
};
// Answers every configuration request with "no data", which the optional result allows without an
// error.
class NoConfigurations final : public kq::lib::configs::IConfigurationSource {
public:
    std::optional<kq::lib::serialization::Json> GetConfigurationData(std::string_view) const override { return std::nullopt; }
};

// Satisfies the binding without creating any game object, so this test covers wiring and not what
// the views look like.
class NoTemplates final : public bs::INamedTemplateFactory {
public:
    engine::GameObject* Instantiate(const std::string&, engine::Vector3, engine::Quaternion, engine::Transform*) override {
        return nullptr;
    }
};

// What the installer's bindings need from the level scene's first installer (no escort mode: the
// escort character manager's needs are not all bound).
TEST(EntityViewInstaller, MakesTheSixEffectManagersInOrderAtStartAndDeclaresTheViewSignals) {
    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    // A registry of the test's own, so classes registered elsewhere in the same process neither
    // help nor clash.
    kq::lib::registry::ClassRegistry classes;
    bs::RegisterEntityViewConfigurations(classes);
    bs::RegisterVfxConfigurations(classes);
    bs::RegisterPresentationConfigurations(classes);
    Playbacks playbacks;  // outlives the level context, as the board animations do
    di::Container level;
    // The configuration provider below receives this bus in its constructor, so the signal is
    // declared before the provider exists.
    level.Bus().DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
    NoAssets assets;
    kq::lib::configuration::ConfigsProvider configs(assets, level.Bus(), classes);
    NoTemplates templates;
    bs::BubbleShooterConfiguration configuration;
    kq::lib::rack::HexGridService grid(configuration);
    bs::PresentationSettings presentation(bs::PresentationTiming::Timed);
    // The fake records each manager that registers, in order of arrival. That list is what the
    // order check below reads.
    Registry registry;
    // From here on, contracts are bound to objects the test holds as locals, so what the
    // installer's classes receive can be inspected directly.
    level.Bind<bs::IRackVfxRegistry>().FromInstance(registry);
    level.Bind<bs::IRackAnimationsManager>().FromInstance(playbacks);
    level.Bind<kq::lib::configuration::ConfigsProvider>().FromInstance(configs);
    level.Bind<bs::INamedTemplateFactory>().FromInstance(templates);
    level.Bind<engine::SceneManager>().FromInstance(scenes);
    level.Bind<bs::BubbleShooterConfiguration>().FromInstance(configuration);
    // The same grid is also bound under its own class below, so users of either contract work on
    // one board.
    level.Bind<kq::lib::rack::IGridManager>().FromInstance(grid);
    level.Bind<bs::PresentationSettings>().FromInstance(presentation);
    // What the first installer binds for the effect service.
    level.Bind<kq::lib::rack::HexGridService>().FromInstance(grid);
    bs::CameraRigManager cameraRig(configuration, grid);
    level.Bind<bs::CameraRigManager>().FromInstance(cameraRig);
    bs::VfxManagerConfiguration effects;
    level.Bind<bs::VfxManagerConfiguration>().FromInstance(effects);
    bs::PresentationRandom random{5};
    level.Bind<bs::PresentationRandom>().FromInstance(random);
    NoConfigurations configurations;
    level.Bind<kq::lib::configs::IConfigurationSource>().FromInstance(configurations);
    // Declared by the first installer.
    level.Bus().DeclareSignal<kq::lib::bubbleshooter::signals::DestroyViewSignal>();
    // The installer under test leaves these signals to the first installer, so the test has to
    // declare them before the context starts.
    level.Bus().DeclareSignal<kq::lib::bubbleshooter::signals::HighlightResolvedSignal>();
    level.Bus().DeclareSignal<kq::lib::bubbleshooter::signals::AimingCancelledSignal>();
    level.Bus().DeclareSignal<kq::lib::bubbleshooter::signals::VfxEffectStartedSignal>();
    level.Bus().DeclareSignal<kq::lib::bubbleshooter::signals::VfxMatchedSignal>();
    level.Bus().DeclareSignal<kq::qb::bubbleshooter::grulkpowers::GrulkPowerConfigUpdatedSignal>();
    // The installer is a temporary that is gone after this statement, so the bindings it adds must
    // not refer back to it.
    kq::installers::EntityViewInstaller().InstallBindings(level);
    EXPECT_TRUE(registry.registered.empty());  // nothing is made before the context starts
    // Starting the context is what creates the effect managers, and each one adds itself to the
    // registry bound above.
    level.Start();

    namespace st = kq::qb::bubbleshooter::effects;
    // Turns the registered managers into names, so a failure prints a readable list instead of
    // addresses. A manager of another class adds no name here, which is why the registry's size is
    // checked separately.
    std::vector<std::string> order;
    for (bs::IRackVfxManager* manager : registry.registered) {
        if (dynamic_cast<st::GrulkPowerBlastVfxManager*>(manager)) order.push_back("GrulkPowerBlast");
        if (dynamic_cast<st::MatchingVfxManager*>(manager)) order.push_back("Matching");
        if (dynamic_cast<st::PowerChargeVfxManager*>(manager)) order.push_back("PowerCharge");
        if (dynamic_cast<st::DamageVfxManager*>(manager)) order.push_back("Damage");
        if (dynamic_cast<st::DroppingVfxManager*>(manager)) order.push_back("Dropping");
        if (dynamic_cast<st::ColorRemoverVfxManager*>(manager)) order.push_back("ColorRemover");
    }
    // Comparing whole lists catches a wrong order, a missing manager and one registered twice in a
    // single check.
    EXPECT_EQ(order, (std::vector<std::string>{"GrulkPowerBlast", "Matching", "PowerCharge", "Damage", "Dropping", "ColorRemover"}));
    // Only the six; the escort managers were not made (they could not be: what they need is unbound).
    EXPECT_EQ(registry.registered.size(), 6u);
    // TryResolve answers null for a missing binding where Resolve would throw, so absence can be
    // tested as a plain value.
    EXPECT_NE(level.TryResolve<bs::EntityViewManager>(), nullptr);

    int declared = 0;
    // Unpacks a default-built tuple of the view signals and uses only the type of each element.
    // Each declared signal adds 1 and each undeclared one adds 0, so the list itself drives the
    // check and no signal is named here.
    std::apply([&](auto... signal) { ((declared += level.Bus().IsDeclared<decltype(signal)>()), ...); }, bs::ViewSignals{});
    // One missing declaration would leave the sum at 16. A signal added to the tuple and declared
    // raises the sum, so this number has to change with the list.
    EXPECT_EQ(declared, 17);
    // The views' effects are the effect service's.
    EXPECT_EQ(level.TryResolve<bs::IEntityViewEffects>(),
              static_cast<bs::IEntityViewEffects*>(level.TryResolve<bs::VFXService>()));
    // Needed beside the comparison above: if neither contract were bound, both sides would be null
    // and compare equal.
    EXPECT_NE(level.TryResolve<bs::VFXService>(), nullptr);
}

}  // namespace
