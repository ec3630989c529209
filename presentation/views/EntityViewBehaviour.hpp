#pragma once
// The base of every entity view: a pooled scene component that shows one board entity and changes
// only through view signals. Each signal class the kind answers has one reaction; a reaction asks
// the view's state machine for a state class (TransitionTo), and the states do the visual work.
//
// Ownership: tweens, delayed calls and routines that the view or its states start are linked to
// the view's lifetime (Link()), which is renewed at every Init and ended at every reset and when
// the object is destroyed, so no such work writes into a view that shows another entity or is gone.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "board/entities/HexCellEntity.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/signals/IEntityViewBehaviourSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/MemberInjection.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"
#include "presentation/views/EntityViewConfiguration.hpp"
#include "presentation/views/EntityViewState.hpp"

namespace render {
class MeshRenderer;
}

namespace kq::qb::bubbleshooter {

class EntityViewBehaviour : public engine::Component {
public:
    using IEntityViewBehaviourSignal = lib::bubbleshooter::signals::IEntityViewBehaviourSignal;
    using Reaction = std::function<void(const IEntityViewBehaviourSignal&)>;
    using InjectMembers = di::Deps<di::Container&, lib::configuration::ConfigsProvider&>;

    EntityViewBehaviour();
    ~EntityViewBehaviour() override;

    // Injection: called once when the pool's factory makes the view object.
    void Construct(di::Container& container, lib::configuration::ConfigsProvider& configsProvider);

    const lib::rack::HexCellEntityPtr& Entity() const { return entity_; }
    const EntityViewConfiguration* Config() const { return config_; }
    // Made on first use and kept for the object's life.
    render::MaterialPropertyBlock& PropBlock();
    render::MeshRenderer* MeshRenderer() const { return meshRenderer_; }
    EntityViewStatemachine* StateMachine() const { return stateMachine_.get(); }

    // The lifetime of the current binding: work linked to it ends, without completing, when the
    // view is reset or destroyed.
    engine::LifetimeToken Link() const { return binding_->Token(); }

    // Binds the view to an entity: configuration, renderer, collider, state machine (entered at
    // once), reactions. False (logged) when the entity's kind has no view configuration; the view
    // stays unbound then.
    virtual bool Init(const lib::rack::HexCellEntityPtr& entity);
    // Back to the blank pooled form; see the steps in the source.
    virtual void ResetView();

    // Runs the reaction registered for the signal's exact class; nothing when there is none.
    void EntityViewSignalReceived(const IEntityViewBehaviourSignal& signal);
    template <lib::bubbleshooter::signals::EntityViewBehaviourSignal S>
    void EntityViewSignalReceived(const S& signal) {
        EntityViewSignalReceived(lib::bubbleshooter::signals::EntityViewSignal<S>(signal));
    }

    // Requests the state of class TState, handing it the payload (the transition rule).
    template <class TState>
    void TransitionTo(std::any payload = {}) {
        TransitionTo(std::type_index(typeid(TState)), std::is_base_of_v<ITransitionFromAnyState, TState>,
                     std::move(payload));
    }
    // Adds a Push transition from the current state to the machine's state of that class; its
    // index in the current state's transitions, or -1 (logged) when the machine has no such state.
    int CreateTransitionToState(std::type_index type);

    // Writes the property block to the mesh renderer when there is one.
    void ApplyPropBlock();
    // Enables the 2D collider when there is one; a circle gets the configured bubble radius.
    void SetupCollider();
    void ColliderEnable(bool enabled);

    // Called once at the next reset, then forgotten; never called when the object is destroyed.
    void AddOnReset(std::function<void()> subscriber) { onReset_.push_back(std::move(subscriber)); }

protected:
    // Kind contract: a new machine for this view (NewStatemachine) with the kind's states (AddState;
    // the first added is the initial state) and fixed transitions.
    virtual EntityViewStatemachine& SetupStatemachine(di::Container& container) = 0;
    // Kind contract: one AddSignalReaction per view signal class the kind answers.
    virtual void SetupSignalReceivers() = 0;

    // A new machine of this view, stored as its state machine.
    EntityViewStatemachine& NewStatemachine();
    // Creates TState with its constructor dependencies from the container followed by `extra`,
    // adds it to the view's machine and returns it.
    template <class TState, class... Extra>
    TState& AddState(Extra&&... extra) {
        std::shared_ptr<TState> state = MakeState<TState>(std::forward<Extra>(extra)...);
        TState& added = *state;
        NewStatemachineIfNone().AddState(std::move(state));
        return added;
    }

    // One reaction per exact signal class; a second one is refused (std::logic_error).
    template <lib::bubbleshooter::signals::EntityViewBehaviourSignal S>
    void AddSignalReaction(std::function<void(const S&)> reaction) {
        AddReaction(std::type_index(typeid(S)), [reaction = std::move(reaction)](const IEntityViewBehaviourSignal& s) {
            reaction(static_cast<const lib::bubbleshooter::signals::EntityViewSignal<S>&>(s).Signal());
        });
    }

    // Each of the signal classes asks for TState, without payload.
    template <class TState, lib::bubbleshooter::signals::EntityViewBehaviourSignal... S>
    void AddTransitionReactions() {
        (AddSignalReaction<S>([this](const S&) { TransitionTo<TState>(); }), ...);
    }

    void OnDestroy() override;
    // True while the object is being destroyed: its configuration and renderer may be gone.
    bool Destroying() const { return destroying_; }

    di::Container* container_ = nullptr;
    lib::configuration::ConfigsProvider* configsProvider_ = nullptr;

private:
    template <class TState, class... Extra>
    std::shared_ptr<TState> MakeState(Extra&&... extra) {
        if constexpr (requires { typename TState::Inject; }) {
            return MakeStateWith<TState>(typename TState::Inject{}, std::forward<Extra>(extra)...);
        } else {
            return std::make_shared<TState>(std::forward<Extra>(extra)...);
        }
    }
    template <class TState, class... D, class... Extra>
    std::shared_ptr<TState> MakeStateWith(di::Deps<D...>, Extra&&... extra) {
        std::tuple<D...> dependencies{di::detail::ResolveMember<D>(*container_)...};
        return std::apply(
            [&](auto&&... d) { return std::make_shared<TState>(std::forward<decltype(d)>(d)..., std::forward<Extra>(extra)...); },
            std::move(dependencies));
    }

    void AddReaction(std::type_index type, Reaction reaction);
    void TransitionTo(std::type_index target, bool targetFromAny, std::any payload);
    void Perform(const lib::fsm::Transition& transition, std::any payload);
    std::string ClassName() const;
    void DropRetiredMachines();
    EntityViewStatemachine& NewStatemachineIfNone() { return stateMachine_ ? *stateMachine_ : NewStatemachine(); }

    lib::rack::HexCellEntityPtr entity_;
    const EntityViewConfiguration* config_ = nullptr;
    render::MeshRenderer* meshRenderer_ = nullptr;
    std::unique_ptr<render::MaterialPropertyBlock> propBlock_;
    std::unique_ptr<EntityViewStatemachine> stateMachine_;
    std::unordered_map<std::type_index, Reaction> entityViewSignalReactions_;
    std::vector<std::function<void()>> onReset_;
    std::unique_ptr<engine::Lifetime> binding_;
    // Machines dropped by a reset while one of their moves was still running; freed once none is.
    std::vector<std::unique_ptr<EntityViewStatemachine>> retired_;
    int movesRunning_ = 0;
    bool destroying_ = false;
};

}  // namespace kq::qb::bubbleshooter
