#pragma once
// The base of almost every board rule: owns the rule's SystemResolved event and reports under the
// rule's own exact class.
#include "board/resolution/IResolutionSystem.hpp"
#include "board/resolution/ResolvedEntitiesPool.hpp"

namespace kq::lib::rack::systems {

class BaseResolutionSystem : public virtual IResolutionSystem {
public:
    SystemResolvedEvent& SystemResolved() override { return systemResolved_; }

protected:
    // Raises SystemResolved with the rule's exact class and the list, when anyone is subscribed
    // (otherwise the report goes nowhere).
    void ReportResolution(const ResolvedEntities& entities) {
        if (systemResolved_.HasSubscribers()) {
            systemResolved_.Raise(registry::TypeIdOfObject(*this), entities);
        }
    }

    // The lists the rule builds its reports in, kept between calls.
    ResolvedEntitiesPool reportLists_;

private:
    SystemResolvedEvent systemResolved_;
};

}  // namespace kq::lib::rack::systems
