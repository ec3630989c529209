#pragma once
// The on-screen launcher: up to four slots on a small circle (slot 0, the launch slot, at the top),
// the remaining-bubbles label or the unlimited marker, the low-bubbles warning action lists and the
// swap animation of two loaded bubbles, played by tweens of the game clock.
#include <array>
#include <functional>
#include <vector>

#include "level/hopper/HopperViewConfiguration.hpp"
#include "level/hopper/IHopperView.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/ILabel.hpp"

namespace kq::qb::bubbleshooter {

class HopperView final : public engine::Component, public IHopperView {
public:
    // Set on the template.
    ui::ILabel* bubbleRemainingCountText = nullptr;
    engine::GameObject* bubbleRemainingCountObject = nullptr;  // the label's object, shown for counts >= 0
    engine::GameObject* bubbleInfiniteRemaining = nullptr;
    engine::GameObject* primarySlot = nullptr;
    engine::GameObject* secondarySlot = nullptr;
    engine::GameObject* tertiarySlot = nullptr;
    engine::GameObject* quaternarySlot = nullptr;
    std::vector<std::function<void()>> lowBubblesWarningEnable;
    std::vector<std::function<void()>> lowBubblesWarningDisable;
    HopperViewConfiguration configuration;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetConfiguration(const HopperViewConfiguration& config);
    // Fills the node fields still unset from the descendants named after them ("primarySlot",
    // "secondarySlot", "tertiarySlot", "quaternarySlot", "bubbleRemainingCount" with its label,
    // "bubbleInfiniteRemaining"), as a template names them, and takes the slots anew.
    void LinkTemplateNodes();
    // The four layouts, local to the view, from the configuration.
    void CalculateSlotPositions();
    const std::vector<engine::Vector3>& SlotPositions(int count) const { return allSlotPositions_.at(count - 1); }

    engine::Transform& GetTransform() override { return Component::GetTransform(); }
    void SetActiveSlots(int count) override;
    int ActiveSlots() const { return activeSlots_; }
    const std::vector<engine::Vector3>& ActiveSlotsPosition() const override { return activeSlotsPosition_; }
    const std::vector<engine::Vector3>& ActiveSlotsScale() const override { return activeSlotsScale_; }
    engine::Vector3 LauncherSlotWorldPosition() const override;
    void SetBubbleRemainingCount(int count) override;
    void SetLowBubblesWarning(bool enabled) override;
    void SetVisibility(bool visible) override;
    bool IsVisible() const override;
    void AnimSlotsScaling() override;
    void AnimTwoBubblesRotation(std::vector<engine::Transform*> entityViews, std::function<void()> onComplete) override;

    engine::Transform* TwoBubbleRotationRoot() const { return twoBubbleRotationRoot_; }
    float SpriteRadius() const { return configuration.SpriteRadius(); }
    float Angle2Slots() const { return configuration.Angle2Slots(); }
    float Angle3Slots() const { return configuration.Angle3Slots(); }
    float PrimaryScale() const { return configuration.PrimaryScale(); }
    float NonPrimaryScale() const { return configuration.NonPrimaryScale(); }

private:
    void SetUpSwapPivot();
    float SlotScale(int index) const { return index == 0 ? PrimaryScale() : NonPrimaryScale(); }

    std::array<engine::GameObject*, 4> slots_{};
    int activeSlots_ = 0;
    std::vector<engine::Vector3> activeSlotsPosition_;
    std::vector<engine::Vector3> activeSlotsScale_;
    std::array<std::vector<engine::Vector3>, 4> allSlotPositions_;
    engine::Transform* twoBubbleRotationCenter_ = nullptr;
    engine::Transform* twoBubbleRotationRoot_ = nullptr;
    tween::Tween rootTween_;
    std::vector<tween::Tween> viewTweens_;
    std::array<tween::Sequence, 4> slotTweens_{};
};

}  // namespace kq::qb::bubbleshooter
