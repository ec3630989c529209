#pragma once
// The multicast event through which a board rule reports what it resolved or touched: (the rule's
// exact class, the entities). A handler is the pair (object, member function), so subscribing and
// unsubscribing the same pair is exact.
//
// Delivery is synchronous, in subscription order. A report raised while another is being delivered
// is delivered to every subscriber before the earlier delivery continues. A handler added during a
// delivery receives only later reports; one removed during a delivery receives no more.
#include <cstring>
#include <memory>
#include <vector>

#include "board/entities/HexCellEntity.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib::rack::systems {

using ResolvedEntities = std::vector<HexCellEntityPtr>;

class SystemResolvedEvent {
public:
    template <class C>
    using Method = void (C::*)(registry::TypeId, const ResolvedEntities&);

    SystemResolvedEvent() = default;
    SystemResolvedEvent(const SystemResolvedEvent&) = delete;
    SystemResolvedEvent& operator=(const SystemResolvedEvent&) = delete;

    // Adds object->method after every handler so far (a pair may be added more than once).
    template <class C>
    void Subscribe(C* object, Method<C> method) {
        handlers_.push_back(MakeHandler(object, method));
    }
    // Removes the last subscription of object->method; false when there is none.
    template <class C>
    bool Unsubscribe(C* object, Method<C> method) {
        return Remove(MakeHandler(object, method).id);
    }

    bool HasSubscribers() const;
    std::size_t SubscriberCount() const;

    // Delivers the report to the handlers subscribed at this moment.
    void Raise(registry::TypeId system, const ResolvedEntities& entities);

private:
    struct Handler {
        di::HandlerId id;
        void (*invoke)(const di::HandlerId& id, registry::TypeId system, const ResolvedEntities& entities) = nullptr;
        bool removed = false;
    };

    template <class C>
    static Handler MakeHandler(C* object, Method<C> method) {
        static_assert(sizeof(Method<C>) <= di::HandlerId::kMethodBytes, "member function pointer too large");
        Handler handler;
        handler.id.kind = di::HandlerId::Kind::Member;
        handler.id.target = static_cast<const void*>(object);
        std::memcpy(handler.id.method.data(), &method, sizeof(method));
        handler.invoke = [](const di::HandlerId& id, registry::TypeId system, const ResolvedEntities& entities) {
            Method<C> m;
            std::memcpy(&m, id.method.data(), sizeof(m));
            (static_cast<C*>(const_cast<void*>(id.target))->*m)(system, entities);
        };
        return handler;
    }

    bool Remove(const di::HandlerId& id);
    void Compact();

    std::vector<Handler> handlers_;
    int delivering_ = 0;  // depth of nested deliveries
};

}  // namespace kq::lib::rack::systems
