/*
 * Builds the scene objects of the escort mode and wires its effects and row limit, all within one
 * Enter call. The objects are created and positioned first, then the effect managers are
 * registered and the row limit is published, and only then are the objects announced and the state
 * finished. A missing template is logged and leaves an empty reference, and the sequence still
 * runs to its end. The row-limit callback outlives the state's own turn and lasts until Dispose.
 */
#include "level/escort/EscortModeInitializationState.hpp"

#include <algorithm>

#include "board/config/EscortModeConfiguration.hpp"
#include "board/signals/MaxRowsLimitUpdatedSignal.hpp"
#include "level/escort/IEscortModeRowsDestroyVfxManager.hpp"
#include "level/signals/EscortModeInitializedSignal.hpp"
#include "level/states/LevelStateTransitions.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

namespace {

// The template keeps its own local place under the parent: the escort object's template is what
// puts it in the cell every escort level leaves free.
engine::GameObject* Create(INamedTemplateFactory& factory, const std::string& prefab, engine::Transform* parent) {
    engine::GameObject* created = factory.InstantiateUnder(prefab, parent);
    if (created == nullptr) engine::Log::Error("EscortModeInitializationState: no template \"" + prefab + "\"");
    return created;
}

}  // namespace

EscortModeInitializationState::EscortModeInitializationState(
    const BubbleShooterConfiguration& configuration, INamedTemplateFactory& assetFactory, IRackViewManager& rackViewManager, di::SignalBus& signalBus,
    CameraRigManager& cameraRigManager, lib::configuration::ConfigsProvider& configsProvider,
    lib::rack::IGridManager& gridManager, IRackAnimationsManager& rackAnimationsManager,
    IRackVfxRegistry& rackVfxRegistry, IEscortModeRowsDestroyVfxManager& rowsDestroyVfxManager, EscortModeCharacterVfxManager& characterVfxManager)
    : configuration_(configuration),
      assetFactory_(assetFactory),
      rackViewManager_(rackViewManager),
      signalBus_(signalBus),
      cameraRigManager_(cameraRigManager),
      configsProvider_(configsProvider),
      gridManager_(gridManager),
      rackAnimationsManager_(rackAnimationsManager),
      rackVfxRegistry_(rackVfxRegistry),
      rowsDestroyVfxManager_(rowsDestroyVfxManager),
      characterVfxManager_(characterVfxManager) {}

EscortModeInitializationState::~EscortModeInitializationState() { Dispose(); }

void EscortModeInitializationState::Dispose() {
    // The destructor calls this as well, so a second call has to do nothing.
    if (!listening_) return;
    listening_ = false;
    rackAnimationsManager_.RackAnimationFinished().Remove(this);
}

void EscortModeInitializationState::Enter() {
    const auto escort = configsProvider_.Get<EscortModeConfiguration>();
    const BubbleShooterConfiguration& bubbleShooterConfiguration = configuration_;
    // Without a configuration the minimum is 0, and the limit simply follows the lowest row.
    minimumRows_ = escort ? escort->EndOfRackRowsOnScreen() : 0;

    engine::GameObject* escortObject =
        Create(assetFactory_, bubbleShooterConfiguration.EscortObjectPrefab(), rackViewManager_.Transform());
    if (escortObject != nullptr) {
        // Hidden here and switched on by the intro when it flies the object in.
        escortObject->SetActive(false);
        escortObject_ = escortObject->Ref();
    }

    engine::GameObject* rackEndGraphics = rackViewManager_.RackEndGraphics();
    engine::Transform* rackEndParent = rackEndGraphics == nullptr ? nullptr : &rackEndGraphics->GetTransform();
    engine::GameObject* rackEndCharacter =
        Create(assetFactory_, bubbleShooterConfiguration.RackendCharacterPrefab(), rackEndParent);
    if (rackEndCharacter != nullptr) {
        // The position is local to the rack-end graphics. A board 10 units wide puts the character
        // at x = 3, y = 4.
        rackEndCharacter->GetTransform().SetLocalPosition(
            {rackViewManager_.RackWidth() * RackEndCharacterWidthShare, RackEndCharacterHeight, 0.0f});
        rackEndCharacter_ = rackEndCharacter->Ref();
    }

    engine::GameObject* barrier =
        Create(assetFactory_, bubbleShooterConfiguration.EscortBarrierPrefab(), &cameraRigManager_.Transform());
    if (barrier != nullptr) {
        barrier->SetActive(false);
        rackBarrier_ = barrier->Ref();
    }

    rackVfxRegistry_.RegisterRackVfxManager(rowsDestroyVfxManager_);
    // The character manager ignores resolve results until the initialization signal below has
    // started it.
    rackVfxRegistry_.RegisterRackVfxManager(characterVfxManager_);

    // Entering the state again must not add a second callback.
    if (!listening_) {
        listening_ = true;
        rackAnimationsManager_.RackAnimationFinished().Add(this, [this] { UpdateMaxRowsLimit(); });
    }
    // Publishes a first limit now, since the callback runs only after a board animation has
    // finished.
    UpdateMaxRowsLimit();

    // Fired after the objects are in place, because the character manager derives its start cell
    // from the escort object's position. Any of the three pointers may be null.
    signalBus_.Fire(lib::bubbleshooter::signals::EscortModeInitializedSignal{escortObject_.Get(), rackEndCharacter_.Get(),
                                                                             rackBarrier_.Get()});
    TakeTransition(finiteStateMachine_, Finished(), "EscortModeInitializationState", "Finished");
}

void EscortModeInitializationState::UpdateMaxRowsLimit() {
    // Rows count from 0, so lowest row + 1 is the number of rows in use. With a minimum of 10,
    // lowest row 7 gives 10 and lowest row 12 gives 13.
    const int maxRows = std::max(gridManager_.CurrentLowestRow() + 1, minimumRows_);
    signalBus_.Fire(lib::rack::signals::MaxRowsLimitUpdatedSignal{maxRows});
}

}  // namespace kq::qb::bubbleshooter
