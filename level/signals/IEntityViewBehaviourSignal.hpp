#pragma once
// A view signal addressed to one entity's view: the entity view manager hands it to that view, which
// runs its reaction for the signal's exact class. A signal class takes part by declaring
// `static constexpr bool RoutedToEntityView = true;` beside its `Entity` field (the signals stay
// plain records); EntityViewSignal<S> shows such a signal through the interface.
#include <concepts>
#include <typeindex>
#include <typeinfo>

#include "board/entities/HexCellEntity.hpp"

namespace kq::lib::bubbleshooter::signals {

class IEntityViewBehaviourSignal {
public:
    virtual ~IEntityViewBehaviourSignal() = default;
    // The entity whose view the signal is for.
    virtual const rack::HexCellEntityPtr& Entity() const = 0;
    // The signal's exact class, which picks the view's reaction.
    virtual std::type_index SignalType() const = 0;
};

template <class S>
concept EntityViewBehaviourSignal = S::RoutedToEntityView && requires(const S& s) {
    { s.Entity } -> std::convertible_to<const rack::HexCellEntityPtr&>;
};

// A routed signal seen through the interface; refers to the signal, which must outlive it.
template <EntityViewBehaviourSignal S>
class EntityViewSignal final : public IEntityViewBehaviourSignal {
public:
    explicit EntityViewSignal(const S& signal) : signal_(signal) {}
    const rack::HexCellEntityPtr& Entity() const override { return signal_.Entity; }
    std::type_index SignalType() const override { return std::type_index(typeid(S)); }
    const S& Signal() const { return signal_; }

private:
    const S& signal_;
};

}  // namespace kq::lib::bubbleshooter::signals
