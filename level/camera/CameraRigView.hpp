#pragma once
// The level's camera rig: a perspective rig that looks at the board plane (depth 0) from a fixed
// negative depth sized to the screen, scrolls only in x and y, shakes its inner container, adds
// widescreen borders on screens wider than the play field and reports every step of a move.
#include <functional>
#include <vector>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/input/Event.hpp"
#include "platform/render/Camera.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::lib::bubbleshooter::signals {
struct LevelCompleteLabelStateEnteredSignal;
}

namespace kq::qb::bubbleshooter {

class CameraRigView final : public engine::Component {
public:
    // Below this distance a move is already where it should be.
    static constexpr float MinMoveDistance = 0.01f;
    static constexpr float ShakeRandomness = 90.0f;

    // Makes the widescreen-border object under the rig (the border template's instance).
    using BorderFactory = std::function<engine::GameObject*(engine::Transform& rig)>;

    // What the scene supplies before Initialize; the bus (optional) brings the border fade.
    void Construct(const BubbleShooterConfiguration& configuration, float wideScreenBorderFadeDuration,
                   di::SignalBus* signalBus);
    void SetCameras(render::Camera* background, render::Camera* bubbles, render::Camera* platform,
                    std::vector<render::Camera*> rigCameras);
    // A camera that renders into a texture of the given aspect (width / height).
    void SetBlitCamera(render::Camera* camera, float textureAspect) {
        blitCamera_ = camera;
        blitTextureAspect_ = textureAspect;
    }
    void SetInnerContainer(engine::Transform* inner) { innerContainer_ = inner; }
    void SetBorderFactory(BorderFactory factory) { borderFactory_ = std::move(factory); }

    // Sizes the rig's depth and the cameras' fields of view to the screen; adds borders if needed.
    void Initialize();
    // Stops any move and places the rig at (x, y) of the position, at the rig's depth.
    void SetPosition(engine::Vector3 position);
    // Moves to (x, y) of the position over max(minTime, distance / speed) after the delay; returns
    // the duration, or 0 when already there (onComplete then runs at once).
    float Move(engine::Vector3 position, float speed, float minTime, tween::Ease easing, float delay,
               std::function<void()> onComplete);
    void Shake(float duration, engine::Vector3 strength, int vibrato);

    engine::Vector3 Position() const;
    float RigPositionZ() const { return rigPositionZ_; }
    render::Camera* Background() const { return background_; }
    render::Camera* Bubbles() const { return bubbles_; }
    render::Camera* Platform() const { return platform_; }
    engine::GameObject* WidescreenBorder() const { return widescreenBorder_.Get(); }
    // The borders' opacity; the fade on the level-complete label takes it to 0.
    float BorderAlpha() const { return borderAlpha_; }

    // Raised on every step of a move, with the rig's transform.
    ::input::Event<engine::Transform&> TransformUpdated;

protected:
    void OnDestroy() override;

private:
    void ConfigureCameras();
    void OnLevelCompleteLabel();

    const BubbleShooterConfiguration* configuration_ = nullptr;
    float borderFadeDuration_ = 0.0f;
    di::SignalBus* signalBus_ = nullptr;
    render::Camera* background_ = nullptr;
    render::Camera* bubbles_ = nullptr;
    render::Camera* platform_ = nullptr;
    std::vector<render::Camera*> rigCameras_;
    render::Camera* blitCamera_ = nullptr;
    float blitTextureAspect_ = 0.0f;
    engine::Transform* innerContainer_ = nullptr;
    BorderFactory borderFactory_;
    engine::ObjectRef<engine::GameObject> widescreenBorder_;
    float borderAlpha_ = 1.0f;
    float rigPositionZ_ = 0.0f;
    tween::Tween move_;
    tween::Tween shake_;
};

}  // namespace kq::qb::bubbleshooter
