/*
 * Turns board rows into camera heights and back, and drives the rig view with the results. Row
 * requests go through MoveTo, which computes the target position and hands it to the view's tween;
 * each tween step returns through OnTransformUpdated, which moves the linked canvas camera and
 * raises RowUpdated for the rows passed. Initialize must run after the scene has handed over the
 * rig, because it sets the scroll speed and framing and subscribes to the rig's steps. Most calls
 * that need the rig do nothing or return 0 without one.
 */
#include "level/camera/CameraRigManager.hpp"

#include <cmath>

#include "board/RackAnchors.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/input/TouchInput.hpp"

namespace kq::qb::bubbleshooter {

CameraRigManager::CameraRigManager(const BubbleShooterConfiguration& configuration, lib::rack::IGridManager& grid)
    : configuration_(configuration), grid_(grid) {}

// The step listener captures this, so it has to go before the manager does. The projector is
// cleared only if the current touch input is still the instance it was registered with, so a
// replaced one is not touched.
CameraRigManager::~CameraRigManager() {
    if (view_) view_->TransformUpdated.Remove(this);
    if (registeredProjector_ != nullptr && registeredProjector_ == ::input::TouchInput::Instance()) {
        registeredProjector_->SetWorldProjector(nullptr);
    }
}

// Dereferences view_ without a check, so call it only once a rig is known to exist, as Initialize
// does. The projector holds a reference that can be tested rather than a raw pointer, and yields
// the zero vector once the camera is gone.
void CameraRigManager::RegisterTouchProjection() {
    ::input::TouchInput* touch = ::input::TouchInput::Instance();
    render::Camera* camera = view_->Bubbles();
    if (touch == nullptr || camera == nullptr) return;
    // Touches reach the world through the rig's bubbles camera while the level lives.
    touch->SetWorldProjector([ref = engine::ObjectRef<render::Camera>(camera)](engine::Vector2 p, float distance) {
        return ref ? ref->ScreenToWorldPoint({p.x, p.y, distance}) : engine::Vector3::Zero();
    });
    registeredProjector_ = touch;
}

void CameraRigManager::Initialize(const RackViewConfig& rackViewConfig) {
    rackViewConfig_ = rackViewConfig;
    // Any override of 0 or less, including the default -1, falls back to the general scroll speed.
    rackScrollSpeed_ = rackViewConfig.RackScrollSpeedOverride() > 0.0f ? rackViewConfig.RackScrollSpeedOverride()
                                                                       : configuration_.RackScrollSpeed();
    if (!view_) {
        engine::Log::Error("CameraRigManager: no camera rig in the scene.");
        return;
    }
    view_->Initialize();
    // Removing first keeps a repeated Initialize from registering the listener twice, which would
    // handle each step twice.
    view_->TransformUpdated.Remove(this);
    view_->TransformUpdated.Add(this, [this](engine::Transform& rig) { OnTransformUpdated(rig); });
    RegisterTouchProjection();
}

float CameraRigManager::GameplayFieldDistance() const { return view_ ? std::fabs(view_->RigPositionZ()) : 0.0f; }

// Works from the top edge of the view, then drops half the field height to reach its centre. With
// 10 rows on screen, cell height 1, rack y 0, hide amount 0.5 and field height 10, row 14 gives
// first row 5, 5.5 hidden rows, top -5.5 * 0.75 + 0.5 = -3.625 and camera y -8.625. The hide
// amount applies only once the view has left row 0.
engine::Vector3 CameraRigManager::CalculateCameraPositionForRow(int row) const {
    const int rowsOnScreen = configuration_.RowsOnScreen();
    const float cellHeight = configuration_.HexCellSize().y;
    // The first visible row when `row` is the lowest one in view.
    const int firstRow = std::max(0, row - rowsOnScreen + 1);
    const float hiddenRows = firstRow > 0 ? static_cast<float>(firstRow) + rackViewConfig_.TopRowHideAmount()
                                          : static_cast<float>(firstRow);
    float top = lib::rack::RackAnchors::RackPosition.y - hiddenRows * cellHeight * 0.75f + cellHeight * 0.5f;
    // A board shorter than a screen leaves room below its last row.
    if (row - rowsOnScreen + 1 < 0) top += rackViewConfig_.EndOfRackAdditionalSpace();
    return {0.0f, top - configuration_.GameplayFieldSize().y * 0.5f, 0.0f};
}

// Looks up the row at the top edge of the view and counts down a screen: top row 5 with 10 rows on
// screen gives 14. The result is not limited to rows the board has.
int CameraRigManager::CalculateRowForCameraPosition(engine::Vector3 position) const {
    const engine::Vector3 topOfView{position.x, position.y + configuration_.GameplayFieldSize().y * 0.5f, position.z};
    return grid_.ConvertWorldToOffsetCoordinates(topOfView).y + configuration_.RowsOnScreen() - 1;
}

void CameraRigManager::ResetPositionToTopOfRack() { SetPosition(CalculateCameraPositionForRow(0)); }

tween::Ease CameraRigManager::ScrollEase() const {
    const int value = configuration_.RackScrollEase();
    // Checked before the cast, since the value comes from configuration as a plain int.
    // InOutBounce is the highest value accepted, so an ease numbered above it would be rejected
    // here.
    if (value < 0 || value > static_cast<int>(tween::Ease::InOutBounce)) {
        engine::Log::Error("CameraRigManager: unknown scroll ease " + std::to_string(value) + "; scrolling linearly.");
        return tween::Ease::Linear;
    }
    return static_cast<tween::Ease>(value);
}

float CameraRigManager::MoveTo(int row, float speed, float minTime, float delay, std::function<void()> onComplete) {
    if (!view_) return 0.0f;
    return view_->Move(CalculateCameraPositionForRow(row), speed, minTime, ScrollEase(), delay, std::move(onComplete));
}

// The returned duration leaves out startDelay, so a caller timing the whole intro has to add it.
float CameraRigManager::PlayIntro(float startDelay, std::function<void()> onComplete) {
    return MoveTo(grid_.CurrentLowestRow(), configuration_.RackIntroScrollSpeed(), 0.0f, startDelay,
                  std::move(onComplete));
}

float CameraRigManager::FastForward(std::function<void()> onComplete) {
    return MoveTo(grid_.CurrentLowestRow(), configuration_.RackIntroScrollFastSpeed(), 0.0f, 0.0f,
                  std::move(onComplete));
}

// Uses the speed chosen in Initialize, and lasts at least the configured minimum time however
// short the way is.
float CameraRigManager::MoveToRackEnd(std::function<void()> onComplete) {
    return MoveTo(grid_.CurrentLowestRow(), rackScrollSpeed_, configuration_.MinRackScrollTime(), 0.0f,
                  std::move(onComplete));
}

float CameraRigManager::MoveToRow(int row) {
    return MoveTo(row, rackScrollSpeed_, configuration_.MinRackScrollTime(), 0.0f, nullptr);
}

void CameraRigManager::Shake(float duration, engine::Vector3 strength, int vibrato) {
    if (view_) view_->Shake(duration, strength, vibrato);
}

void CameraRigManager::SetPosition(engine::Vector3 position) {
    if (view_) view_->SetPosition(position);
}

void CameraRigManager::SetLinkedCanvasCamera(render::Camera* camera) {
    // Kept as a raw pointer and used on every step, so pass null before the camera is destroyed.
    // The projection is copied only once, here; later steps carry over position and rotation
    // alone.
    linkedCanvasCamera_ = camera;
    if (camera == nullptr || !view_ || view_->Platform() == nullptr) return;
    const render::Camera& platform = *view_->Platform();
    camera->SetOrthographic(platform.Orthographic());
    camera->SetFieldOfView(platform.FieldOfView());
    camera->SetFarClipPlane(platform.FarClipPlane());
    camera->SetNearClipPlane(platform.NearClipPlane());
}

void CameraRigManager::OnTransformUpdated(engine::Transform& rig) {
    if (linkedCanvasCamera_ != nullptr) {
        linkedCanvasCamera_->GetTransform().SetPositionAndRotation(rig.Position(), rig.Rotation());
    }
    const int row = CalculateRowForCameraPosition(rig.Position());
    if (row == currentCameraRow_) return;
    const int from = currentCameraRow_;
    // Stored before the events go out, so a listener that reads CurrentCameraRow sees the final
    // row during each of them.
    currentCameraRow_ = row;
    const int step = row > from ? 1 : -1;
    // One step can cross several rows: from 9 to 12 this raises 10, 11 and 12, and from 12 to 10
    // it raises 11 and 10. The row left behind is not raised.
    for (int passed = from + step; passed != row + step; passed += step) RowUpdated.Invoke(passed);
}

IScreenDimming* CameraRigManager::ScreenDimming() {
    // dimming_ and dimmingComponent_ point at the same object; only the second can tell whether it
    // still lives. A failed search is not remembered, so the next call looks again.
    if (dimming_ != nullptr && dimmingComponent_) return dimming_;
    dimming_ = nullptr;
    const CameraRigView* view = view_.Get();
    render::Camera* platform = view != nullptr ? view->Platform() : nullptr;
    if (platform == nullptr) return nullptr;
    for (engine::Component* component : platform->GetGameObject().Components()) {
        if (auto* dimming = dynamic_cast<IScreenDimming*>(component)) {
            dimming_ = dimming;
            dimmingComponent_ = engine::ObjectRef<engine::Component>(component);
            break;
        }
    }
    return dimming_;
}

}  // namespace kq::qb::bubbleshooter
