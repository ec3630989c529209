/*
 * Keeps two tables keyed by a payload's exact class: the registered triggers and one pending
 * payload per class. AddPayload fills the second, TriggerStoredPayloads passes an entry to Trigger
 * and removes it, and Trigger offers the payload to the registered triggers, whose idle emitters
 * fly it. Their reports meet in one shared counter, so the caller hears back once. Sequences are
 * coroutines that play stored payloads along the same path.
 */
#include "ui/doobering/DooberingService.hpp"

#include <algorithm>

#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace qb::ui::doobering {

namespace {

// The caller's completion of one Trigger: one report is counted per started emitter (each emitter's
// report counts once, however often it calls), and the completion runs once, after the last report
// or, when none started, as soon as the emitters have been dispatched.
struct SharedCompletion {
    std::function<void()> onComplete;
    int pending = 0;
    bool dispatched = false;
    bool done = false;

    // An emitter may report while others are still being started. If the first of two does so,
    // pending goes 1 to 0, but dispatched is still false and nothing completes; the second raises
    // it to 1 again, and its report after dispatch ends the count.
    void FinishIfDone() {
        if (!dispatched || pending > 0 || done) return;
        done = true;
        if (onComplete) {
            // Moved out first, so whatever the callback captured is released after the call even
            // if an emitter still holds this shared state.
            auto call = std::move(onComplete);
            call();
        }
    }
};

}  // namespace

DooberingService::DooberingService(di::SignalBus&, kq::lib::coroutines::ICoroutineService& coroutines)
    : coroutines_(coroutines) {}

DooberingService::~DooberingService() {
    // A running sequence uses this object's members after each wait, so it must not outlive the
    // service.
    for (const auto& handle : sequences_) {
        if (handle.IsRunning()) coroutines_.StopCoroutine(handle);
    }
}

DooberTrigger* DooberingService::Register(DooberTrigger* trigger) {
    if (trigger == nullptr || !trigger->payloadType) return trigger;
    auto& list = dooberingControllers_[*trigger->payloadType];
    // Deregister erases a single entry, so a duplicate would leave a pointer to a trigger that has
    // already signed off.
    if (std::find(list.begin(), list.end(), trigger) == list.end()) list.push_back(trigger);
    return trigger;
}

bool DooberingService::Deregister(DooberTrigger* trigger) {
    if (trigger == nullptr || !trigger->payloadType) return false;
    auto* list = dooberingControllers_.Find(*trigger->payloadType);
    if (list == nullptr) return false;
    const auto it = std::find(list->begin(), list->end(), trigger);
    if (it == list->end()) return false;
    list->erase(it);
    return true;
}

void DooberingService::Trigger(const std::shared_ptr<IDooberPayload>& payload, std::function<void()> onComplete) {
    if (payload == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    const PayloadKind kind = KindOf(*payload);
    const auto* list = dooberingControllers_.Find(kind);
    // A kind whose triggers have all deregistered keeps an empty list, so both cases mean that
    // nobody can play the payload.
    if (list == nullptr || list->empty()) {
        engine::Log::Warning(kq::lib::Format("Requested doobering ({0}) has no registered trigger", std::string(payload->KindName())));
        if (onComplete) onComplete();
        return;
    }
    auto completion = std::make_shared<SharedCompletion>();
    completion->onComplete = std::move(onComplete);
    // Each call adds one owed report, so it must be made only for an emitter that really starts;
    // otherwise pending never returns to zero. The reported flag is held by pointer because copies
    // of the returned function must share it.
    const auto completionForEmitter = [completion]() -> std::function<void()> {
        ++completion->pending;
        return [completion, reported = std::make_shared<bool>(false)] {
            if (*reported) return;
            *reported = true;
            --completion->pending;
            completion->FinishIfDone();
        };
    };
    // Copied: a trigger may deregister while its emitters start.
    const auto triggers = *list;
    for (DooberTrigger* trigger : triggers) trigger->Trigger(payload, completionForEmitter);
    completion->dispatched = true;
    completion->FinishIfDone();
}

void DooberingService::AddPayload(std::shared_ptr<IDooberPayload> payload) {
    if (payload == nullptr) return;
    // Read before the pointer is moved into the table below.
    const PayloadKind kind = KindOf(*payload);
    if (auto* stored = payloads_.Find(kind)) {
        (*stored)->Add(*payload);
        return;
    }
    payloads_.TryAdd(kind, std::move(payload));
}

bool DooberingService::TriggerStoredPayloads(PayloadKind kind, std::function<void()> onComplete) {
    const auto* stored = payloads_.Find(kind);
    if (stored == nullptr) return false;
    // Holds its own reference, since callbacks run by Trigger may change the table and leave the
    // looked-up pointer invalid.
    const auto payload = *stored;
    Trigger(payload, std::move(onComplete));
    payloads_.Remove(kind);
    return true;
}

bool DooberingService::IsPayloadAvailable(PayloadKind kind) const { return payloads_.ContainsKey(kind); }

const IDooberPayload* DooberingService::StoredPayload(PayloadKind kind) const {
    const auto* stored = payloads_.Find(kind);
    return stored != nullptr ? stored->get() : nullptr;
}

void DooberingService::TriggerSequence(const DooberSequenceConfiguration& sequenceConfiguration,
                                       std::function<void(const DooberSequenceElement&)> OnElementComplete,
                                       std::function<void()> OnComplete) {
    // Drops the handles of finished sequences, so the list does not grow with every start.
    std::erase_if(sequences_, [](const engine::RoutineHandle& handle) { return !handle.IsRunning(); });
    // Raised before the start, because a sequence without waits may run to its end inside
    // StartCoroutine and lower the count there.
    ++runningSequences_;
    auto handle = coroutines_.StartCoroutine(
        RunSequence(sequenceConfiguration.sequenceElements, std::move(OnElementComplete), std::move(OnComplete)));
    if (handle.IsRunning()) sequences_.push_back(handle);
}

// The parameters are taken by value so that they live in the coroutine's frame; the caller's
// configuration may be gone after the first wait.
engine::Routine DooberingService::RunSequence(std::vector<DooberSequenceElement> elements,
                                              std::function<void(const DooberSequenceElement&)> onElementComplete,
                                              std::function<void()> onComplete) {
    for (const auto& element : elements) {
        // Checked when the element's turn comes, so a payload added during an earlier wait is
        // still played. A skipped element does not reach onElementComplete.
        if (!element.PayloadType() || !IsPayloadAvailable(*element.PayloadType())) continue;
        if (element.PreDelay() > 0.0f) co_await engine::WaitSeconds{element.PreDelay()};
        // No completion is passed, so the sequence is paced by its delays and not by the flights:
        // with a pre-delay of 0.5 and a post-delay of 1, the element completes about 1.5 seconds
        // after its turn began, however long the icons fly.
        TriggerStoredPayloads(*element.PayloadType(), nullptr);
        if (element.PostDelay() > 0.0f) co_await engine::WaitSeconds{element.PostDelay()};
        if (onElementComplete) onElementComplete(element);
    }
    // Lowered before the callback, so when the last sequence ends, SequenceIsRunning is already
    // false inside it.
    --runningSequences_;
    if (onComplete) onComplete();
}

std::string DooberingService::ToString() const {
    std::string text = "DooberingService->Payloads:\n";
    for (const auto& [kind, payload] : payloads_) {
        // Five stored coins give the line "CoinDooberPayload, [CoinDooberPayload->Amount: 5]".
        text += kq::lib::Format("{0}, [{1}]\n", std::string(payload->KindName()), payload->ToString());
    }
    return text;
}

}  // namespace qb::ui::doobering
