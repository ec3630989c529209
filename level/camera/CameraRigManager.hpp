#pragma once
// Translates between board rows and camera heights for the level's camera rig: keeps the lowest
// row in view, reports every row the camera passes, and runs the intro scroll, the scroll to the
// board's lowest row, moves to a row and the reset to the top of the board.
#include <functional>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/grid/IGridManager.hpp"
#include "level/camera/CameraRigView.hpp"
#include "level/camera/IScreenDimming.hpp"
#include "level/config/GameModesConfiguration.hpp"
#include "platform/input/Event.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/render/Camera.hpp"

namespace kq::qb::bubbleshooter {

class CameraRigManager {
public:
    CameraRigManager(const BubbleShooterConfiguration& configuration, lib::rack::IGridManager& grid);
    ~CameraRigManager();
    CameraRigManager(const CameraRigManager&) = delete;
    CameraRigManager& operator=(const CameraRigManager&) = delete;

    // The rig of the level scene; the scene hands it over when it is built.
    void SetCameraRigView(CameraRigView& view) { view_ = engine::ObjectRef<CameraRigView>(view); }

    // Takes the game mode's framing and scroll speed, sets up the rig and follows its moves; the
    // touch layer then projects touches through the rig's bubbles camera.
    void Initialize(const RackViewConfig& rackViewConfig);

    CameraRigView* GetCameraRigView() const { return view_.Get(); }
    engine::Vector3 Position() const { return view_->Position(); }
    engine::Transform& Transform() const { return view_->GetTransform(); }
    // How far in front of the rig a touch is projected to reach the board plane.
    float GameplayFieldDistance() const;
    int CurrentCameraRow() const { return currentCameraRow_; }
    float RackScrollSpeed() const { return rackScrollSpeed_; }

    // The camera position that shows `row` as the lowest row in view.
    engine::Vector3 CalculateCameraPositionForRow(int row) const;
    // The lowest row in view from a camera position.
    int CalculateRowForCameraPosition(engine::Vector3 position) const;

    void ResetPositionToTopOfRack();
    // Each move returns its duration in seconds (0 when the camera is already there).
    float PlayIntro(float startDelay, std::function<void()> onComplete);
    float FastForward(std::function<void()> onComplete);
    float MoveToRackEnd(std::function<void()> onComplete);
    float MoveToRow(int row);
    void Shake(float duration, engine::Vector3 strength, int vibrato);
    void SetPosition(engine::Vector3 position);
    // Follows the rig and takes the platform camera's projection.
    void SetLinkedCanvasCamera(render::Camera* camera);

    // The dimming on the rig's platform camera object, found on first ask and kept while it
    // lives; null when there is none.
    IScreenDimming* ScreenDimming();

    // Raised once for every row the camera passes, in the order it passes them.
    ::input::Event<int> RowUpdated;

private:
    float MoveTo(int row, float speed, float minTime, float delay, std::function<void()> onComplete);
    void OnTransformUpdated(engine::Transform& rig);
    tween::Ease ScrollEase() const;
    void RegisterTouchProjection();

    const BubbleShooterConfiguration& configuration_;
    lib::rack::IGridManager& grid_;
    engine::ObjectRef<CameraRigView> view_;
    render::Camera* linkedCanvasCamera_ = nullptr;
    RackViewConfig rackViewConfig_;
    float rackScrollSpeed_ = 0.0f;
    int currentCameraRow_ = 0;
    ::input::TouchInput* registeredProjector_ = nullptr;
    engine::ObjectRef<engine::Component> dimmingComponent_;
    IScreenDimming* dimming_ = nullptr;
};

}  // namespace kq::qb::bubbleshooter
