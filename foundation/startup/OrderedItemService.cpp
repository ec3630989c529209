/*
 * Drives one list of items at a time as a chain of callbacks. BeginRun resets the state,
 * StartNextItem starts the item at the next index, and that item's success comes back through
 * OnItemSuccess to StartNextItem until the index passes the list. A failure ends the chain at
 * once. Callbacks carry the run number and position they were made for, and AcceptReport compares
 * these with the current fields. Tick stands outside the chain and only polls the current item of
 * an Init run.
 */
#include "foundation/startup/OrderedItemService.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <typeinfo>
#include <utility>

#include "foundation/startup/OrderedInitItemLoadedSignal.hpp"
#include "foundation/startup/OrderedInitStatusSignal.hpp"
#include "foundation/startup/OrderedResetStatusSignal.hpp"
#include "foundation/text/Format.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::startup {

OrderedItemService::OrderedItemService(di::SignalBus& signalBus) : signalBus_(signalBus) {}

bool OrderedItemService::RefuseWhileRunning() const {
    if (!isInProgress_) return false;
    engine::Log::Error(Format("Process type {0} already in progress.", orderedItemType_));
    return true;
}

void OrderedItemService::StartOrderedInitialization(std::vector<std::shared_ptr<IOrderedInitItem>> items) {
    if (RefuseWhileRunning()) return;
    initItems_ = std::move(items);
    // ItemCount and the item calls pick the list by run type, so the other one is emptied, which
    // also releases the items of an earlier run.
    resetItems_.clear();
    BeginRun(OrderedItemType::Init, initItems_.size());
}

void OrderedItemService::StartOrderedReset(std::vector<std::shared_ptr<IOrderedResetItem>> items) {
    if (RefuseWhileRunning()) return;
    resetItems_ = std::move(items);
    initItems_.clear();
    BeginRun(OrderedItemType::Reset, resetItems_.size());
}

void OrderedItemService::BeginRun(OrderedItemType type, size_t count) {
    // A new number makes callbacks still held by items of earlier runs fail the check in
    // AcceptReport.
    ++run_;
    orderedItemType_ = type;
    currentItemIndex_ = -1;
    // Below the scale, so that a first progress of 0 still counts as a rise in Tick and is
    // announced.
    currentPercentage_ = -1.0f;
    // Rounded up, so the last item's share reaches the full scale before it ends.
    eachItemPercentage_ = count > 0 ? std::ceil(TOTAL_PERCENTAGE / static_cast<float>(count)) : TOTAL_PERCENTAGE;
    // Must be set before the first item starts: an item may report from inside its call, and
    // AcceptReport refuses reports while no run is in progress.
    isInProgress_ = true;
    StartNextItem();
}

size_t OrderedItemService::ItemCount() const {
    return orderedItemType_ == OrderedItemType::Init ? initItems_.size() : resetItems_.size();
}

void OrderedItemService::StartNextItem() {
    ++currentItemIndex_;
    positionReported_ = false;
    if (static_cast<size_t>(currentItemIndex_) < ItemCount()) {
        // Copies, because a report made inside the call below can advance the fields before the
        // catch block needs these values.
        const uint64_t run = run_;
        const int position = currentItemIndex_;
        const engine::LifetimeToken alive = lifetime_.Token();
        OnSuccess success = [this, alive, run, position] {
            if (!alive.Expired()) OnItemSuccess(run, position);
        };
        OnFailure failure = [this, alive, run, position](const std::string& message) {
            if (!alive.Expired()) OnItemFailure(run, position, message);
        };
        // An item that reports from inside the call starts the next one from inside it. An exception
        // escaping the item is its failure: the run stops there and says why, as for a reported one.
        try {
            if (orderedItemType_ == OrderedItemType::Init) {
                initItems_[position]->StartLoading(std::move(success), std::move(failure));
            } else {
                resetItems_[position]->Reset(std::move(success), std::move(failure));
            }
        } catch (const std::exception& e) {
            // If the item had already reported before throwing, AcceptReport drops this second
            // report with a warning.
            if (!alive.Expired()) OnItemFailure(run, position, std::string("A start-up step failed: ") + e.what());
        }
        return;
    }
    // Reached once the index passes the last item, or at once for an empty list. The flag drops
    // before the status is fired, so the service already accepts a new run by then.
    isInProgress_ = false;
    FireStatus(TOTAL_PERCENTAGE, "Done", true, false);
}

bool OrderedItemService::AcceptReport(uint64_t run, int position) {
    if (run != run_ || !isInProgress_) {
        engine::Log::Warning("OrderedItemService: ignored a report of item " + std::to_string(position) +
                             " of a run that has ended.");
        return false;
    }
    // The position differs when an earlier item reports again after the chain has moved on; the
    // flag catches a second report before it has.
    if (position != currentItemIndex_ || positionReported_) {
        engine::Log::Warning("OrderedItemService: ignored a repeated report of item " + std::to_string(position) + ".");
        return false;
    }
    positionReported_ = true;
    return true;
}

void OrderedItemService::OnItemSuccess(uint64_t run, int position) {
    if (!AcceptReport(run, position)) return;
    std::shared_ptr<IOrderedInitItem> item;
    if (orderedItemType_ == OrderedItemType::Init) {
        item = initItems_[position];
    } else {
        // Every reset item is also a start-up item; one that is not is a programming error.
        item = std::dynamic_pointer_cast<IOrderedInitItem>(resetItems_[position]);
        if (item == nullptr) throw std::bad_cast();
    }
    signalBus_.Fire(OrderedInitItemLoadedSignal(std::move(item)));
    StartNextItem();
}

void OrderedItemService::OnItemFailure(uint64_t run, int position, const std::string& message) {
    if (!AcceptReport(run, position)) return;
    isInProgress_ = false;
    // A Reset run reports -1 here, since Tick never raises the percentage for it.
    FireStatus(currentPercentage_, message, false, true);
    engine::Log::Info("OrderedItemService: Loading failed.");
}

void OrderedItemService::FireStatus(float percentage, const std::string& message, bool completed, bool error) {
    if (orderedItemType_ == OrderedItemType::Init) {
        signalBus_.Fire(OrderedInitStatusSignal(percentage, message, completed, error));
    } else {
        signalBus_.Fire(OrderedResetStatusSignal(percentage, message, completed, error));
    }
}

void OrderedItemService::Tick() {
    // In a Reset run initItems_ is empty, so indexing it below would be out of range.
    if (!isInProgress_ || orderedItemType_ != OrderedItemType::Init) return;
    const IOrderedInitItem& item = *initItems_[currentItemIndex_];
    const float share = eachItemPercentage_;
    // With 3 items the share is 34: the second item half done gives 34 + 17 = 51, and the third at
    // full progress gives 102, clamped to 100.
    const float progress = std::clamp(share * static_cast<float>(currentItemIndex_) + share * item.LoadingProgress(),
                                      0.0f, TOTAL_PERCENTAGE);
    // Keeps announced values strictly rising, even if an item's own progress stalls or falls back.
    if (progress <= currentPercentage_) return;
    currentPercentage_ = progress;
    FireStatus(progress, item.LoadingMessage(), false, false);
}

}  // namespace kq::lib::startup
