/*
 * Builds the platform and its character once start-up reports completion, then serves requests to
 * attach objects, toggle the shadow and follow the camera rig. Initialize subscribes, the
 * completion handler unsubscribes and calls Init, and Init stores a reference to the platform's
 * view. The later operations go through that reference and do nothing, log an error or return null
 * when it is empty. Disable undoes either stage.
 */
#include "level/headless/PlatformManager.hpp"

#include "foundation/startup/OrderedInitStatusSignal.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

using lib::startup::OrderedInitStatusSignal;

// The template factory, character manager and camera rig may be null and are checked before use;
// the referenced objects must outlive this one.
PlatformManager::PlatformManager(INamedTemplateFactory* templates, const BubbleShooterConfiguration& config,
                                 di::SignalBus& signalBus, GrulkManager* grulkManager, ICameraRigTransform* cameraRig,
                                 engine::SceneManager& scenes)
    : templates_(templates), config_(config), signalBus_(signalBus), grulkManager_(grulkManager),
      cameraRig_(cameraRig), scenes_(scenes) {}

PlatformManager::~PlatformManager() {
    // Only a live subscription on a bus that has not ended is removed. The platform itself is
    // destroyed by Disable, not here.
    if (subscribed_ && !signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<OrderedInitStatusSignal>(this, &PlatformManager::OnOrderedInitStatus);
    }
}

void PlatformManager::Initialize() {
    if (subscribed_) return;
    subscribed_ = true;
    signalBus_.Subscribe<OrderedInitStatusSignal>(this, &PlatformManager::OnOrderedInitStatus);
}

void PlatformManager::Disable() {
    if (subscribed_ && !signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<OrderedInitStatusSignal>(this, &PlatformManager::OnOrderedInitStatus);
    }
    subscribed_ = false;
    if (auto* view = platformContainerView_.Get()) scenes_.Destroy(view->GetGameObject());
    // Clearing the reference sends later calls down their no-platform branches.
    platformContainerView_ = {};
}

void PlatformManager::OnOrderedInitStatus(const OrderedInitStatusSignal& signal) {
    if (!signal.IsLoadingCompleted()) return;
    // Unsubscribing before Init keeps a second completed status from building another platform.
    signalBus_.TryUnsubscribe<OrderedInitStatusSignal>(this, &PlatformManager::OnOrderedInitStatus);
    subscribed_ = false;
    Init();
}

void PlatformManager::Init() {
    const engine::Vector3 at = config_.PlatformPosition();
    const std::string& prefab = config_.PlatformContainerPrefab();
    engine::GameObject* platform = nullptr;
    if (templates_ != nullptr && !prefab.empty()) {
        platform = templates_->Instantiate(prefab, at, engine::Quaternion::Identity(), nullptr);
        if (platform == nullptr) engine::Log::Error("Platform template \"" + prefab + "\" not found; a bare platform stands in");
    }
    // Reached silently without a factory or a template name, and after the error above when the
    // template is not found.
    if (platform == nullptr) {
        platform = &scenes_.CreateObject("PlatformContainer");
        platform->GetTransform().SetPositionAndRotation(at, engine::Quaternion::Identity());
    }
    auto* view = platform->GetComponent<bubbleshooter::PlatformContainerView>();
    // A template may already carry the view; otherwise it is added, since the other methods reach
    // the platform through it.
    if (view == nullptr) view = &platform->AddComponent<bubbleshooter::PlatformContainerView>();
    platformContainerView_ = view->Ref<bubbleshooter::PlatformContainerView>();

    // Rows are three quarters of a cell apart: the platform rises with the grid's extra rows.
    const float raise = config_.HexCellSize().y * 0.75f * static_cast<float>(config_.MaxAdditionalRows());
    auto& transform = platform->GetTransform();
    // A cell height of 1.0 and 4 extra rows give a raise of 3.0. It is applied before the
    // character is made, so the parent passed below already stands at its final height.
    transform.SetPosition(transform.Position() + engine::Vector3{0.0f, raise, 0.0f});

    if (grulkManager_ == nullptr) return;
    engine::GameObject* grulk =
        grulkManager_->InstantiateGrulk(config_.GrulkPosition(), engine::Quaternion::Euler(config_.GrulkRotation()),
                                        &transform, GrulkAnimationParameters::EnterBubbleShooter);
    // The local position is read before reparenting, so the same coordinates are then measured
    // from the character root.
    if (grulk != nullptr) AddToPlatform(*grulk, grulk->GetTransform().LocalPosition());
}

void PlatformManager::AddToPlatform(engine::GameObject& object, engine::Vector3 localPosition) {
    auto* view = platformContainerView_.Get();
    if (view == nullptr) {
        engine::Log::Error("AddToPlatform(\"" + object.Name() + "\") before the platform exists");
        return;
    }
    auto& transform = object.GetTransform();
    // Saved before SetParent, which may rewrite local values, and put back afterwards: a local
    // scale of 2 stays 2 under any parent.
    const engine::Vector3 scale = transform.LocalScale();
    transform.SetParent(&view->CharacterRoot(), true);
    transform.SetLocalPosition(localPosition);
    transform.SetLocalScale(scale);
    // The set of shadow casters has changed, so the projector must be marked dirty.
    view->RefreshShadows();
}

void PlatformManager::AddCritterToPlatform(engine::GameObject& object, int index) {
    auto* view = platformContainerView_.Get();
    if (view == nullptr) {
        engine::Log::Error("AddCritterToPlatform(\"" + object.Name() + "\") before the platform exists");
        return;
    }
    const auto& points = view->CritterBabySpawnPoints();
    // With three spawn points, 0 to 2 are accepted while -1 and 3 are logged and leave the object
    // where it was.
    if (index < 0 || index >= static_cast<int>(points.size())) {
        engine::Log::Error("AddCritterToPlatform: no spawn point " + std::to_string(index));
        return;
    }
    object.GetTransform().SetParent(points[static_cast<std::size_t>(index)], false);
    view->RefreshShadows();
}

void PlatformManager::ToggleShadow(bool enabled) {
    if (auto* view = platformContainerView_.Get()) view->ToggleGrulkShadow(enabled);
}

void PlatformManager::AttachPlatformToCameraRig() {
    auto* view = platformContainerView_.Get();
    if (view == nullptr || cameraRig_ == nullptr) return;
    // The offset is taken at this moment, so the platform should already be in its intended place
    // relative to the rig.
    view->ConnectPositionToTransform(cameraRig_->RigTransform());
}

void PlatformManager::DetachPlatform() {
    if (auto* view = platformContainerView_.Get()) view->DropTransformConnection();
}

// Although const, this can add the container node to the platform on first use.
engine::Transform* PlatformManager::EndLevelCelebrationContainer() const {
    auto* view = platformContainerView_.Get();
    return view == nullptr ? nullptr : &view->EndLevelCelebrationContainer();
}

}  // namespace kq::qb::bubbleshooter
