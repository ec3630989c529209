#pragma once
// Carries reports on: an entity listed in a report of a class its TriggerOnResolutionComponent names
// is triggered, with itself as source, while that report is being delivered. It stays armed for
// further reports unless a rule disarms it. Acts only through reports; its Trigger does nothing.
#include <utility>

#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IActiveResolution.hpp"
#include "board/resolution/ISystemsResolvedListener.hpp"
#include "board/resolution/ITriggerInvoker.hpp"

namespace kq::lib::rack::systems {

class TriggerOnResolutionSystem : public BaseResolutionSystem,
                                  public IActiveResolution,
                                  public ITriggerInvoker,
                                  public ISystemsResolvedListener {
public:
    void Trigger(const HexCellEntityPtr&, const HexCellEntityPtr&) override {}
    void SetTriggerEntity(TriggerEntityAction triggerEntity) override { triggerEntity_ = std::move(triggerEntity); }
    void SystemResolvedHandler(registry::TypeId resolvedSystem, const ResolvedEntities& entities) override;

private:
    TriggerEntityAction triggerEntity_;
};

}  // namespace kq::lib::rack::systems
