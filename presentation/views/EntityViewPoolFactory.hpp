#pragma once
// One view pool per entity kind (the class of the entity's tag component), made on the first
// request from the kind's view configuration: its template, its pool sizes, and the group object
// "<tag class>EntityViewPool" its views are made under. A kind without a configuration gets no
// pool (the configuration lookup logs it).
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "board/entities/HexCellEntity.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/headless/INamedTemplateFactory.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/SceneManager.hpp"
#include "presentation/views/EntityViewBehaviourPool.hpp"

namespace kq::qb::bubbleshooter {

class EntityViewPoolFactory final : public di::IDisposable {
public:
    static constexpr const char* ENTITY_VIEW_POOL_PARENT_GAME_OBJECT_NAME = "EntityViewPool";
    using Inject = di::Deps<lib::configuration::ConfigsProvider&, INamedTemplateFactory&, engine::SceneManager&>;
    using Interfaces = di::Interfaces<di::IDisposable>;

    EntityViewPoolFactory(lib::configuration::ConfigsProvider& configs, INamedTemplateFactory& templates,
                          engine::SceneManager& scenes);
    ~EntityViewPoolFactory() override;

    // The pool of the entity's tag class, made on first request; null when the entity has no tag
    // or its kind has no configuration (logged).
    EntityViewBehaviourPool* GetPool(const lib::rack::HexCellEntity& entity);
    // The group object name of a tag class: its short name followed by "EntityViewPool".
    static std::string GroupName(std::type_index tagType);

    std::size_t PoolCount() const { return pools_.size(); }
    // Disposes every pool made (its views go with it).
    void Dispose() override;

private:
    std::unique_ptr<EntityViewBehaviourPool> CreatePool(const lib::rack::HexCellEntity& entity);

    std::shared_ptr<EntityViewConfigurationCollection> entityViewConfig_;
    INamedTemplateFactory& templates_;
    engine::SceneManager& scenes_;
    std::unordered_map<std::type_index, std::unique_ptr<EntityViewBehaviourPool>> pools_;
};

}  // namespace kq::qb::bubbleshooter
