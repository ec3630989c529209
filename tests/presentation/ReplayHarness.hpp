#pragma once
// The board replay as the level binds it, for the replay tests and the replay benchmark: a closed
// class registry with the board rules and the replay classes, a container, the board's resolution
// manager, the configuration source serving one RackAnimationConfiguration, and (on Start) the
// animations manager with its group pool and the pool's maker.
#include <memory>
#include <string>

#include "board/grid/HexGridService.hpp"
#include "board/resolution/ResolutionSystemFactory.hpp"
#include "board/resolution/ResolutionSystemsManager.hpp"
#include "board/systems/RackSystemRegistration.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/signals/TriggerRackAnimationSignal.hpp"
#include "presentation/animation/RackAnimationGroupCustomFactory.hpp"
#include "presentation/animation/RackAnimationRegistration.hpp"
#include "presentation/animation/RackAnimationsManager.hpp"

namespace replaytest {

// Serves the test's RackAnimationConfiguration (none when it is null).
class Assets final : public kq::lib::configuration::IAssetSource {
public:
    std::shared_ptr<kq::lib::configuration::IConfiguration> configuration;
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string& name) override {
        return name == "RackAnimationConfiguration" ? configuration : nullptr;
    }
};

struct ReplayHarness {
    ReplayHarness() {
        kq::lib::rack::systems::RegisterRackSystems(classes);
        kq::qb::bubbleshooter::animation::RegisterRackAnimationClasses(classes);
        container.Bind<kq::lib::registry::ClassRegistry>().FromInstance(classes);
        container.Bind<kq::lib::rack::IGridManager>().FromInstance(grid);
        factory = std::make_unique<kq::lib::rack::systems::ResolutionSystemFactory>(container);
        resolution = kq::lib::rack::systems::ResolutionSystemsManager::Create(
            *factory, kq::lib::rack::systems::ResolutionSystemsManagerConfiguration{}, classes);
    }

    // The manager (which reads the configuration), then the pool's maker and the pool, as the level binds them.
    void StartReplay(std::size_t poolSize) {
        namespace anim = kq::qb::bubbleshooter::animation;
        manager = std::make_unique<anim::RackAnimationsManager>(container, bus, configs, *resolution);
        auto items = std::make_shared<anim::RackAnimationGroupCustomFactory>(container, *manager);
        pool = std::make_unique<anim::RackAnimationGroup::Pool>([items] { return items->Create(); }, poolSize);
        groupFactory = std::make_unique<anim::RackAnimationGroup::Factory>(*pool);
        container.Bind<anim::RackAnimationGroup::Factory>().FromInstance(*groupFactory);
    }
    void Trigger() { bus.Fire(kq::lib::bubbleshooter::signals::TriggerRackAnimationSignal{}); }

    kq::lib::registry::ClassRegistry classes;
    di::Container container;
    di::SignalBus& bus = container.Bus();
    bool declared = [this] {
        bus.DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
        bus.DeclareSignal<kq::lib::bubbleshooter::signals::TriggerRackAnimationSignal>();
        return true;
    }();
    Assets assets;
    kq::lib::configuration::ConfigsProvider configs{assets, bus, classes};
    kq::qb::bubbleshooter::BubbleShooterConfiguration boardConfiguration;
    kq::lib::rack::HexGridService grid{boardConfiguration};
    std::unique_ptr<kq::lib::rack::systems::ResolutionSystemFactory> factory;
    std::unique_ptr<kq::lib::rack::systems::ResolutionSystemsManager> resolution;
    std::unique_ptr<kq::qb::bubbleshooter::animation::RackAnimationGroup::Pool> pool;
    std::unique_ptr<kq::qb::bubbleshooter::animation::RackAnimationGroup::Factory> groupFactory;
    std::unique_ptr<kq::qb::bubbleshooter::animation::RackAnimationsManager> manager;
};

}  // namespace replaytest
