#pragma once
// The level scene as the win sequence's states see it: each call goes to the scene's own service,
// looked up in the level container when the state asks (the effect service and the storyboard are
// bound by later installers). A service the scene does not have makes its call do nothing.
#include "platform/di/Container.hpp"
#include "presentation/scene/EndLevelCelebrationController.hpp"

namespace kq::installers {

class LevelCelebrationScene final : public qb::bubbleshooter::celebration::ICelebrationScene {
public:
    explicit LevelCelebrationScene(di::Container& container) : container_(container) {}

    void InstantiateGameWinCelebration() override;
    void TriggerLevelWinAnimation() override;
    void LaunchRemainingHopperBubbles(std::function<void()> onComplete) override;
    void ShowHopper(bool show) override;
    void DetachPlatform() override;
    engine::Vector3 CameraPosition() const override;
    void SetCameraPosition(engine::Vector3 position) override;
    engine::Transform* CameraRigTransform() override;
    engine::Transform* EndLevelCelebrationContainer() override;
    int CurrentBackgroundIndex() const override;
    engine::GameObject* Instantiate(const std::string& templateName, engine::Vector3 position,
                                    engine::Transform* parent) override;
    void HideTopBar() override;

private:
    di::Container& container_;
};

}  // namespace kq::installers
