#pragma once
// The project-wide fly-to service: it stores one pending reward payload per kind (later payloads of
// a kind merge into the stored one) and plays payloads on the triggers registered for their kind,
// alone or through timed sequences. Stored payloads survive scene changes until played.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/collections/OrderedMap.hpp"
#include "foundation/coroutines/ICoroutineService.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "ui/doobering/DooberSequenceConfiguration.hpp"
#include "ui/doobering/DooberTrigger.hpp"
#include "ui/doobering/IDooberPayload.hpp"

namespace qb::ui::doobering {

class DooberingService {
public:
    using Inject = di::Deps<di::SignalBus&, kq::lib::coroutines::ICoroutineService&>;
    // The bus is not kept.
    DooberingService(di::SignalBus& signalBus, kq::lib::coroutines::ICoroutineService& coroutines);
    ~DooberingService();
    DooberingService(const DooberingService&) = delete;
    DooberingService& operator=(const DooberingService&) = delete;

    // Adds the trigger to the list of its kind once; a trigger without a kind is not registered.
    DooberTrigger* Register(DooberTrigger* trigger);
    // False when the kind has no list or the trigger is not in it.
    bool Deregister(DooberTrigger* trigger);

    // Plays the payload on every trigger registered for its kind; stores and removes nothing.
    // onComplete runs once: after the last started emitter has reported, or at once when no emitter
    // started (no trigger registered, or all emitters busy).
    void Trigger(const std::shared_ptr<IDooberPayload>& payload, std::function<void()> onComplete);
    // Stores the payload under its kind, or merges it into the stored one (which stays the object kept).
    void AddPayload(std::shared_ptr<IDooberPayload> payload);
    // Plays and then removes the stored payload of the kind: true; false (nothing called) when
    // nothing of that kind is stored.
    bool TriggerStoredPayloads(PayloadKind kind, std::function<void()> onComplete);
    template <class T>
    bool TriggerStoredPayloads(std::function<void()> onComplete) {
        return TriggerStoredPayloads(KindOf<T>(), std::move(onComplete));
    }
    bool IsPayloadAvailable(PayloadKind kind) const;
    template <class T>
    bool IsPayloadAvailable() const {
        return IsPayloadAvailable(KindOf<T>());
    }
    // The stored payload of a kind, or null.
    const IDooberPayload* StoredPayload(PayloadKind kind) const;

    // Starts the sequence on the routine runner and returns at once.
    void TriggerSequence(const DooberSequenceConfiguration& sequenceConfiguration,
                         std::function<void(const DooberSequenceElement&)> OnElementComplete,
                         std::function<void()> OnComplete);
    // True while any sequence runs.
    bool SequenceIsRunning() const { return runningSequences_ > 0; }

    // "DooberingService->Payloads:\n" and one line per stored payload.
    std::string ToString() const;

private:
    engine::Routine RunSequence(std::vector<DooberSequenceElement> elements,
                                std::function<void(const DooberSequenceElement&)> onElementComplete,
                                std::function<void()> onComplete);

    kq::lib::OrderedMap<PayloadKind, std::vector<DooberTrigger*>> dooberingControllers_;
    kq::lib::OrderedMap<PayloadKind, std::shared_ptr<IDooberPayload>> payloads_;
    kq::lib::coroutines::ICoroutineService& coroutines_;
    int runningSequences_ = 0;
    std::vector<engine::RoutineHandle> sequences_;
};

}  // namespace qb::ui::doobering
