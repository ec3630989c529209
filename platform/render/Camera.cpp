/*
 * Converts points between world, viewport and screen, and keeps two things shared by all cameras:
 * the list of enabled ones and the callback that draws a camera on demand. OnEnable and OnDisable
 * maintain the list, which Main and AllCameras prune of dead references before reading. The
 * conversions all take the size of the view from HalfHeightAt. Hooks and post effects are only
 * stored per camera here; whoever draws the camera runs them.
 */
#include "platform/render/Camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/Device.hpp"
#include "platform/engine/GameObject.hpp"

namespace render {
namespace {
std::vector<engine::ObjectRef<Camera>>& LiveCameras() {
    static std::vector<engine::ObjectRef<Camera>> cameras;
    return cameras;
}
}  // namespace

Camera::Camera()
    : pixelWidth_(engine::Device::Facts().ScreenWidth), pixelHeight_(engine::Device::Facts().ScreenHeight) {}

void Camera::SetPixelSize(int width, int height) {
    // At least one pixel each way, so Aspect() and ScreenToWorldPoint do not divide by zero.
    pixelWidth_ = std::max(1, width);
    pixelHeight_ = std::max(1, height);
}

float Camera::Aspect() const { return static_cast<float>(pixelWidth_) / static_cast<float>(pixelHeight_); }

// Orthographic views ignore the distance. In perspective, a 60 degree view at distance 10 gives 10
// * tan(30 degrees), about 5.77.
float Camera::HalfHeightAt(float distance) const {
    if (orthographic_) return orthographicSize_;
    constexpr float DegreesToRadians = 3.14159265358979f / 180.0f;
    return distance * std::tan(fieldOfView_ * 0.5f * DegreesToRadians);
}

engine::Vector3 Camera::WorldToViewportPoint(engine::Vector3 world) const {
    const engine::Transform& t = GetTransform();
    // Undoes the camera's position, then its rotation; the transform's scale plays no part. With
    // orthographic size 5 and aspect 2, local (5, 0, 10) becomes (0.5 + 5 / 20, 0.5, 10) = (0.75,
    // 0.5, 10). In perspective a negative z mirrors x and y, so test z before using them.
    const engine::Vector3 local = t.Rotation().Inverse().Rotate(world - t.Position());
    const float halfHeight = HalfHeightAt(local.z);
    const float halfWidth = halfHeight * Aspect();
    return {0.5f + local.x / (2.0f * halfWidth), 0.5f + local.y / (2.0f * halfHeight), local.z};
}

engine::Vector3 Camera::WorldToScreenPoint(engine::Vector3 world) const {
    const engine::Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth_), v.y * static_cast<float>(pixelHeight_), v.z};
}

// The reverse of WorldToScreenPoint: with size 5 and 200 x 100 pixels, screen (150, 50, 10) gives
// local (5, 0, 10), which is then rotated and moved into the world.
engine::Vector3 Camera::ScreenToWorldPoint(engine::Vector3 screen) const {
    const float halfHeight = HalfHeightAt(screen.z);
    const float halfWidth = halfHeight * Aspect();
    const engine::Vector3 local{(screen.x / static_cast<float>(pixelWidth_) - 0.5f) * 2.0f * halfWidth,
                                (screen.y / static_cast<float>(pixelHeight_) - 0.5f) * 2.0f * halfHeight, screen.z};
    const engine::Transform& t = GetTransform();
    return t.Position() + t.Rotation().Rotate(local);
}

namespace {
struct Immediate {
    // Only compared as an identity, never dereferenced.
    const void* owner = nullptr;
    Camera::ImmediateRenderer renderer;
};
Immediate& ImmediatePath() {
    static Immediate path;
    return path;
}
}  // namespace

bool Camera::Render() {
    // A copy: the drawing may replace the path (a renderer made or ended in a callback).
    const ImmediateRenderer renderer = ImmediatePath().renderer;
    if (!renderer) return false;
    renderer(*this);
    return true;
}

void Camera::SetImmediateRenderer(const void* owner, ImmediateRenderer renderer) {
    ImmediatePath() = {owner, std::move(renderer)};
}

void Camera::ClearImmediateRenderer(const void* owner) {
    if (ImmediatePath().owner == owner) ImmediatePath() = {};
}

Camera* Camera::Main() {
    auto& cameras = LiveCameras();
    std::erase_if(cameras, [](const auto& c) { return !c; });
    return cameras.empty() ? nullptr : cameras.front().Get();
}

std::vector<Camera*> Camera::AllCameras() {
    auto& cameras = LiveCameras();
    std::erase_if(cameras, [](const auto& c) { return !c; });
    std::vector<Camera*> all;
    for (const auto& c : cameras) {
        if (c->IsActiveAndEnabled()) all.push_back(c.Get());
    }
    return all;
}

void Camera::AddPostEffect(IPostEffect& effect) {
    // Adding an effect twice keeps its first place. Only the address is held, so an effect must be
    // removed before it is destroyed.
    if (std::find(postEffects_.begin(), postEffects_.end(), &effect) == postEffects_.end()) postEffects_.push_back(&effect);
}

void Camera::RemovePostEffect(IPostEffect& effect) { std::erase(postEffects_, &effect); }

namespace {
using Hooks = std::vector<std::pair<int, Camera::PreDrawHook>>;
// Both hook lists of a camera draw ids from the same counter: a pre-draw hook gets 1, a post-draw
// hook added next gets 2. An id passed to the other list's remove matches nothing.
int AddHook(Hooks& hooks, int& next, Camera::PreDrawHook hook) {
    hooks.emplace_back(next, std::move(hook));
    return next++;
}
void RemoveHook(Hooks& hooks, int id) {
    std::erase_if(hooks, [id](const auto& h) { return h.first == id; });
}
void RunHooks(const Hooks& live, Camera& camera) {
    // Because the copy is what runs, a hook added during the run waits for the next one, and a
    // hook removed by an earlier hook is still called this time.
    const Hooks hooks = live;  // a hook may remove itself
    for (const auto& [id, hook] : hooks) hook(camera);
}
}  // namespace

int Camera::AddPreDrawHook(PreDrawHook hook) { return AddHook(preDrawHooks_, nextHook_, std::move(hook)); }
void Camera::RemovePreDrawHook(int id) { RemoveHook(preDrawHooks_, id); }
void Camera::RunPreDrawHooks() { RunHooks(preDrawHooks_, *this); }
int Camera::AddPostDrawHook(PreDrawHook hook) { return AddHook(postDrawHooks_, nextHook_, std::move(hook)); }
void Camera::RemovePostDrawHook(int id) { RemoveHook(postDrawHooks_, id); }
void Camera::RunPostDrawHooks() { RunHooks(postDrawHooks_, *this); }

// Appending keeps the order of enabling; a camera disabled and enabled again moves to the end.
void Camera::OnEnable() { LiveCameras().emplace_back(this); }

void Camera::OnDisable() {
    std::erase_if(LiveCameras(), [this](const auto& c) { return c.Get() == this || !c; });
}

}  // namespace render
