/*
 * Keeps one subscription list per declared signal class and runs type-erased subscribe,
 * unsubscribe and fire calls against it. A lookup climbs from the calling bus through its parents
 * and the nearest declaration wins, so a subscription made on a child may sit in an ancestor's
 * list, tagged with the child as owner. Each bus remembers those ancestor lists so that End can
 * withdraw what was subscribed through it. Subscribing, firing or counting on an ended bus throws.
 */
#include "platform/di/SignalBus.hpp"

#include <algorithm>

namespace di {

// The subscriptions of one declared signal class. A fire walks the entries present when it
// began; removals during a fire only mark entries dead (no handler is destroyed while one may
// be running), and the list is compacted when the outermost fire returns. So a steady-state
// fire touches no heap.
struct SignalBus::Declaration {
    struct Entry {
        HandlerCall call;
        // Null for member and free functions; for keyed callables it owns the heap object
        // call.callable points to, whose address survives a move of the entry.
        std::unique_ptr<detail::CallableBase> holder;
        SignalBus* owner = nullptr;
        bool alive = true;
    };

    SignalBus* declaredOn = nullptr;
    std::string name;
    std::vector<Entry> entries;
    // Counts nested fires of this class; entries may be erased only at 0.
    int fireDepth = 0;
    bool hasDead = false;
    // Its bus ended while it was firing: freed when that fire unwinds.
    bool orphaned = false;

    // Removes the entries matching `pred`; returns how many.
    template <class Pred>
    std::size_t RemoveWhere(Pred pred) {
        std::size_t removed = 0;
        for (auto& entry : entries) {
            if (entry.alive && pred(entry)) {
                entry.alive = false;
                ++removed;
            }
        }
        if (removed > 0) {
            hasDead = true;
            if (fireDepth == 0) Compact();
        }
        return removed;
    }

    void Compact() {
        // remove_if keeps the survivors in their relative order, which preserves subscription
        // order.
        entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.alive; }),
                      entries.end());
        hasDead = false;
    }

    // Touches only the declaration (never its bus), because a handler may end or destroy the bus.
    static void Fire(Declaration* declaration, const void* signal) {
        // Runs on normal return and when a handler throws. A nested fire only lowers the depth,
        // say from 2 to 1, and leaves cleanup to the outermost one.
        struct DepthGuard {
            Declaration* d;
            ~DepthGuard() {
                if (--d->fireDepth > 0) return;
                if (d->orphaned) {
                    delete d;
                } else if (d->hasDead) {
                    d->Compact();
                }
            }
        };
        // Fixed before any handler runs. With 3 entries, if the first handler removes the second
        // and subscribes a new one, the second is skipped, the third runs, and the new entry at
        // index 3 waits for the next fire.
        const std::size_t count = declaration->entries.size();
        ++declaration->fireDepth;
        DepthGuard guard{declaration};
        for (std::size_t i = 0; i < count; ++i) {
            const auto& entry = declaration->entries[i];
            if (!entry.alive) continue;
            // A copy: the handler may subscribe more and so move the entries.
            const HandlerCall call = entry.call;
            call.invoke(call, signal);
        }
    }
};

SignalBus::SignalBus() = default;

SignalBus::SignalBus(SignalBus& parent) : parent_(&parent) {
    // Checked before registering, so a throw leaves no pointer to this bus in the parent.
    parent.CheckAlive("create a child of");
    parent.children_.push_back(this);
}

SignalBus::~SignalBus() { End(); }

void SignalBus::End() {
    if (ended_) return;
    // Set before any teardown, so a repeated or nested call returns at once.
    ended_ = true;
    // Iterates over a copy because each child erases itself from children_ as it ends. Children go
    // first because their foreign lists may point at declarations freed below.
    const auto children = children_;
    for (auto* child : children) child->End();
    children_.clear();

    for (auto* declaration : foreignSubscriptions_) {
        declaration->RemoveWhere([this](const Declaration::Entry& e) { return e.owner == this; });
    }
    foreignSubscriptions_.clear();

    for (auto& [type, declaration] : declarations_) {
        // A declaration in the middle of a fire cannot be freed here: its entries are marked dead
        // so no further handler runs, and ownership passes to the fire's guard, which deletes it.
        if (declaration->fireDepth > 0) {
            declaration->RemoveWhere([](const Declaration::Entry&) { return true; });
            declaration->orphaned = true;
            declaration.release();
        }
    }
    declarations_.clear();

    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    }
}

void SignalBus::CheckAlive(const char* operation) const {
    if (ended_) throw SignalBusError(std::string("SignalBus: cannot ") + operation + " an ended bus");
}

void SignalBus::Declare(SignalTypeId type, std::string_view name) {
    CheckAlive("declare a signal on");
    auto& slot = declarations_[type];
    // Only this bus is checked; a class declared on an ancestor may be declared again here and
    // then hides the ancestor's declaration from this bus and its children.
    if (slot) throw SignalBusError("SignalBus: signal class " + std::string(name) + " is already declared on this bus");
    slot = std::make_unique<Declaration>();
    slot->declaredOn = this;
    slot->name = std::string(name);
}

SignalBus::Declaration* SignalBus::Find(SignalTypeId type) const {
    for (const SignalBus* bus = this; bus != nullptr; bus = bus->parent_) {
        const auto it = bus->declarations_.find(type);
        if (it != bus->declarations_.end()) return it->second.get();
    }
    return nullptr;
}

SignalBus::Declaration& SignalBus::Require(SignalTypeId type, std::string_view name, const char* operation) const {
    CheckAlive(operation);
    auto* declaration = Find(type);
    if (declaration == nullptr) {
        throw SignalBusError(std::string("SignalBus: cannot ") + operation + " signal class " + std::string(name) +
                             ": it is not declared on this bus or any parent");
    }
    return *declaration;
}

void SignalBus::Add(SignalTypeId type, std::string_view name, const HandlerCall& call,
                    std::unique_ptr<detail::CallableBase> holder) {
    auto& declaration = Require(type, name, "subscribe to");
    // Dead entries are ignored, so a handler removed during a fire can subscribe again at once.
    // The list is shared along the chain, so the same handler subscribed through parent and child
    // counts as a duplicate.
    const bool duplicate = std::any_of(declaration.entries.begin(), declaration.entries.end(),
                                       [&](const Declaration::Entry& e) { return e.alive && e.call.id == call.id; });
    if (duplicate) {
        throw SignalBusError("SignalBus: this handler is already subscribed to " + declaration.name);
    }
    declaration.entries.push_back({call, std::move(holder), this, true});
    // Recorded once per declaration, however many handlers are added, and kept until End even if
    // they are all unsubscribed.
    if (declaration.declaredOn != this &&
        std::find(foreignSubscriptions_.begin(), foreignSubscriptions_.end(), &declaration) ==
            foreignSubscriptions_.end()) {
        foreignSubscriptions_.push_back(&declaration);
    }
}

bool SignalBus::Remove(SignalTypeId type, std::string_view name, const HandlerId& id, bool mustExist) {
    auto& declaration = Require(type, name, "unsubscribe from");
    // Matches by handler identity, not owner, so a subscription can be removed through another bus
    // that reaches the same declaration.
    const auto removed = declaration.RemoveWhere([&](const Declaration::Entry& e) { return e.call.id == id; });
    if (removed == 0 && mustExist) {
        throw SignalBusError("SignalBus: cannot unsubscribe from " + declaration.name +
                             ": the handler is not subscribed");
    }
    return removed > 0;
}

void SignalBus::FireErased(SignalTypeId type, std::string_view name, const void* signal) {
    auto* declaration = &Require(type, name, "fire");
    // Observers are told from the firing bus up to the root, even above the bus that declared the
    // class.
    for (SignalBus* bus = this; bus != nullptr; bus = bus->parent_) {
        if (bus->observer_ != nullptr) bus->observer_->OnSignal(type, name, signal);
    }
    Declaration::Fire(declaration, signal);
}

std::size_t SignalBus::CountOf(SignalTypeId type, std::string_view name) const {
    const auto& declaration = Require(type, name, "count subscribers of");
    // Counts live entries, since removed ones can remain in the list until the outermost fire
    // ends.
    return static_cast<std::size_t>(std::count_if(declaration.entries.begin(), declaration.entries.end(),
                                                  [](const Declaration::Entry& e) { return e.alive; }));
}

}  // namespace di
