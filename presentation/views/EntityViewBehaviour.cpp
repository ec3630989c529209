/*
 * Shows one entity at a time on a reusable scene object and changes its look through a state
 * machine. Init finds the configuration, prepares renderer and collider, starts the machine and
 * then lets the kind register its reactions. An incoming signal is matched by type to a reaction,
 * which asks TransitionTo for a state; a defined or newly created transition then goes to Perform.
 * ResetView undoes the binding and may be called from inside a running move, so dropped machines
 * wait in retired_ while movesRunning_ counts the moves. Construct has to run before Init, which
 * dereferences container_.
 */
#include "presentation/views/EntityViewBehaviour.hpp"

#include <stdexcept>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "foundation/fsm/ClassName.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/physics2d/Collider2D.hpp"
#include "presentation/trace/ViewTrace.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace kq::qb::bubbleshooter {

namespace {
std::string ShortName(std::type_index type) { return lib::fsm::ShortClassName(lib::fsm::QualifiedClassName(type)); }
}  // namespace

// The lifetime exists from the start so that Link() and the End() in ResetView work on a view that
// was never bound.
EntityViewBehaviour::EntityViewBehaviour() : binding_(std::make_unique<engine::Lifetime>()) {}

EntityViewBehaviour::~EntityViewBehaviour() = default;

void EntityViewBehaviour::Construct(di::Container& container, lib::configuration::ConfigsProvider& configsProvider) {
    container_ = &container;
    configsProvider_ = &configsProvider;
    entityViewSignalReactions_.clear();
}

render::MaterialPropertyBlock& EntityViewBehaviour::PropBlock() {
    if (!propBlock_) propBlock_ = std::make_unique<render::MaterialPropertyBlock>();
    return *propBlock_;
}

// Reset the view between two calls: reactions left from the first binding would make AddReaction
// throw when the kind registers them again.
bool EntityViewBehaviour::Init(const lib::rack::HexCellEntityPtr& entity) {
    DropRetiredMachines();
    binding_ = std::make_unique<engine::Lifetime>();
    // 1.
    entity_ = entity;
    // 2. A kind without a configuration cannot be shown: the view stays unbound.
    config_ = nullptr;
    if (entity && configsProvider_ != nullptr) {
        if (auto collection = configsProvider_->Get<EntityViewConfigurationCollection>()) {
            config_ = collection->GetConfig(*entity);
        }
    }
    // A null entity, a view without Construct, a missing collection and a kind without an entry
    // all end here, before any machine is made.
    if (config_ == nullptr) {
        engine::Log::Error(ClassName() + ": the entity has no view configuration; the view is not bound");
        entity_.reset();
        return false;
    }
    // 3.
    meshRenderer_ = GetGameObject().GetComponent<render::MeshRenderer>();
    // 4.
    SetupCollider();
    // 5. The initial state is entered now, before any reaction exists.
    EntityViewStatemachine& machine = SetupStatemachine(*container_);
    // Counts the initial entry as a move. If that entry resets the view, ResetView sees 1 and only
    // parks the machine, so Start does not return into a freed object.
    ++movesRunning_;
    machine.Start();
    --movesRunning_;
    // 6. Unless the initial state already released the view.
    if (stateMachine_.get() == &machine) SetupSignalReceivers();
    return true;
}

void EntityViewBehaviour::ResetView() {
    // 1. Subscribers taken first: one that resets the view again sees no subscriber.
    std::vector<std::function<void()>> subscribers;
    // After the swap, a subscriber that adds another one writes to the emptied member, so the loop
    // below is undisturbed and the newcomer waits for the next reset.
    subscribers.swap(onReset_);
    for (auto& subscriber : subscribers) subscriber();
    // Work linked to this binding ends here, without completing.
    binding_->End();
    // 2.
    entity_.reset();
    config_ = nullptr;
    // 3. and 4. (A destroyed object's renderer and collider are going with it.)
    if (!destroying_) {
        PropBlock().Clear();
        ApplyPropBlock();
        // Turns the collider on again in case ColliderEnable had switched it off during this
        // binding.
        SetupCollider();
    }
    // 5.
    if (stateMachine_) {
        // The current state's chance to release what it holds. Entity and configuration are
        // already null here, but View() still works because the machine is dropped only
        // afterwards.
        if (auto* disposable = dynamic_cast<di::IDisposable*>(stateMachine_->CurrentState())) disposable->Dispose();
    }
    // 6. The states are not left; the machine is kept until no move of it is running.
    if (stateMachine_) retired_.push_back(std::move(stateMachine_));
    // During a move the machine is kept; Perform frees it when the count returns to 0. If the move
    // was the Start in Init, a later move, reset or Init does it.
    if (movesRunning_ == 0) DropRetiredMachines();
    // 7.
    entityViewSignalReactions_.clear();
}

void EntityViewBehaviour::OnDestroy() {
    // Set before ResetView, which then leaves renderer and collider alone.
    destroying_ = true;
    meshRenderer_ = nullptr;
    onReset_.clear();
    ResetView();
}

void EntityViewBehaviour::EntityViewSignalReceived(const IEntityViewBehaviourSignal& signal) {
    const auto it = entityViewSignalReactions_.find(signal.SignalType());
    // Signals that arrive while the initial state is being entered also end here, since the map is
    // still empty then.
    if (it == entityViewSignalReactions_.end()) return;
    Reaction reaction = it->second;  // the reaction may reset the view and clear the map
    reaction(signal);
}

EntityViewStatemachine& EntityViewBehaviour::NewStatemachine() {
    // The previous machine is parked, not destroyed, because one of its moves may still be on the
    // call stack.
    if (stateMachine_) retired_.push_back(std::move(stateMachine_));
    stateMachine_ = std::make_unique<EntityViewStatemachine>(*this);
    return *stateMachine_;
}

void EntityViewBehaviour::AddReaction(std::type_index type, Reaction reaction) {
    if (!entityViewSignalReactions_.emplace(type, std::move(reaction)).second) {
        throw std::logic_error(ClassName() + ": a second reaction to " + ShortName(type) + " was added");
    }
}

// Looks for a defined transition first and creates one only if the target or the current state
// permits it. With transitions to A and B defined, a request for B performs index 1; a request for
// C is performed only if C may be entered from any state or the current state may go to any, and
// then uses a new index 2.
void EntityViewBehaviour::TransitionTo(std::type_index target, bool targetFromAny, std::any payload) {
    // 1.
    if (!stateMachine_) {
        engine::Log::Warning(lib::Format("{0}: Tried to transition to {1} but the state machine is already gone ...",
                                         ClassName(), ShortName(target)));
        return;
    }
    EntityViewStatemachine& machine = *stateMachine_;
    lib::fsm::IState* current = machine.CurrentState();
    // 2.
    if (current != nullptr && std::type_index(typeid(*current)) == target) {
        if (machine.LogTransitions()) {
            engine::Log::Warning(lib::Format("{0}: Tried to transition to {1} but the state machine is already in this state ...",
                                             ClassName(), ShortName(target)));
        }
        return;
    }
    auto* from = dynamic_cast<EntityViewState*>(current);
    // 3.
    if (from != nullptr) {
        for (const lib::fsm::Transition& transition : from->Transitions()) {
            if (transition.To() != nullptr && std::type_index(typeid(*transition.To())) == target) {
                Perform(transition, std::move(payload));
                // Leave at once: a reset inside the move can free the machine together with the
                // list this loop walks.
                return;
            }
        }
    }
    // 4. and 5.
    const bool fromAnyAllowed = targetFromAny;
    const bool toAnyAllowed = current != nullptr && dynamic_cast<ITransitionToAnyState*>(current) != nullptr;
    if (fromAnyAllowed || toAnyAllowed) {
        const int index = CreateTransitionToState(target);
        // An index of 0 or more also proves that from is not null, because CreateTransitionToState
        // returns -1 when the current state is no EntityViewState.
        if (index >= 0) Perform(from->Transitions()[static_cast<std::size_t>(index)], std::move(payload));
        return;
    }
    // 6.
    if (machine.LogTransitions()) {
        engine::Log::Warning(lib::Format("{0}: Tried to transition from {1} to {2} but transition is not defined!", ClassName(),
                                         current == nullptr ? std::string() : ShortName(typeid(*current)), ShortName(target)));
    }
}

int EntityViewBehaviour::CreateTransitionToState(std::type_index type) {
    lib::fsm::IState* current = stateMachine_ ? stateMachine_->CurrentState() : nullptr;
    auto* from = dynamic_cast<EntityViewState*>(current);
    lib::fsm::IState* to = nullptr;
    if (stateMachine_) {
        for (const auto& state : stateMachine_->States()) {
            if (std::type_index(typeid(*state)) == type) {
                to = state.get();
                break;
            }
        }
    }
    if (to == nullptr || from == nullptr) {
        engine::Log::Warning(lib::Format("{0}: Tried to transition from {1} to {2} but target state was not added to state machine!",
                                         ClassName(), current == nullptr ? std::string() : ShortName(typeid(*current)),
                                         ShortName(type)));
        return -1;
    }
    // The new transition stays on the state, so the next such request through TransitionTo finds
    // it among the defined ones and adds no duplicate.
    from->AddTransition(to, lib::fsm::Mode::Push);
    return static_cast<int>(from->Transitions().size()) - 1;
}

void EntityViewBehaviour::Perform(const lib::fsm::Transition& transition, std::any payload) {
    // The machine may be dropped by a reset inside the move; it stays alive until the move ends.
    EntityViewStatemachine* machine = stateMachine_.get();
    const lib::fsm::Transition copy = transition;  // the list may grow while the move runs
    if (presentation::ViewTrace::Recording() && copy.To() != nullptr) {
        // The cell is read before the move, since a reset inside it would clear entity_.
        const bool hasCell = entity_ != nullptr && entity_->Position() != nullptr;
        const engine::Vector2Int cell = hasCell ? entity_->OffsetPosition() : engine::Vector2Int{};
        presentation::ViewTrace::RecordView(ClassName(), "state", ShortName(typeid(*copy.To())), hasCell,
                                            cell.x, cell.y);
    }
    // Moves can nest. If entering a state requests another one, the count goes 1, 2, 1, 0 and only
    // the outermost move frees the parked machines.
    ++movesRunning_;
    machine->DoTransition(copy, std::move(payload));
    --movesRunning_;
    if (movesRunning_ == 0) DropRetiredMachines();
}

void EntityViewBehaviour::ApplyPropBlock() {
    // Does nothing until Init has found a renderer and PropBlock() has been called once.
    if (meshRenderer_ != nullptr && propBlock_) meshRenderer_->SetPropertyBlock(*propBlock_);
}

void EntityViewBehaviour::SetupCollider() {
    auto* collider = GetGameObject().GetComponent<physics2d::Collider2D>();
    if (collider == nullptr) return;
    collider->SetEnabled(true);
    if (auto* circle = dynamic_cast<physics2d::CircleCollider2D*>(collider)) {
        // Without a container or a configuration the circle keeps the radius it has.
        const auto* configuration = container_ ? container_->TryResolve<BubbleShooterConfiguration>() : nullptr;
        if (configuration != nullptr) circle->SetRadius(configuration->BubbleRadius());
    }
}

void EntityViewBehaviour::ColliderEnable(bool enabled) {
    if (auto* collider = GetGameObject().GetComponent<physics2d::Collider2D>()) collider->SetEnabled(enabled);
}

// typeid sees the object's dynamic type, so log texts name the concrete kind and not this base.
std::string EntityViewBehaviour::ClassName() const { return ShortName(typeid(*this)); }

void EntityViewBehaviour::DropRetiredMachines() { retired_.clear(); }

// ---- the machine and the base state ----

void EntityViewStatemachine::DoTransition(const lib::fsm::Transition& transition, std::any payload) {
    // The payload is handed over before the move, so the target already has it when it is entered.
    // A target that is no EntityViewState does not receive it.
    if (auto* target = dynamic_cast<EntityViewState*>(transition.To())) target->SetupPayload(std::move(payload));
    FiniteStateMachine::DoTransition(transition);
}

EntityViewBehaviour& EntityViewState::View() const {
    auto* machine = dynamic_cast<EntityViewStatemachine*>(finiteStateMachine_);
    // Also reached with a null machine pointer, as the cast then yields null.
    if (machine == nullptr) throw std::logic_error("EntityViewState: the state is not on an entity view's state machine");
    return machine->View();
}

// The reference is to the view's own member, which a reset sets to null; copy the pointer to keep
// the entity beyond that.
const lib::rack::HexCellEntityPtr& EntityViewState::Entity() const { return View().Entity(); }

const EntityViewConfiguration* EntityViewState::Config() const { return View().Config(); }

}  // namespace kq::qb::bubbleshooter
