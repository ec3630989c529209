/*
 * Keeps a registry of cameras and swaps the ones that draw to the screen for a single picture.
 * CaptureCamera components enter and leave the registry as they are enabled and disabled. A
 * CanvasBackground first chooses its texture in Setup, then switches cameras off and renders them
 * into it, and later undoes both. Setup has to come before the capture, since without a texture
 * the cameras are switched off but not rendered. All backgrounds share one static texture and one
 * static record of who holds it. CanvasControllerCameraMonitor works apart from this, forwarding a
 * camera's draw hooks as events.
 */
#include "ui/framework/PopupBackground.hpp"

#include <algorithm>

#include "platform/engine/Device.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/storyboard/CanvasController.hpp"

namespace qb::ui::framework {

namespace {
CameraCaptureService*& CurrentRegistry() {
    static CameraCaptureService* current = nullptr;
    return current;
}
}  // namespace

CameraCaptureService::CameraCaptureService() : previous_(CurrentRegistry()) { CurrentRegistry() = this; }

// Registries nest: with A made first and B second, destroying B makes A current again.
CameraCaptureService::~CameraCaptureService() {
    if (CurrentRegistry() == this) CurrentRegistry() = previous_;
}

CameraCaptureService* CameraCaptureService::Current() { return CurrentRegistry(); }

void CameraCaptureService::AddCamera(render::Camera& camera) {
    // Both Construct and OnEnable may register the same camera; without this check it would be
    // listed, and so rendered, twice.
    if (!HasCamera(camera)) cameras_.emplace_back(&camera);
}

void CameraCaptureService::RemoveCamera(render::Camera& camera) {
    // Entries whose camera has been destroyed are dropped here too; until then GetCameras skips
    // them.
    std::erase_if(cameras_, [&camera](const auto& c) { return c.Get() == &camera || !c; });
}

bool CameraCaptureService::HasCamera(const render::Camera& camera) const {
    return std::any_of(cameras_.begin(), cameras_.end(), [&camera](const auto& c) { return c.Get() == &camera; });
}

std::vector<render::Camera*> CameraCaptureService::GetCameras() const {
    std::vector<render::Camera*> cameras;
    for (const auto& c : cameras_) {
        if (c) cameras.push_back(c.Get());
    }
    return cameras;
}

void CaptureCamera::Construct(CameraCaptureService& service) {
    service_ = &service;
    serviceAlive_ = service.Token();
    // If OnEnable ran before the service was given, it found none and registered nothing, so an
    // enabled component catches up here. A disabled one waits for its OnEnable.
    if (IsActiveAndEnabled()) Register();
}

void CaptureCamera::Register() {
    CameraCaptureService* service = Service();
    if (service == nullptr) return;
    if (auto* camera = GetGameObject().GetComponent<render::Camera>()) {
        service->AddCamera(*camera);
        // Set only once a camera was really handed over, so OnDisable has something to take back.
        registered_ = true;
    }
}

void CaptureCamera::OnEnable() { Register(); }

void CaptureCamera::OnDisable() {
    CameraCaptureService* service = Service();
    if (service == nullptr || !registered_) return;
    if (auto* camera = GetGameObject().GetComponent<render::Camera>()) service->RemoveCamera(*camera);
    registered_ = false;
}

// Release leaves this texture in place, so a later Setup of the same size and format reuses it
// instead of allocating again.
std::shared_ptr<render::RenderTexture>& CanvasBackground::SharedTexture() {
    static std::shared_ptr<render::RenderTexture> texture;
    return texture;
}

// Only compared as an address, never dereferenced.
const CanvasBackground*& CanvasBackground::SharedUser() {
    static const CanvasBackground* user = nullptr;
    return user;
}

void CanvasBackground::Setup(float scaling, int format) {
    // While a texture is held, a further Setup changes nothing, even with another scaling or
    // format.
    if (inUse_ != nullptr) return;
    const engine::DeviceFacts& device = engine::Device::Facts();
    // Zero or negative scaling counts as 1. On a 1920x1080 screen, scaling 2 gives 960x540, and
    // scaling 7 gives 274x154 because the cast drops the fraction.
    const float divider = scaling > 0.0f ? scaling : 1.0f;
    const int width = static_cast<int>(static_cast<float>(device.ScreenWidth) / divider);
    const int height = static_cast<int>(static_cast<float>(device.ScreenHeight) / divider);
    auto fits = [&](const std::shared_ptr<render::RenderTexture>& t) {
        return t != nullptr && t->Width() == width && t->Height() == height && t->Descriptor().format == format;
    };
    auto make = [&] {
        render::RenderTextureDescriptor descriptor;
        descriptor.format = format;
        descriptor.depthBits = 24;
        descriptor.mipMaps = false;
        return std::make_shared<render::RenderTexture>(width, height, descriptor);
    };
    // The shared texture serves one live still; while another background holds it, this one
    // gets its own.
    const bool sharedFree = SharedUser() == nullptr || SharedUser() == this;
    if (!forceUniqueCaptureTexture && sharedFree) {
        // A changed screen size, scaling or format makes the old texture unfit, and a new one
        // replaces it.
        if (!fits(SharedTexture())) SharedTexture() = make();
        SharedUser() = this;
        inUse_ = SharedTexture();
        return;
    }
    if (!fits(uniqueCapture_)) uniqueCapture_ = make();
    inUse_ = uniqueCapture_;
}

void CanvasBackground::DisableBackgroundCamAndCapture(render::Camera* excludedCamera, bool withCapture) {
    std::vector<render::Camera*> cameras;
    if (forceMultipleCameraCapture) {
        // With no live registry the list stays empty, so no camera is switched off.
        if (cameraCaptureService_ == nullptr || !serviceAlive_.Alive()) {
            engine::Log::Warning("cameraCaptureService is null");
        } else {
            for (render::Camera* c : cameraCaptureService_->GetCameras()) {
                // Cameras already switched off are skipped, so a second capture does not list them
                // again. Those with a target texture do not draw to the screen.
                if (c == excludedCamera || !c->IsActiveAndEnabled() || c->TargetTexture() != nullptr) continue;
                cameras.push_back(c);
            }
            // The cameras render one after another into the same texture, so order decides what
            // lies on top. Equal depths keep their registration order: depths 5, 0, 5 become 0,
            // first 5, second 5.
            std::stable_sort(cameras.begin(), cameras.end(),
                             [](const render::Camera* a, const render::Camera* b) { return a->Depth() < b->Depth(); });
        }
    } else if (auto* own = GetGameObject().GetComponent<render::Camera>(); own != nullptr && own != excludedCamera) {
        cameras.push_back(own);
    }
    // A capture over a still this background already holds adds its cameras to the list, so the
    // release brings back every one.
    for (render::Camera* c : cameras) {
        c->SetEnabled(false);
        sourceCameras_.emplace_back(c);
        if (withCapture && inUse_ != nullptr) {
            c->SetTargetTexture(inUse_);
            c->Render();
            // Left pointing at the texture, the camera would not draw to the screen once enabled,
            // and later captures would pass over it.
            c->SetTargetTexture(nullptr);
        }
    }
}

void CanvasBackground::EnableBackgroundCamAndRelease() {
    // Moved to a local first, so that if enabling a camera leads back here, the list is already
    // empty.
    const auto cameras = std::move(sourceCameras_);
    sourceCameras_.clear();
    for (const auto& c : cameras) {
        if (!c) continue;
        c->SetTargetTexture(nullptr);
        c->SetEnabled(true);
    }
    Release();
}

std::vector<render::Camera*> CanvasBackground::SourceCameras() const {
    std::vector<render::Camera*> cameras;
    for (const auto& c : sourceCameras_) {
        if (c) cameras.push_back(c.Get());
    }
    return cameras;
}

void CanvasBackground::Release() {
    // Only the holder gives up the claim; a background with its own texture must not free the one
    // a lower popup still shows.
    if (SharedUser() == this) SharedUser() = nullptr;
    inUse_.reset();
    uniqueCapture_.reset();
}

// Disabling the background while a still is up also brings the cameras back, so the scene does not
// stay switched off.
void CanvasBackground::OnDisable() { EnableBackgroundCamAndRelease(); }

// Clears the static claim, which would otherwise keep the address of a destroyed object and block
// sharing.
void CanvasBackground::OnDestroy() { Release(); }

render::Camera* CanvasControllerCameraMonitor::ControllerCamera() {
    // A cached camera that has since been destroyed tests false, and the search runs again.
    if (controllerCamera_) return controllerCamera_.Get();
    engine::Transform* root = &GetTransform();
    while (root->Parent() != nullptr) root = root->Parent();
    if (auto* controller = root->GetGameObject().GetComponent<storyboard::CanvasController>()) {
        if (render::Camera* camera = controller->Camera()) {
            controllerCamera_ = engine::ObjectRef<render::Camera>(camera);
            return camera;
        }
    }
    engine::Log::Error("No Camera found");
    return nullptr;
}

void CanvasControllerCameraMonitor::OnEnable() {
    render::Camera* camera = ControllerCamera();
    if (camera == nullptr) return;
    // Kept apart from the cached camera, which a later lookup may replace; the hook ids belong to
    // this one.
    hooked_ = engine::ObjectRef<render::Camera>(camera);
    // Both hooks capture this, so OnDisable has to remove them.
    preHook_ = camera->AddPreDrawHook([this](render::Camera&) { cameraPreRenderEvent.Invoke(); });
    postHook_ = camera->AddPostDrawHook([this](render::Camera&) { cameraPostRenderEvent.Invoke(); });
}

void CanvasControllerCameraMonitor::OnDisable() {
    if (render::Camera* camera = hooked_.Get()) {
        camera->RemovePreDrawHook(preHook_);
        camera->RemovePostDrawHook(postHook_);
    }
    hooked_.Reset();
}

}  // namespace qb::ui::framework
