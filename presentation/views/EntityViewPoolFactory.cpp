/*
 * Finds the pool of views for an entity's kind, building it on the first request. The kind is the
 * runtime class of the entity's tag component, and that class is both the map key and the source
 * of the group name. The view configuration collection is fetched once, in the constructor, and
 * may be null; no pool can then be made.
 */
#include "presentation/views/EntityViewPoolFactory.hpp"

#include "foundation/fsm/ClassName.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

EntityViewPoolFactory::EntityViewPoolFactory(lib::configuration::ConfigsProvider& configs, INamedTemplateFactory& templates,
                                             engine::SceneManager& scenes)
    : entityViewConfig_(configs.Get<EntityViewConfigurationCollection>()), templates_(templates), scenes_(scenes) {
    if (!entityViewConfig_) engine::Log::Error("EntityViewPoolFactory: there is no EntityViewConfigurationCollection; no view is pooled");
}

EntityViewPoolFactory::~EntityViewPoolFactory() { Dispose(); }

std::string EntityViewPoolFactory::GroupName(std::type_index tagType) {
    return lib::fsm::ShortClassName(lib::fsm::QualifiedClassName(tagType)) + ENTITY_VIEW_POOL_PARENT_GAME_OBJECT_NAME;
}

EntityViewBehaviourPool* EntityViewPoolFactory::GetPool(const lib::rack::HexCellEntity& entity) {
    const auto tag = entity.GetTagComponent();
    if (!tag) {
        engine::Log::Error("EntityViewPoolFactory: the entity has no tag component, so it has no view pool");
        return nullptr;
    }
    const std::type_index type = lib::registry::TypeIdOfObject(*tag);
    auto it = pools_.find(type);
    // A failed creation is not stored, so the next request for that kind tries again.
    if (it == pools_.end()) {
        auto pool = CreatePool(entity);
        if (!pool) return nullptr;
        it = pools_.emplace(type, std::move(pool)).first;
    }
    return it->second.get();
}

// Expects an entity with a tag, which GetPool has checked; the tag is dereferenced here without a
// test.
std::unique_ptr<EntityViewBehaviourPool> EntityViewPoolFactory::CreatePool(const lib::rack::HexCellEntity& entity) {
    const EntityViewConfiguration* config = entityViewConfig_ ? entityViewConfig_->GetConfig(entity) : nullptr;
    if (config == nullptr) return nullptr;
    const std::type_index type = lib::registry::TypeIdOfObject(*entity.GetTagComponent());
    GenericViewFactory<EntityViewBehaviour> factory(config->Prefab(), GroupName(type), templates_, scenes_);
    auto pool = std::make_unique<EntityViewBehaviourPool>(config->MemoryPoolSettings(), std::move(factory));
    // Constructing the pool makes no views, so it is filled before anyone can ask it for one.
    pool->Prefill();
    return pool;
}

// Pointers handed out by GetPool dangle after this.
void EntityViewPoolFactory::Dispose() { pools_.clear(); }

}  // namespace kq::qb::bubbleshooter
