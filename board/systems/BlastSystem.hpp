#pragma once
// An area blast along fixed cube offsets from the entity (the character powers use it): every
// unresolved entity at those cells is resolved, except rotators and, when the entity carries a tag
// filter, entities whose tag the filter does not name. Reported with the blast entity first.
#include "board/components/BlastComponent.hpp"
#include "board/components/TagInteractionFilterComponent.hpp"
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IActiveResolution.hpp"
#include "board/resolution/IDropInvoker.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {

class BlastSystem : public BaseResolutionSystem, public IActiveResolution, public IDropInvoker {
public:
    using Inject = di::Deps<IGridManager&>;
    explicit BlastSystem(IGridManager& gridManager) : gridManager_(gridManager) {}

    void Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) override;

    // Resolves what the blast hits and reports the blast entity followed by the hits, in offset order.
    void TriggerBlast(const HexCellEntityPtr& blastEntity, const components::BlastComponent& blast,
                      const components::TagInteractionFilterComponent* tagInteractionFilterComponent);
    // A candidate cell's entity can be blasted: unresolved and not a rotator.
    static bool BlastEntitiesPredicate(const HexCellEntityPtr& entity);
    // Without a filter (or with an empty one) every candidate; otherwise those whose tag's exact class
    // the filter holds (an entity without tag never).
    static bool IsInteractable(const HexCellEntity& entity,
                               const components::TagInteractionFilterComponent* tagInteractionFilterComponent);

private:
    IGridManager& gridManager_;
};

}  // namespace kq::lib::rack::systems
