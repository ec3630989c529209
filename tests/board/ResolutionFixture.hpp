#pragma once
// Boards drawn as pictures, spy rules driven by a script, and a listener that records every report
// of a resolution manager as "Class cells" in delivery order.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "BoardFixture.hpp"
#include "board/components/Extensions.hpp"
#include "board/components/IgnoreColorComponent.hpp"
#include "board/components/MultiMatchComponent.hpp"
#include "board/components/PopNeighbourColorBubblesComponent.hpp"
#include "board/components/RackResolutionComponent.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IActiveResolution.hpp"
#include "board/resolution/IDropInvoker.hpp"
#include "board/resolution/IPassiveResolution.hpp"
#include "board/resolution/ICleanupPassiveResolution.hpp"
#include "board/resolution/ISystemsResolvedListener.hpp"
#include "board/resolution/ITriggerInvoker.hpp"
#include "board/resolution/ResolutionSystemRegistration.hpp"
#include "board/resolution/ResolutionSystemsManager.hpp"
#include "board/systems/RackSystemRegistration.hpp"
#include "platform/di/Container.hpp"

namespace boardtest {

namespace systems = kq::lib::rack::systems;
namespace registry = kq::lib::registry;
using kq::lib::rack::BubbleColor;
using kq::lib::rack::components::RackResolutionComponent;
using systems::ResolvedEntities;

// A grid that counts drop checks: each check reads the grid's width once, and no other rule these
// tests configure reads it.
class CountingGrid : public HexGridService {
public:
    using HexGridService::HexGridService;
    int Columns() const override {
        ++widthReads;
        return HexGridService::Columns();
    }
    mutable int widthReads = 0;
};

// Tokens separated by spaces, one string per row (odd rows one cell shorter):
// "." empty, "1".."6" a bubble of that colour, "R" Rainbow, "N" an entity without colour,
// "I" a Color1 bubble carrying IgnoreColorComponent, "X" a Color1 bubble already resolved,
// "M" a multi-matcher (no colour), "P" a Color3 bubble that pops its neighbours.
// The grid has `extraRows` empty rows below the picture.
struct PictureTokens {
    static HexCellEntityPtr Make(const std::string& token) {
        if (token == ".") return nullptr;
        if (token == "R") return Bubble(BubbleColor::Rainbow);
        if (token == "N") return std::make_shared<HexCellEntity>();
        if (token == "M") {
            auto matcher = std::make_shared<HexCellEntity>();
            matcher->AddComponent<kq::lib::rack::components::MultiMatchComponent>();
            return matcher;
        }
        if (token == "P") {
            auto popper = Bubble(BubbleColor::Color3);
            popper->AddComponent<kq::lib::rack::components::PopNeighbourColorBubblesComponent>();
            return popper;
        }
        auto entity = Bubble(token == "I" || token == "X" ? BubbleColor::Color1
                                                           : static_cast<BubbleColor>(std::stoi(token)));
        if (token == "I") entity->AddComponent<kq::lib::rack::components::IgnoreColorComponent>();
        if (token == "X") entity->AddComponent<RackResolutionComponent>();
        return entity;
    }
    static std::string Token(const HexCellEntityPtr& entity) {
        if (!entity) return ".";
        if (entity->HasComponent<RackResolutionComponent>()) return "X";
        if (entity->HasComponent<kq::lib::rack::components::IgnoreColorComponent>()) return "I";
        const auto color = kq::lib::rack::components::extensions::GetColor(entity);
        if (color == BubbleColor::Rainbow) return "R";
        if (color == BubbleColor::None) return "N";
        return std::to_string(static_cast<int>(color));
    }
};

class PictureBoard : public TokenBoard<CountingGrid, PictureTokens> {
public:
    explicit PictureBoard(const std::vector<std::string>& rows, int extraRows = 2, int rowsOnScreen = 10)
        : TokenBoard(rows, extraRows, rowsOnScreen) {}
};

inline std::string CellList(const ResolvedEntities& entities) {
    std::string text;
    for (const auto& entity : entities) {
        const auto cell = entity->OffsetPosition();
        text += " " + std::to_string(cell.x) + "," + std::to_string(cell.y);
    }
    return text;
}

// The class's name without its namespace.
inline std::string ShortName(const registry::ClassRegistry& classes, registry::TypeId type) {
    const std::string* name = classes.NameOf(type);
    if (name == nullptr) return type.name();
    return name->substr(name->rfind('.') + 1);
}

// Runs one rule on the entity at `cell` of the board and gives its reports.
template <class System>
std::vector<std::string> RunRule(PictureBoard& board, Vector2Int cell, HexCellEntityPtr source = nullptr,
                                 int times = 1) {
    registry::ClassRegistry classes;
    systems::RegisterRackSystems(classes);
    // Rules without constructor arguments (damage) are made without the grid.
    auto system = [&] {
        if constexpr (std::is_constructible_v<System, CountingGrid&>) {
            return System(board.grid);
        } else {
            return System();
        }
    }();
    std::vector<std::string> reports;
    struct Recorder {
        const registry::ClassRegistry& classes;
        std::vector<std::string>& reports;
        void On(registry::TypeId, const ResolvedEntities& entities) { reports.push_back(CellList(entities)); }
    } recorder{classes, reports};
    system.SystemResolved().Subscribe(&recorder, &Recorder::On);
    const HexCellEntityPtr entity = board.At(cell.x, cell.y);
    for (int i = 0; i < times; ++i) system.Trigger(entity, source);
    return reports;
}

// Records every report it receives as "Class x,y x,y ...".
class RecordingListener {
public:
    explicit RecordingListener(const registry::ClassRegistry& classes) : classes_(classes) {}
    void OnReport(registry::TypeId system, const ResolvedEntities& entities) {
        reports.push_back(ShortName(classes_, system) + CellList(entities));
    }
    std::vector<std::string> reports;

private:
    const registry::ClassRegistry& classes_;
};

class SpyRule;

// What the spy rules do, set by each test. Each action receives the rule, so it can report.
struct SpyScript {
    using Active = std::function<void(SpyRule& rule, const HexCellEntityPtr& triggered, const HexCellEntityPtr& source)>;
    using Passive = std::function<void(SpyRule& rule)>;
    using Listener = std::function<void(SpyRule& rule, registry::TypeId system, const ResolvedEntities& entities)>;
    std::unordered_map<registry::TypeId, Active> active;
    std::unordered_map<registry::TypeId, Passive> passive;
    Listener listener;
    std::vector<std::string> calls;  // "Class" per Trigger, in call order
    int created = 0;
};

class SpyRule : public systems::BaseResolutionSystem {
public:
    explicit SpyRule(SpyScript& script) : script(script) { ++script.created; }
    // Marks the entities resolved and reports them.
    void Resolve(const ResolvedEntities& entities) {
        for (const auto& entity : entities) entity->AddComponent<RackResolutionComponent>();
        ReportResolution(entities);
    }
    void Report(const ResolvedEntities& entities) { ReportResolution(entities); }
    SpyScript& script;
    systems::TriggerEntityAction triggerEntity;

protected:
    template <class Self>
    void RunActive(const HexCellEntityPtr& triggered, const HexCellEntityPtr& source) {
        script.calls.push_back(typeid(Self).name());
        const auto it = script.active.find(registry::TypeIdOf<Self>());
        if (it != script.active.end()) it->second(*this, triggered, source);
    }
    template <class Self>
    void RunPassive() {
        script.calls.push_back(typeid(Self).name());
        const auto it = script.passive.find(registry::TypeIdOf<Self>());
        if (it != script.passive.end()) it->second(*this);
    }
};

// An active rule that may cut bubbles off (like a match).
class SpyMatchRule : public SpyRule, public systems::IActiveResolution, public systems::IDropInvoker {
public:
    using Inject = di::Deps<SpyScript&>;
    using SpyRule::SpyRule;
    void Trigger(const HexCellEntityPtr& t, const HexCellEntityPtr& s) override { RunActive<SpyMatchRule>(t, s); }
};
// An active rule that never cuts bubbles off.
class SpyTouchRule : public SpyRule, public systems::IActiveResolution {
public:
    using Inject = di::Deps<SpyScript&>;
    using SpyRule::SpyRule;
    void Trigger(const HexCellEntityPtr& t, const HexCellEntityPtr& s) override { RunActive<SpyTouchRule>(t, s); }
};
class SpyPassiveRule : public SpyRule, public systems::IPassiveResolution {
public:
    using Inject = di::Deps<SpyScript&>;
    using SpyRule::SpyRule;
    void Trigger() override { RunPassive<SpyPassiveRule>(); }
};
class SpyCleanupRule : public SpyRule, public systems::ICleanupPassiveResolution {
public:
    using Inject = di::Deps<SpyScript&>;
    using SpyRule::SpyRule;
    void Trigger() override { RunPassive<SpyCleanupRule>(); }
};
// An active rule that hears every report and may trigger entities (like a chain trigger).
class SpyListenerRule : public SpyRule,
                        public systems::IActiveResolution,
                        public systems::ISystemsResolvedListener,
                        public systems::ITriggerInvoker {
public:
    using Inject = di::Deps<SpyScript&>;
    using SpyRule::SpyRule;
    void Trigger(const HexCellEntityPtr& t, const HexCellEntityPtr& s) override { RunActive<SpyListenerRule>(t, s); }
    void SystemResolvedHandler(registry::TypeId system, const ResolvedEntities& entities) override {
        heard.push_back(system);
        if (script.listener) script.listener(*this, system, entities);
    }
    void SetTriggerEntity(systems::TriggerEntityAction action) override { triggerEntity = std::move(action); }
    std::vector<registry::TypeId> heard;
};

inline void RegisterSpyRules(registry::ClassRegistry& classes) {
    const std::string ns = "KQ.Lib.Rack.Systems.Tests.";
    systems::RegisterResolutionSystem<SpyMatchRule>(classes, ns + "SpyMatchRule");
    systems::RegisterResolutionSystem<SpyTouchRule>(classes, ns + "SpyTouchRule");
    systems::RegisterResolutionSystem<SpyPassiveRule>(classes, ns + "SpyPassiveRule");
    systems::RegisterResolutionSystem<SpyCleanupRule>(classes, ns + "SpyCleanupRule");
    systems::RegisterResolutionSystem<SpyListenerRule>(classes, ns + "SpyListenerRule");
}

// A board, the rule registry, a container serving the grid and the spy script, and a manager built
// from short class names ("SpyMatchRule", "EntityCleanupSystem").
class ResolutionRig {
public:
    explicit ResolutionRig(const std::vector<std::string>& picture, int extraRows = 2)
        : board(picture, extraRows), recorder(classes) {
        systems::RegisterRackSystems(classes);
        RegisterSpyRules(classes);
        container.Bind<registry::ClassRegistry>().FromInstance(classes);
        container.Bind<kq::lib::rack::IGridManager>().FromInstance(board.grid);
        container.Bind<SpyScript>().FromInstance(script);
        factory = std::make_unique<systems::ResolutionSystemFactory>(container);
    }

    static std::string FullName(const std::string& shortName) {
        return shortName.rfind("Spy", 0) == 0 ? "KQ.Lib.Rack.Systems.Tests." + shortName
                                               : "KQ.Lib.Rack.Systems." + shortName;
    }
    static std::vector<std::string> FullNames(const std::vector<std::string>& shortNames) {
        std::vector<std::string> names;
        for (const auto& name : shortNames) names.push_back(FullName(name));
        return names;
    }

    systems::ResolutionSystemsManager& Build(const std::vector<std::string>& active,
                                             const std::vector<std::string>& passive = {},
                                             const std::vector<std::string>& cleanup = {"EntityCleanupSystem"}) {
        systems::ResolutionSystemsManagerConfiguration configuration;
        configuration.activeSystemsSerialized = FullNames(active);
        configuration.passiveSystemsSerialized = FullNames(passive);
        configuration.cleanupPassiveSystemsSerialized = FullNames(cleanup);
        std::string error;
        manager = systems::ResolutionSystemsManager::Create(*factory, configuration, classes, &error);
        if (!manager) throw std::logic_error(error);
        manager->SystemResolved().Subscribe(&recorder, &RecordingListener::OnReport);
        return *manager;
    }

    int DropChecks() const { return board.grid.widthReads; }

    PictureBoard board;
    registry::ClassRegistry classes;
    SpyScript script;
    di::Container container;
    std::unique_ptr<systems::ResolutionSystemFactory> factory;
    RecordingListener recorder;
    std::unique_ptr<systems::ResolutionSystemsManager> manager;
};

}  // namespace boardtest
