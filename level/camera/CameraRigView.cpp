/*
 * Places the camera rig at the depth where the play field fits the screen, then moves it in x and
 * y at that depth. Construct and SetCameras supply what Initialize needs; Initialize derives
 * rigPositionZ_, which SetPosition and Move then put into every target. Scrolling moves the rig's
 * own transform and raises TransformUpdated at each step, while shaking moves only the inner
 * container, so the two can run together without disturbing row tracking. The level-complete
 * signal fades the widescreen borders and then switches them off.
 */
#include "level/camera/CameraRigView.hpp"

#include <algorithm>
#include <cmath>

#include "level/signals/LevelCompleteLabelStateEnteredSignal.hpp"
#include "platform/engine/Device.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter {
namespace {
constexpr float DegreesToRadians = 3.14159265358979f / 180.0f;
using LevelCompleteLabel = kq::lib::bubbleshooter::signals::LevelCompleteLabelStateEnteredSignal;
}  // namespace

// Keeps the configuration's address, so that object must outlive the view. The subscription made
// here is undone in OnDestroy.
void CameraRigView::Construct(const BubbleShooterConfiguration& configuration, float wideScreenBorderFadeDuration,
                              di::SignalBus* signalBus) {
    configuration_ = &configuration;
    borderFadeDuration_ = wideScreenBorderFadeDuration;
    signalBus_ = signalBus;
    if (signalBus_ != nullptr) {
        signalBus_->Subscribe<LevelCompleteLabel>(this, &CameraRigView::OnLevelCompleteLabel);
    }
}

void CameraRigView::SetCameras(render::Camera* background, render::Camera* bubbles, render::Camera* platform,
                               std::vector<render::Camera*> rigCameras) {
    background_ = background;
    bubbles_ = bubbles;
    platform_ = platform;
    rigCameras_ = std::move(rigCameras);
}

void CameraRigView::OnDestroy() {
    // The tween callbacks hold raw pointers to the rig and the inner container, so neither may run
    // on after the component.
    move_.Kill();
    shake_.Kill();
    if (signalBus_ != nullptr) signalBus_->TryUnsubscribe<LevelCompleteLabel>(this, &CameraRigView::OnLevelCompleteLabel);
}

void CameraRigView::Initialize() { ConfigureCameras(); }

void CameraRigView::ConfigureCameras() {
    if (configuration_ == nullptr) {
        engine::Log::Error("CameraRigView: Initialize before Construct; the cameras keep their set-up.");
        return;
    }
    const auto& facts = engine::Device::Facts();
    const float screenAspect = static_cast<float>(facts.ScreenWidth) / static_cast<float>(facts.ScreenHeight);
    const float fieldAspect = configuration_->GameplayFieldAspectRatio();
    const float fieldHeight = configuration_->GameplayFieldSize().y;
    // With field height 10 and field aspect 0.6, a screen of aspect 0.5 needs a visible height of
    // 0.6 * 10 / 0.5 = 12, while one of aspect 0.75 keeps 10 and gets borders.
    const float fov = configuration_->CameraFieldOfView();
    // A screen narrower than the field fits the field's width; otherwise its height.
    const float visibleHeight = fieldAspect > screenAspect ? fieldAspect * fieldHeight / screenAspect : fieldHeight;
    // Half the visible height over the tangent of half the field of view is the distance at which
    // that height fills the view; the sign puts the rig on the negative side of the board. Height
    // 12 at 60 degrees gives about -10.39.
    rigPositionZ_ = -(visibleHeight * 0.5f) / std::tan(fov * 0.5f * DegreesToRadians);
    const engine::Vector3 p = GetTransform().Position();
    GetTransform().SetPosition({p.x, p.y, rigPositionZ_});

    for (render::Camera* camera : rigCameras_) camera->SetFieldOfView(fov);
    // Picks the vertical angle that makes the texture show the same width as the screen. At 60
    // degrees, screen aspect 0.5 and texture aspect 1, that is about 32.2 degrees. A texture
    // aspect of 0 or less takes the rig's angle unchanged.
    if (blitCamera_ != nullptr) {
        blitCamera_->SetFieldOfView(
            blitTextureAspect_ > 0.0f
                ? 2.0f * std::atan(std::tan(fov * 0.5f * DegreesToRadians) * screenAspect / blitTextureAspect_) /
                      DegreesToRadians
                : fov);
    }
    // The border is made only while none exists, so a repeated Initialize does not add a second
    // one.
    if (fieldAspect < screenAspect && !widescreenBorder_) {
        if (!borderFactory_) {
            engine::Log::Error("CameraRigView: the screen is wider than the field but no border template is set.");
            return;
        }
        widescreenBorder_ = engine::ObjectRef<engine::GameObject>(borderFactory_(GetTransform()));
        // In the board plane, straight ahead of the rig.
        if (widescreenBorder_) widescreenBorder_->GetTransform().SetLocalPosition({0, 0, -rigPositionZ_});
    }
}

engine::Vector3 CameraRigView::Position() const { return GetTransform().Position(); }

// The running move is stopped first, or its next step would overwrite this position.
// TransformUpdated is not raised, so listeners learn of the new place only with the next move's
// steps.
void CameraRigView::SetPosition(engine::Vector3 position) {
    move_.Kill();
    GetTransform().SetPosition({position.x, position.y, rigPositionZ_});
}

float CameraRigView::Move(engine::Vector3 position, float speed, float minTime, tween::Ease easing, float delay,
                          std::function<void()> onComplete) {
    // Stopped before the distance check, so even a request for the current position ends a move in
    // progress.
    move_.Kill();
    const engine::Vector3 target{position.x, position.y, rigPositionZ_};
    const float distance = engine::Vector3::Distance(Position(), target);
    float duration = minTime;
    if (speed > 0.0f) {
        // At speed 4 with a minimum of 1 second, a distance of 12 takes 3 seconds, and a distance
        // of 2 takes 1 rather than 0.5.
        duration = std::max(minTime, distance / speed);
    } else {
        // A speed of 0 would make the move endless and hold up whoever waits for it.
        engine::Log::Error("CameraRigView: scroll speed " + std::to_string(speed) +
                           " is not above 0; the move takes the minimum time.");
    }
    // Here onComplete runs before Move returns and the delay is skipped, so callers must be ready
    // for the callback during the call.
    if (distance < MinMoveDistance) {
        if (onComplete) onComplete();
        return 0.0f;
    }
    engine::Transform* rig = &GetTransform();
    move_ = tween::To<engine::Vector3>([rig] { return rig->Position(); },
                                       [this, rig](engine::Vector3 p) {
                                           // The rig moves before the event goes out, so listeners
                                           // read the new position from the transform.
                                           rig->SetPosition(p);
                                           TransformUpdated.Invoke(*rig);
                                       },
                                       target, duration)
                .SetDelay(delay)
                .SetEase(easing)
                .SetLink(Token());
    if (onComplete) move_.OnComplete(std::move(onComplete));
    return duration;
}

// A new shake may start while the last one has the container off centre; setting it to zero on
// completion brings it back to rest either way.
void CameraRigView::Shake(float duration, engine::Vector3 strength, int vibrato) {
    if (innerContainer_ == nullptr) return;
    shake_.Kill();
    engine::Transform* inner = innerContainer_;
    shake_ = tween::Shake([inner] { return inner->LocalPosition(); },
                          [inner](engine::Vector3 p) { inner->SetLocalPosition(p); }, duration, strength, vibrato,
                          ShakeRandomness, true)
                 .SetLink(Token())
                 .OnComplete([inner] { inner->SetLocalPosition(engine::Vector3::Zero()); });
}

void CameraRigView::OnLevelCompleteLabel() {
    if (!widescreenBorder_) return;
    // The completion holds its own testable reference, as the border may be destroyed before the
    // fade ends.
    engine::ObjectRef<engine::GameObject> border = widescreenBorder_;
    tween::To<float>([this] { return borderAlpha_; }, [this](float a) { borderAlpha_ = a; }, 0.0f, borderFadeDuration_)
        .SetEase(tween::Ease::InOutSine)
        .SetLink(Token())
        .OnComplete([border] {
            if (border) border->SetActive(false);
        });
}

}  // namespace kq::qb::bubbleshooter
