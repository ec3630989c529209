#pragma once
// Runs a list of start-up (or reset) items strictly one after another, announces the overall
// progress of a start-up run every frame through the bus, and stops at the first failure.
// Each callback given to an item belongs to one run and one position: a report of an ended run,
// of a position that already reported, or after the end is ignored with a warning.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/LifetimeToken.hpp"
#include "foundation/startup/IOrderedInitItem.hpp"
#include "foundation/startup/IOrderedResetItem.hpp"
#include "foundation/startup/OrderedItemType.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::startup {

class OrderedItemService : public di::ITickable {
public:
    // The full scale of the progress.
    static constexpr float TOTAL_PERCENTAGE = 100.0f;

    // Fires OrderedInitStatusSignal, OrderedResetStatusSignal and OrderedInitItemLoadedSignal
    // on the bus, which must declare them.
    using Inject = di::Deps<di::SignalBus&>;
    explicit OrderedItemService(di::SignalBus& signalBus);

    // Starts an Init run; refused with an error log while a run is in progress.
    void StartOrderedInitialization(std::vector<std::shared_ptr<IOrderedInitItem>> items);
    // Starts a Reset run; refused with an error log while a run is in progress.
    void StartOrderedReset(std::vector<std::shared_ptr<IOrderedResetItem>> items);

    // Announces the progress of an Init run when it has risen since the last announcement.
    void Tick() override;

    bool IsInProgress() const { return isInProgress_; }

private:
    bool RefuseWhileRunning() const;
    void BeginRun(OrderedItemType type, size_t count);
    void StartNextItem();
    // True for the first report of the current position of the current run; warns otherwise.
    bool AcceptReport(uint64_t run, int position);
    void OnItemSuccess(uint64_t run, int position);
    void OnItemFailure(uint64_t run, int position, const std::string& message);
    void FireStatus(float percentage, const std::string& message, bool completed, bool error);
    size_t ItemCount() const;

    di::SignalBus& signalBus_;
    bool isInProgress_ = false;
    std::vector<std::shared_ptr<IOrderedInitItem>> initItems_;
    std::vector<std::shared_ptr<IOrderedResetItem>> resetItems_;
    OrderedItemType orderedItemType_ = OrderedItemType::Init;
    int currentItemIndex_ = -1;
    float eachItemPercentage_ = 0.0f;
    float currentPercentage_ = -1.0f;
    uint64_t run_ = 0;
    bool positionReported_ = false;
    // Item callbacks that outlive the service do nothing.
    engine::Lifetime lifetime_;
};

}  // namespace kq::lib::startup
