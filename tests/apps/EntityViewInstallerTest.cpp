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
#include "apps/standins/EntityViewEffectStandIns.hpp"
#include "level/headless/IRackVfxRegistry.hpp"
#include "level/signals/DestroyViewSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/TypeName.hpp"
#include "platform/engine/Log.hpp"
#include "presentation/views/EntityViewManager.hpp"
#include "presentation/views/ViewSignals.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;

class Registry final : public bs::IRackVfxRegistry {
public:
    void RegisterRackVfxManager(bs::IRackVfxManager& manager) override { registered.push_back(&manager); }
    std::vector<bs::IRackVfxManager*> registered;
};

class NoAssets final : public kq::lib::configuration::IAssetSource {
public:
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string&) override { return nullptr; }
};
class NoConfigurations final : public kq::lib::configs::IConfigurationSource {
public:
    std::optional<kq::lib::serialization::Json> GetConfigurationData(std::string_view) const override { return std::nullopt; }
};

class NoTemplates final : public bs::INamedTemplateFactory {
public:
    engine::GameObject* Instantiate(const std::string&, engine::Vector3, engine::Quaternion, engine::Transform*) override {
        return nullptr;
    }
};

// What the installer's bindings need from the level scene's first installer (no escort mode: the
// board animations and the camera rig, which the escort managers need, are not bound at all).
TEST(EntityViewInstaller, MakesTheSixEffectManagersInOrderAtStartAndDeclaresTheViewSignals) {
    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    kq::lib::registry::ClassRegistry classes;
    bs::RegisterEntityViewConfigurations(classes);
    bs::RegisterVfxConfigurations(classes);
    di::Container level;
    level.Bus().DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
    NoAssets assets;
    kq::lib::configuration::ConfigsProvider configs(assets, level.Bus(), classes);
    NoTemplates templates;
    bs::BubbleShooterConfiguration configuration;
    kq::lib::rack::HexGridService grid(configuration);
    bs::PresentationSettings presentation(bs::PresentationTiming::Timed);
    Registry registry;
    level.Bind<bs::IRackVfxRegistry>().FromInstance(registry);
    level.Bind<kq::lib::configuration::ConfigsProvider>().FromInstance(configs);
    level.Bind<bs::INamedTemplateFactory>().FromInstance(templates);
    level.Bind<engine::SceneManager>().FromInstance(scenes);
    level.Bind<bs::BubbleShooterConfiguration>().FromInstance(configuration);
    level.Bind<kq::lib::rack::IGridManager>().FromInstance(grid);
    level.Bind<bs::PresentationSettings>().FromInstance(presentation);
    // What the first installer binds for the effect service.
    level.Bind<kq::lib::rack::HexGridService>().FromInstance(grid);
    bs::VfxManagerConfiguration effects;
    level.Bind<bs::VfxManagerConfiguration>().FromInstance(effects);
    bs::PresentationRandom random{5};
    level.Bind<bs::PresentationRandom>().FromInstance(random);
    NoConfigurations configurations;
    level.Bind<kq::lib::configs::IConfigurationSource>().FromInstance(configurations);
    // Declared by the first installer.
    level.Bus().DeclareSignal<kq::lib::bubbleshooter::signals::DestroyViewSignal>();
    level.Bus().DeclareSignal<kq::lib::bubbleshooter::signals::HighlightResolvedSignal>();
    level.Bus().DeclareSignal<kq::lib::bubbleshooter::signals::AimingCancelledSignal>();
    kq::installers::EntityViewInstaller().InstallBindings(level);
    EXPECT_TRUE(registry.registered.empty());  // nothing is made before the context starts
    level.Start();

    namespace st = kq::standins;
    std::vector<std::string> order;
    for (bs::IRackVfxManager* manager : registry.registered) {
        if (dynamic_cast<st::GrulkPowerBlastVfxManager*>(manager)) order.push_back("GrulkPowerBlast");
        if (dynamic_cast<st::MatchingVfxManager*>(manager)) order.push_back("Matching");
        if (dynamic_cast<st::PowerChargeVfxManager*>(manager)) order.push_back("PowerCharge");
        if (dynamic_cast<st::DamageVfxManager*>(manager)) order.push_back("Damage");
        if (dynamic_cast<st::DroppingVfxManager*>(manager)) order.push_back("Dropping");
        if (dynamic_cast<st::ColorRemoverVfxManager*>(manager)) order.push_back("ColorRemover");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"GrulkPowerBlast", "Matching", "PowerCharge", "Damage", "Dropping", "ColorRemover"}));
    // Only the six; the escort managers were not made (they could not be: what they need is unbound).
    EXPECT_EQ(registry.registered.size(), 6u);
    EXPECT_NE(level.TryResolve<bs::EntityViewManager>(), nullptr);

    int declared = 0;
    std::apply([&](auto... signal) { ((declared += level.Bus().IsDeclared<decltype(signal)>()), ...); }, bs::ViewSignals{});
    EXPECT_EQ(declared, 17);
    EXPECT_TRUE(log.Contains("GrulkPowerBlastVfxManager"));  // each stand-in says what it stands for
}

}  // namespace
