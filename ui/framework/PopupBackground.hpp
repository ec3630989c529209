#pragma once
// The still picture beneath a popup. The scene cameras that may be frozen carry CaptureCamera,
// which lists them in the project's CameraCaptureService. A CanvasBackground on a screen's camera
// renders, when a popup over the screen asks, every listed camera that draws to the screen into
// one texture (in ascending depth, leaving out the popup's own camera) and switches them off; the
// popup shows the texture, so the scene beneath is drawn once instead of every frame. Dismissing
// the popup switches exactly those cameras on again and releases the texture.
//
// One texture is shared by all backgrounds, but it holds one live still at a time: a capture
// made while another popup's still is in use gets a texture of its own, so a popup over a popup
// does not overwrite the still the lower one shows.
#include <memory>
#include <vector>

#include "platform/di/Container.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderTexture.hpp"
#include "platform/ui/Event.hpp"

namespace qb::ui::framework {

class CameraCaptureService {
public:
    CameraCaptureService();
    ~CameraCaptureService();
    CameraCaptureService(const CameraCaptureService&) = delete;
    CameraCaptureService& operator=(const CameraCaptureService&) = delete;
    // The registry made last and still alive, or null; a background added at run time (a
    // template without one) is given it.
    static CameraCaptureService* Current();

    void AddCamera(render::Camera& camera);
    void RemoveCamera(render::Camera& camera);
    bool HasCamera(const render::Camera& camera) const;
    // The cameras still alive, in the order they were added.
    std::vector<render::Camera*> GetCameras() const;
    // Ends with the registry: what holds it checks before use (scene objects may outlive it).
    engine::LifetimeToken Token() const { return lifetime_.Token(); }

private:
    engine::Lifetime lifetime_;
    std::vector<engine::ObjectRef<render::Camera>> cameras_;
    CameraCaptureService* previous_ = nullptr;
};

class CaptureCamera : public engine::Component {
public:
    using InjectMembers = di::Deps<CameraCaptureService&>;
    void Construct(CameraCaptureService& service);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Register();
    CameraCaptureService* Service() const { return serviceAlive_.Alive() ? service_ : nullptr; }
    CameraCaptureService* service_ = nullptr;
    engine::LifetimeToken serviceAlive_;
    bool registered_ = false;
};

class CanvasBackground : public engine::Component {
public:
    using InjectMembers = di::Deps<CameraCaptureService&>;
    void Construct(CameraCaptureService& service) {
        cameraCaptureService_ = &service;
        serviceAlive_ = service.Token();
    }

    bool forceMultipleCameraCapture = true;
    bool forceUniqueCaptureTexture = false;

    // Makes the texture (screen size divided by scaling, in whole pixels, 24-bit depth) unless
    // the one this background uses exists.
    void Setup(float scaling, int format);
    // Switches the cameras to capture off, rendering each once into the texture first when
    // withCapture; the excluded camera is left alone.
    void DisableBackgroundCamAndCapture(render::Camera* excludedCamera, bool withCapture);
    // Switches the cameras of the last capture on again and releases the texture; nothing when
    // nothing is held.
    void EnableBackgroundCamAndRelease();
    // The texture this background uses (null before Setup and after the release).
    const std::shared_ptr<render::RenderTexture>& Capture() const { return inUse_; }
    // The cameras the last capture switched off.
    std::vector<render::Camera*> SourceCameras() const;
    bool Holding() const { return !sourceCameras_.empty() || inUse_ != nullptr; }

    // The texture shared by the backgrounds (null until one was made).
    static const std::shared_ptr<render::RenderTexture>& SharedCapture() { return SharedTexture(); }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    static std::shared_ptr<render::RenderTexture>& SharedTexture();
    static const CanvasBackground*& SharedUser();
    void Release();

    CameraCaptureService* cameraCaptureService_ = nullptr;
    engine::LifetimeToken serviceAlive_;
    std::vector<engine::ObjectRef<render::Camera>> sourceCameras_;
    std::shared_ptr<render::RenderTexture> uniqueCapture_;
    std::shared_ptr<render::RenderTexture> inUse_;
};

// Raises its events when its screen's camera is about to draw and has drawn.
class CanvasControllerCameraMonitor : public engine::Component {
public:
    ::ui::Event<> cameraPreRenderEvent;
    ::ui::Event<> cameraPostRenderEvent;
    // The cached camera, else the camera of the screen at the root of this hierarchy; an error
    // "No Camera found" and null when there is none.
    render::Camera* ControllerCamera();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ObjectRef<render::Camera> controllerCamera_;
    engine::ObjectRef<render::Camera> hooked_;
    int preHook_ = 0;
    int postHook_ = 0;
};

}  // namespace qb::ui::framework
