/*
 * Turns a requested contract type into an object: the lookup climbs from this container to its
 * parents, the container holding the binding creates and keeps the single, and decorators are then
 * wrapped around it. Two thread-local stacks follow nested creation, one naming the classes under
 * construction, the other handing a decorator its inner object. Start gathers the lifecycle
 * objects from the bindings present at that time, and End takes everything down so that
 * dependencies outlive their users.
 */
#include "platform/di/Container.hpp"

#include <algorithm>

namespace di {
namespace {

// Which class is being created (innermost last), for error messages and cycle reports.
std::vector<std::string_view>& RequesterStack() {
    static thread_local std::vector<std::string_view> stack;
    return stack;
}

// The inner object a decorator receives as its dependency on the contract it decorates; it
// applies only to the decorator's own dependencies (at exactly its depth of the stack).
struct DecoratorInner {
    TypeId contract;
    void* object;
    std::size_t depth;
};
std::vector<DecoratorInner>& DecoratorInners() {
    static thread_local std::vector<DecoratorInner> inners;
    return inners;
}

std::string Requester() {
    const auto& stack = RequesterStack();
    return stack.empty() ? std::string("the caller") : std::string(stack.back());
}

// For A needing B needing A, the stack holds A and B and the result reads "A -> B -> A".
std::string Chain(std::string_view last) {
    std::string chain;
    for (const auto name : RequesterStack()) chain += std::string(name) + " -> ";
    return chain + std::string(last);
}

}  // namespace

detail::RequesterScope::RequesterScope(std::string_view name) { RequesterStack().push_back(name); }
detail::RequesterScope::~RequesterScope() { RequesterStack().pop_back(); }

Container::Container() = default;

// Copied bindings precede the child's own, so they also come first in its start order. `create`
// later runs with the child, so dependencies are looked up there first.
Container::Container(Container& parent) : parent_(&parent), bus_(parent.bus_) {
    parent.CheckOpen("create a child of");
    parent.children_.push_back(this);
    for (const auto& inherited : parent.bindings_) {
        if (!inherited->copyIntoChildren) continue;
        auto& copy = AddBinding(inherited->exposesInterfaces);
        copy.concrete = inherited->concrete;
        copy.concreteName = inherited->concreteName;
        copy.contracts = inherited->contracts;
        copy.scope = inherited->scope;
        copy.eager = inherited->eager;
        copy.create = inherited->create;
        copy.asInitializable = inherited->asInitializable;
        copy.asTickable = inherited->asTickable;
        copy.asDisposable = inherited->asDisposable;
        Index(copy);
    }
}

Container::~Container() { End(); }

void Container::Fail(const std::string& what, std::string_view contract) {
    throw InjectionError("Container: " + what + ": contract " + std::string(contract) + ", requested by " +
                         Requester());
}

void Container::CheckOpen(const char* operation) const {
    if (ended_) throw InjectionError(std::string("Container: cannot ") + operation + " an ended container");
}

detail::Binding& Container::AddBinding(bool exposesInterfaces) {
    CheckOpen("bind in");
    auto binding = std::make_unique<detail::Binding>();
    binding->order = bindings_.size();
    binding->exposesInterfaces = exposesInterfaces;
    bindings_.push_back(std::move(binding));
    return *bindings_.back();
}

// A builder indexes its binding again after To(), so a repeat must not count twice; otherwise the
// contract would look ambiguous.
void Container::Index(detail::Binding& binding) {
    for (const auto& contract : binding.contracts) {
        auto& serving = index_[contract.type];
        if (std::find(serving.begin(), serving.end(), &binding) == serving.end()) serving.push_back(&binding);
    }
}

std::pair<detail::Binding*, Container*> Container::Find(TypeId type, std::string_view name) {
    for (Container* c = this; c != nullptr; c = c->parent_) {
        const auto it = c->index_.find(type);
        if (it == c->index_.end()) continue;
        // Only bindings in the same container compete; the nearest container that has one hides
        // those of its parents.
        if (it->second.size() > 1) Fail("ambiguous: several bindings serve it", name);
        return {it->second.front(), c};
    }
    return {nullptr, nullptr};
}

void* Container::ResolveErased(TypeId type, std::string_view name, bool optional) {
    CheckOpen("resolve from");
    // A decorator's own request for its contract must get the inner object here, before the
    // lookup, which would lead back to the decorator being built.
    for (const auto& inner : DecoratorInners()) {
        if (inner.contract == type && inner.depth == RequesterStack().size()) return inner.object;
    }
    auto [binding, owner] = Find(type, name);
    if (binding == nullptr) {
        if (optional) return nullptr;
        Fail("no binding", name);
    }
    if (binding->scope == detail::Binding::Scope::Transient) {
        Fail("bound as transient (ask for std::unique_ptr)", name);
    }
    // The owner creates the single, so its dependencies are looked up from there upwards, not from
    // the requesting child. The cast adjusts the concrete pointer to the contract's base, whose
    // address may differ.
    void* object = binding->Contract(type)->cast(owner->SingleInstance(*binding, name));
    return owner->Decorated(*binding, type, object);
}

void* Container::SingleInstance(detail::Binding& binding, std::string_view name) {
    if (binding.instance != nullptr) return binding.instance;
    if (binding.creating) throw InjectionError("Container: cycle of dependencies: " + Chain(binding.concreteName));
    if (!binding.create) Fail("no implementation is bound", name);
    // The assignment yields a reference to the flag itself, which is cleared even when creation
    // throws, so a later request can try again instead of reporting a cycle.
    struct CreatingFlag {
        bool& flag;
        ~CreatingFlag() { flag = false; }
    } guard{binding.creating = true};
    auto object = binding.create(*this);
    binding.instance = object.Get();
    // Dependencies finish first and so stand earlier in `created_`, which lets End destroy them
    // later. An object that is not owned is only remembered.
    if (object.Owning()) created_.push_back(std::move(object));
    return binding.instance;
}

// With decorators D1 then D2, D1 gets the bound object, D2 gets D1, and the caller gets D2. Each
// is made once and reused.
void* Container::Decorated(detail::Binding& binding, TypeId type, void* inner) {
    for (auto& decorator : binding.decorators) {
        if (decorator.contract != type) continue;
        if (decorator.instance == nullptr) {
            // Instantiate pushes the decorator's name, so its dependencies resolve one level
            // deeper: an empty stack gives depth 1. What those dependencies need themselves is
            // resolved deeper still and does not match.
            DecoratorInners().push_back({type, inner, RequesterStack().size() + 1});
            struct Pop {
                ~Pop() { DecoratorInners().pop_back(); }
            } pop;
            auto object = decorator.create(*this);
            decorator.instance = decorator.cast(object.Get());
            created_.push_back(std::move(object));
        }
        inner = decorator.instance;
    }
    return inner;
}

// An empty result tells ResolveOwned that nothing is bound, and it then builds a concrete class
// itself.
detail::Owned Container::CreateTransient(TypeId type, std::string_view name, TypeId wanted, bool wantedHasVirtualDtor) {
    CheckOpen("resolve from");
    auto [binding, owner] = Find(type, name);
    if (binding == nullptr) return {};
    if (binding->scope != detail::Binding::Scope::Transient) Fail("bound as single (ask for a reference)", name);
    if (!binding->create) Fail("no implementation is bound", name);
    // The caller will delete through the wanted type, which is undefined for a different concrete
    // class without a virtual destructor.
    if (binding->concrete != wanted && !wantedHasVirtualDtor) {
        Fail("an owned interface needs a virtual destructor", name);
    }
    auto object = binding->create(*owner);
    if (!object.Owning()) Fail("a transient binding must create its objects (not an instance)", name);
    void* contract = binding->Contract(type)->cast(object.Release());
    return detail::Owned(contract, nullptr);
}

Container& Container::CreateSubContainer(const std::function<void(Container&)>& install) {
    CheckOpen("create a sub-container of");
    subContainers_.push_back(std::make_unique<Container>(*this));
    auto& sub = *subContainers_.back();
    install(sub);
    sub.Start();
    return sub;
}

void Container::Start() {
    CheckOpen("start");
    if (started_) throw InjectionError("Container: started twice");
    // Set before anything is created, so a start that throws cannot be repeated.
    started_ = true;
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        auto& binding = *bindings_[i];
        if (binding.eager && binding.scope == detail::Binding::Scope::Single) {
            SingleInstance(binding, binding.concreteName);
        }
    }
    // Lifecycle singles are created here even if not eager, and all exist before the first
    // Initialize. The interface calls go to the bound object, not to its decorators.
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        auto& binding = *bindings_[i];
        if (!binding.HasLifecycle() || binding.scope != detail::Binding::Scope::Single) continue;
        void* object = SingleInstance(binding, binding.concreteName);
        if (binding.asInitializable) {
            initializables_.push_back(static_cast<IInitializable*>(binding.asInitializable(object)));
            lifecycleNames_[static_cast<int>(Phase::Initialize)].push_back(binding.concreteName);
        }
        if (binding.asTickable) {
            tickables_.push_back(static_cast<ITickable*>(binding.asTickable(object)));
            lifecycleNames_[static_cast<int>(Phase::Tick)].push_back(binding.concreteName);
        }
        if (binding.asDisposable) {
            disposables_.push_back(static_cast<IDisposable*>(binding.asDisposable(object)));
            lifecycleNames_[static_cast<int>(Phase::Dispose)].push_back(binding.concreteName);
        }
    }
    for (auto* initializable : initializables_) initializable->Initialize();
}

std::vector<std::string_view> Container::LifecycleOrder(Phase phase) const {
    return lifecycleNames_[static_cast<int>(phase)];
}

void Container::Tick() {
    if (ended_) return;
    for (auto* tickable : tickables_) tickable->Tick();
    // A tick may end or add children, so a copy is walked: an ended child is skipped, a new one
    // waits for the next tick.
    const auto children = children_;
    for (auto* child : children) {
        if (std::find(children_.begin(), children_.end(), child) != children_.end()) child->Tick();
    }
}

void Container::End() {
    if (ended_) return;
    // Child contexts end first. Private sub-containers end last: the objects this container
    // exposes from them (and disposes) must outlive its own disposal and its singles.
    const auto isSub = [this](Container* child) {
        return std::any_of(subContainers_.begin(), subContainers_.end(),
                           [child](const auto& sub) { return sub.get() == child; });
    };
    // Each End erases the child from `children_` and invalidates the iterator, so the search
    // restarts from the newest.
    for (auto it = children_.rbegin(); it != children_.rend();) {
        if (isSub(*it)) {
            ++it;
            continue;
        }
        (*it)->End();  // removes itself
        it = children_.rbegin();
    }
    // Set before disposal: from here bindings can no longer be resolved, and a repeated End
    // returns at once.
    ended_ = true;
    for (auto* disposable : disposables_) disposable->Dispose();
    while (!created_.empty()) created_.pop_back();
    subContainers_.clear();
    initializables_.clear();
    tickables_.clear();
    disposables_.clear();
    // Objects may hold a reference to the bus, so it ends after they are destroyed.
    bus_.End();
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    }
}

}  // namespace di
