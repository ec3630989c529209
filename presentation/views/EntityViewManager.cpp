/*
 * Keeps the map from entities to their pooled views and passes signals on to the right view.
 * CreateView tries an entity view first and falls back to a placeholder node, remembering kinds
 * that failed so they are not tried again. Removal clears both places, because an entity may be in
 * either. Bus subscriptions are made in the constructor and end in Dispose, which the destructor
 * also calls.
 */
#include "presentation/views/EntityViewManager.hpp"

#include "foundation/fsm/ClassName.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "presentation/views/ViewSignals.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;

std::string EntityViewName(const lib::rack::HexCellEntity& entity) {
    const engine::Vector2Int offset = entity.OffsetPosition();
    return lib::Format("Entity_({0}, {1})", offset.x, offset.y);
}

EntityViewManager::EntityViewManager(di::SignalBus& signalBus, EntityViewPoolFactory& entityViewPoolFactory,
                                     IEntityViewEffects& vfxService, engine::SceneManager& scenes,
                                     const BubbleShooterConfiguration* configuration)
    : signalBus_(signalBus), entityViewPoolFactory_(entityViewPoolFactory), vfxService_(vfxService),
      placeholders_(scenes, configuration != nullptr ? configuration->HexCellSize().x : 0.0f) {
    signalBus_.Subscribe<signals::DestroyViewSignal>(this, &EntityViewManager::OnDestroyView);
    SubscribeRouted();
}

EntityViewManager::~EntityViewManager() { Dispose(); }

void EntityViewManager::Dispose() {
    // Lets an explicit Dispose be followed by the one from the destructor.
    if (disposed_) return;
    disposed_ = true;
    if (signalBus_.IsEnded()) return;
    UnsubscribeRouted();
    signalBus_.TryUnsubscribe<signals::DestroyViewSignal>(this, &EntityViewManager::OnDestroyView);
}

void EntityViewManager::SubscribeRouted() {
    if (routing_) return;
    routing_ = true;
    ForEachRoutedViewSignal([this]<class S>() {
        // Wraps the plain signal so that one handler serves all routed classes and the view can
        // still look up the reaction by type. The subscription is a lambda, so it is later removed
        // by its owner, this.
        signalBus_.Subscribe<S>(this, [this](const S& signal) { EntityViewSignalsHandler(signals::EntityViewSignal<S>(signal)); });
    });
}

void EntityViewManager::UnsubscribeRouted() {
    if (!routing_) return;
    routing_ = false;
    ForEachRoutedViewSignal([this]<class S>() { signalBus_.TryUnsubscribe<S>(this); });
}

void EntityViewManager::Disable() {
    // Only the constructor subscribes the routed signals, so routing does not resume after this.
    if (!signalBus_.IsEnded()) UnsubscribeRouted();
}

void EntityViewManager::EntityViewSignalsHandler(const signals::IEntityViewBehaviourSignal& signal) {
    if (!signal.Entity()) return;
    const auto it = views_.find(signal.Entity());
    if (it == views_.end()) return;
    // The iterator must not be used after this call, since a reaction may lead to the view's
    // removal from the map.
    it->second.view->EntityViewSignalReceived(signal);
}

EntityViewBehaviour* EntityViewManager::CreateEntityView(const lib::rack::HexCellEntityPtr& entity) {
    if (!entity) return nullptr;
    const auto tag = entity->GetTagComponent();
    // A kind that failed before is turned away here, without another spawn attempt or its log
    // messages.
    if (!tag || kindsWithoutView_.count(lib::registry::TypeIdOfObject(*tag)) != 0) return nullptr;
    // 1.
    EntityViewBehaviourPool* pool = entityViewPoolFactory_.GetPool(*entity);
    EntityViewBehaviour* view = pool != nullptr ? pool->Spawn() : nullptr;
    if (view == nullptr) {
        // The mark is never cleared, so a single failed spawn keeps the kind on placeholders for
        // this manager's life.
        kindsWithoutView_.insert(lib::registry::TypeIdOfObject(*tag));
        return nullptr;
    }
    // 2.
    view->GetGameObject().SetName(EntityViewName(*entity));
    // 3.
    if (!view->Init(entity)) {
        // The spawned view was not registered yet, so it has to go straight back to its pool.
        pool->Despawn(*view);
        kindsWithoutView_.insert(lib::registry::TypeIdOfObject(*tag));
        return nullptr;
    }
    // 4. and 5.
    RemoveView(entity);
    // Stored only after RemoveView; in the other order that call would find the new view and
    // despawn it.
    views_[entity] = Entry{view, pool};
    return view;
}

engine::Transform& EntityViewManager::CreateView(const lib::rack::HexCellEntityPtr& entity) {
    const auto tag = entity ? entity->GetTagComponent() : nullptr;
    // Read before CreateEntityView, which may add the kind to the set. On the first failure known
    // is true and the error is logged; on the second it is false and nothing is logged. An entity
    // without a tag is logged each time.
    const bool known = tag && kindsWithoutView_.count(lib::registry::TypeIdOfObject(*tag)) == 0;
    if (EntityViewBehaviour* view = CreateEntityView(entity)) return view->GetTransform();
    if (known || !tag) {
        // First time this kind fails (or an entity without a tag): one error names it.
        engine::Log::Error(lib::Format("EntityViewManager: {0} has no entity view; a bare node stands for it",
                                       tag ? lib::fsm::ShortClassName(lib::fsm::QualifiedClassName(lib::registry::TypeIdOfObject(*tag)))
                                           : std::string("an entity without a tag")));
    }
    // An older entity view left in the map would hide the new node, because GetView looks there
    // first.
    RemoveView(entity);
    engine::Transform& node = placeholders_.CreateView(entity);
    node.GetGameObject().SetName(EntityViewName(*entity));
    return node;
}

EntityViewBehaviour* EntityViewManager::GetEntityView(const lib::rack::HexCellEntityPtr& entity) const {
    const auto it = views_.find(entity);
    return it == views_.end() ? nullptr : it->second.view;
}

engine::Transform* EntityViewManager::GetView(const lib::rack::HexCellEntityPtr& entity) const {
    if (EntityViewBehaviour* view = GetEntityView(entity)) return &view->GetTransform();
    return placeholders_.GetView(entity);
}

void EntityViewManager::RemoveView(const lib::rack::HexCellEntityPtr& entity) {
    if (!entity) return;
    placeholders_.RemoveView(entity);
    const auto it = views_.find(entity);
    if (it == views_.end()) return;
    // A copy, because erasing the map element would invalidate a reference to it.
    const Entry entry = it->second;
    // Forgotten first: the reset inside the pool's return may fire signals for this entity.
    views_.erase(it);
    // 2.
    vfxService_.SpawnScoreForEntity(entry.view->GetTransform().Position(), entity);
    // 3.
    if (entry.pool->IsActive(*entry.view)) entry.pool->Despawn(*entry.view);
}

void EntityViewManager::OnDestroyView(const signals::DestroyViewSignal& signal) { RemoveView(signal.Entity); }

}  // namespace kq::qb::bubbleshooter
