#pragma once
// The link between board entities and their views in a level: makes an entity's view from its
// kind's pool, keeps the entity-to-view map, routes every view signal (ViewSignals.hpp) to the view
// of the signal's entity and returns views to their pools on DestroyViewSignal. A kind without a
// view configuration gets the bare view of the headless presentation as its placeholder (one error
// logged per kind), so callers that expect a view go on.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "level/services/BareEntityViewManager.hpp"
#include "level/services/IEntityViewManager.hpp"
#include "level/signals/DestroyViewSignal.hpp"
#include "level/signals/IEntityViewBehaviourSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/SceneManager.hpp"
#include "presentation/views/EntityViewPoolFactory.hpp"
#include "presentation/views/IEntityViewEffects.hpp"

namespace kq::qb::bubbleshooter {

class EntityViewManager final : public IEntityViewManager, public di::IDisposable {
public:
    using Inject = di::Deps<di::SignalBus&, EntityViewPoolFactory&, IEntityViewEffects&, engine::SceneManager&,
                            const BubbleShooterConfiguration*>;
    using Interfaces = di::Interfaces<IEntityViewManager, di::IDisposable>;

    // Subscribes OnDestroyView and the routing handler to every routed view signal.
    // configuration (may be null) sizes the placeholders' plain bubble picture.
    EntityViewManager(di::SignalBus& signalBus, EntityViewPoolFactory& entityViewPoolFactory, IEntityViewEffects& vfxService,
                      engine::SceneManager& scenes, const BubbleShooterConfiguration* configuration);
    ~EntityViewManager() override;
    EntityViewManager(const EntityViewManager&) = delete;
    EntityViewManager& operator=(const EntityViewManager&) = delete;

    // Spawns, names ("Entity_(x, y)"), binds and registers a new view; an older view of the
    // entity is released after the new one is bound.
    EntityViewBehaviour* CreateEntityView(const lib::rack::HexCellEntityPtr& entity);
    // The entity's registered view, or null (placeholders are not entity views).
    EntityViewBehaviour* GetEntityView(const lib::rack::HexCellEntityPtr& entity) const;

    engine::Transform& CreateView(const lib::rack::HexCellEntityPtr& entity) override;
    engine::Transform* GetView(const lib::rack::HexCellEntityPtr& entity) const override;
    // Shows the entity's score where its view was, returns the view to its pool and forgets it.
    void RemoveView(const lib::rack::HexCellEntityPtr& entity) override;

    // Routes a view signal to the view of its entity; nothing for a null entity or one without a view.
    void EntityViewSignalsHandler(const lib::bubbleshooter::signals::IEntityViewBehaviourSignal& signal);
    void OnDestroyView(const lib::bubbleshooter::signals::DestroyViewSignal& signal);
    // Stops routing (the DestroyViewSignal subscription stays).
    void Disable();

    std::size_t ViewCount() const { return views_.size() + placeholders_.ViewCount(); }

    void Dispose() override;

private:
    struct Entry {
        EntityViewBehaviour* view = nullptr;
        EntityViewBehaviourPool* pool = nullptr;
    };
    void SubscribeRouted();
    void UnsubscribeRouted();

    di::SignalBus& signalBus_;
    EntityViewPoolFactory& entityViewPoolFactory_;
    IEntityViewEffects& vfxService_;
    std::unordered_map<lib::rack::HexCellEntityPtr, Entry> views_;
    // The bare views of kinds without an entity view: the plain bubble picture in its colour.
    BareEntityViewManager placeholders_;
    std::unordered_set<std::type_index> kindsWithoutView_;
    bool routing_ = false;
    bool disposed_ = false;
};

// "Entity_(x, y)": the view object's name for an entity at offset (x, y) (no position: (0, 0)).
std::string EntityViewName(const lib::rack::HexCellEntity& entity);

}  // namespace kq::qb::bubbleshooter
