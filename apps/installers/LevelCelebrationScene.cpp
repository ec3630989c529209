/*
 * Forwards the win sequence's requests to the level's managers, each looked up anew with
 * TryResolve and not kept between calls. Where a manager is missing, a getter answers with a
 * neutral value, which is a zero vector, index 0 or a null pointer, so callers must check the
 * pointers.
 */
#include "apps/installers/LevelCelebrationScene.hpp"

#include "apps/contexts/SceneStoryboard.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/grulk/GrulkManager.hpp"
#include "level/headless/INamedTemplateFactory.hpp"
#include "level/headless/PlatformManager.hpp"
#include "level/hopper/HopperManager.hpp"
#include "level/presentation/BackgroundManager.hpp"
#include "level_ui/canvas/BubbleshooterCanvasController.hpp"
#include "presentation/effects/VFXService.hpp"
#include "ui/framework/BaseStoryboard.hpp"

namespace kq::installers {

namespace bs = qb::bubbleshooter;

void LevelCelebrationScene::InstantiateGameWinCelebration() {
    if (auto* vfx = container_.TryResolve<bs::VFXService>()) vfx->InstantiateGameWinCelebration();
}

void LevelCelebrationScene::TriggerLevelWinAnimation() {
    if (auto* grulk = container_.TryResolve<bs::GrulkManager>()) grulk->TriggerLevelWinAnimation();
}

// Without a hopper the callback runs at once, before this method returns, so a state that waits
// for it can still go on. With a hopper the callback is handed over and calling it is the
// manager's part.
void LevelCelebrationScene::LaunchRemainingHopperBubbles(std::function<void()> onComplete) {
    if (auto* hopper = container_.TryResolve<bs::HopperManager>()) {
        hopper->LaunchRemainingHopperBubbles(std::move(onComplete));
    } else if (onComplete) {
        onComplete();
    }
}

void LevelCelebrationScene::ShowHopper(bool show) {
    if (auto* hopper = container_.TryResolve<bs::HopperManager>()) hopper->ShowHopper(show);
}

void LevelCelebrationScene::DetachPlatform() {
    if (auto* platform = container_.TryResolve<bs::PlatformManager>()) platform->DetachPlatform();
}

// A zero vector can mean a missing rig as well as a rig at the origin; the caller cannot tell them
// apart.
engine::Vector3 LevelCelebrationScene::CameraPosition() const {
    auto* rig = container_.TryResolve<bs::CameraRigManager>();
    return rig != nullptr ? rig->Position() : engine::Vector3{};
}

void LevelCelebrationScene::SetCameraPosition(engine::Vector3 position) {
    if (auto* rig = container_.TryResolve<bs::CameraRigManager>()) rig->SetPosition(position);
}

engine::Transform* LevelCelebrationScene::CameraRigTransform() {
    auto* rig = container_.TryResolve<bs::CameraRigManager>();
    return rig != nullptr ? &rig->Transform() : nullptr;
}

// Null comes back when there is no platform manager, and also when the manager itself returns
// null.
engine::Transform* LevelCelebrationScene::EndLevelCelebrationContainer() {
    auto* platform = container_.TryResolve<bs::PlatformManager>();
    return platform != nullptr ? platform->EndLevelCelebrationContainer() : nullptr;
}

int LevelCelebrationScene::CurrentBackgroundIndex() const {
    auto* background = container_.TryResolve<bs::BackgroundManager>();
    return background != nullptr ? background->CurrentBackgroundIndex() : 0;
}

// An empty name counts as no template and gives null, just like a missing factory. The object is
// made without rotation.
engine::GameObject* LevelCelebrationScene::Instantiate(const std::string& templateName, engine::Vector3 position,
                                                       engine::Transform* parent) {
    auto* templates = container_.TryResolve<bs::INamedTemplateFactory>();
    if (templates == nullptr || templateName.empty()) return nullptr;
    return templates->Instantiate(templateName, position, engine::Quaternion::Identity(), parent);
}

// The bar is reached in three steps, from scene to storyboard to canvas controller, and a gap at
// any step leaves it as it is.
void LevelCelebrationScene::HideTopBar() {
    auto* scene = container_.TryResolve<contexts::SceneStoryboard>();
    ::qb::ui::framework::BaseStoryboard* storyboard = scene != nullptr ? scene->Storyboard() : nullptr;
    if (storyboard == nullptr) return;
    if (auto* canvas = storyboard->GetController<qb::level_ui::BubbleshooterCanvasController>()) canvas->HideTopBar();
}

}  // namespace kq::installers
