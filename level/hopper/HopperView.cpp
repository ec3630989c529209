/*
 * Computes where the launcher's slots stand for one to four loaded bubbles, shows that many slots
 * and animates the exchange of two bubbles. The configuration's numbers become a table of layouts;
 * SetActiveSlots copies one row of it into the active positions and scales, and the swap settles
 * the bubbles' views on those. The swap pivot is built once, from the two-slot layout, so the
 * configuration has to be in place before Start or the first swap. Tweens hold raw pointers to
 * transforms and are kept in members, so that a new animation or OnDestroy can stop them.
 */
#include "level/hopper/HopperView.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "platform/engine/SceneManager.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter {

using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kDegreesToRadians = 0.017453292f;

// Rotation of angle degrees about the local x axis.
Quaternion AngleAxisX(float degrees) {
    // A quaternion takes half the angle: 180 degrees gives (1, 0, 0, 0) up to rounding, a half
    // turn about x.
    const float half = degrees * kDegreesToRadians * 0.5f;
    return {std::sin(half), 0.0f, 0.0f, std::cos(half)};
}

void RunAll(const std::vector<std::function<void()>>& actions) {
    for (const auto& action : actions) {
        // Calling an empty std::function throws, so unset entries are skipped.
        if (action) action();
    }
}
}  // namespace

void HopperView::Awake() {
    slots_ = {primarySlot, secondarySlot, tertiarySlot, quaternarySlot};
    CalculateSlotPositions();
}

void HopperView::Start() { SetUpSwapPivot(); }

namespace {
// The first descendant of that name, depth first.
engine::GameObject* FindDescendant(const engine::GameObject& object, const std::string& name) {
    for (const auto& child : object.Children()) {
        if (child->Name() == name) return child.get();
        if (auto* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

void HopperView::LinkTemplateNodes() {
    const auto link = [this](engine::GameObject*& field, const char* name) {
        // A node already set on the template wins; a field whose name is not found stays null,
        // which the users of these fields check for.
        if (field == nullptr) field = FindDescendant(GetGameObject(), name);
    };
    link(primarySlot, "primarySlot");
    link(secondarySlot, "secondarySlot");
    link(tertiarySlot, "tertiarySlot");
    link(quaternarySlot, "quaternarySlot");
    link(bubbleRemainingCountObject, "bubbleRemainingCount");
    link(bubbleInfiniteRemaining, "bubbleInfiniteRemaining");
    if (bubbleRemainingCountText == nullptr && bubbleRemainingCountObject != nullptr) {
        bubbleRemainingCountText = bubbleRemainingCountObject->GetComponent<ui::ILabel>();
    }
    // slots_ holds copies of the field pointers, so nodes linked after Awake reach the slot
    // methods only through this second assignment.
    slots_ = {primarySlot, secondarySlot, tertiarySlot, quaternarySlot};
}

void HopperView::SetConfiguration(const HopperViewConfiguration& config) {
    configuration = config;
    CalculateSlotPositions();
}

void HopperView::CalculateSlotPositions() {
    const float r = configuration.spriteRadius;
    const float p = configuration.primaryScale;
    const float n = configuration.nonPrimaryScale;
    const auto sx = [r](float a) { return r * std::sin(a * kDegreesToRadians); };
    const auto sy = [r](float a) { return r * std::sin((90.0f - a) * kDegreesToRadians); };
    // Shifts the smaller bubbles inward, by more as the angle grows. With the defaults, 40 degrees
    // gives k = 0.4 * -0.5 * 40 / 90 = -0.089, so slot 1 of two lands at (0.964 - 0.089, -(1.149 -
    // 0.089)) = (0.875, -1.060).
    const auto k = [p, n](float a) { return (p - n) * -0.5f * (a / 90.0f); };
    const Vector3 top{0.0f, r, 0.0f};
    const float a2 = configuration.angle2Slots;
    const float a3 = configuration.angle3Slots;
    const float x3 = sx(a3) + k(a3);
    const float y3 = -(sy(a3) + k(a3));
    // With four slots the smaller ones sit right, below and left at one distance, by default 1.5 -
    // 0.2 = 1.3.
    const float q = r + (p - n) * -0.5f;
    allSlotPositions_[0] = {top};
    allSlotPositions_[1] = {top, {sx(a2) + k(a2), -(sy(a2) + k(a2)), 0.0f}};
    allSlotPositions_[2] = {top, {x3, y3, 0.0f}, {-x3, y3, 0.0f}};
    allSlotPositions_[3] = {top, {q, 0.0f, 0.0f}, {0.0f, -q, 0.0f}, {-q, 0.0f, 0.0f}};
}

void HopperView::SetActiveSlots(int count) {
    // Zero is valid and hides the slots; the loop then never reaches SlotPositions, whose at(count
    // - 1) would throw.
    if (count > 4 || count < 0 || count == activeSlots_) return;
    activeSlots_ = count;
    activeSlotsPosition_.clear();
    activeSlotsScale_.clear();
    for (int i = 0; i < 4; ++i) {
        auto* slot = slots_[static_cast<std::size_t>(i)];
        const bool shown = i < count;
        if (slot) slot->SetActive(shown);
        if (!shown) continue;
        const Vector3 position = SlotPositions(count)[static_cast<std::size_t>(i)];
        const Vector3 scale = Vector3::One() * SlotScale(i);
        if (slot) {
            slot->GetTransform().SetLocalPosition(position);
            slot->GetTransform().SetLocalScale(scale);
        }
        // Recorded even when the slot's node is missing, so both lists hold count entries and
        // index i stays slot i.
        activeSlotsPosition_.push_back(position);
        activeSlotsScale_.push_back(scale);
    }
}

Vector3 HopperView::LauncherSlotWorldPosition() const {
    const auto& transform = Component::GetTransform();
    if (primarySlot) return primarySlot->GetTransform().Position();
    // This fallback needs the layouts computed, by Awake or SetConfiguration; until then the row
    // is empty.
    return transform.TransformPoint(allSlotPositions_[0][0]);
}

void HopperView::SetBubbleRemainingCount(int count) {
    // For -1 the old text stays in the label, whose object is hidden next; a count below -1 hides
    // both label and marker.
    if (count >= 0 && bubbleRemainingCountText) bubbleRemainingCountText->SetText(std::to_string(count));
    if (bubbleRemainingCountObject) bubbleRemainingCountObject->SetActive(count >= 0);
    if (bubbleInfiniteRemaining) bubbleInfiniteRemaining->SetActive(count == -1);
}

void HopperView::SetLowBubblesWarning(bool enabled) { RunAll(enabled ? lowBubblesWarningEnable : lowBubblesWarningDisable); }

void HopperView::SetVisibility(bool visible) { GetGameObject().SetActive(visible); }

bool HopperView::IsVisible() const { return GetGameObject().ActiveSelf(); }

void HopperView::SetUpSwapPivot() {
    if (twoBubbleRotationRoot_) return;
    auto& view = GetTransform();
    auto& scenes = GetGameObject().Manager();
    const auto& layout = SlotPositions(2);
    auto& center = scenes.CreateObject("twoBubbleRotationCenter", view).GetTransform();
    // Halfway between the two slots, by default (0.438, 0.220), so that a half turn about this
    // point puts each bubble in the other's place.
    center.SetLocalPosition((layout[0] + layout[1]) * 0.5f);
    const Vector3 toSlot0 = view.TransformPoint(layout[0]) - center.Position();
    // Local z points at slot 0 and the roll is about that same z, so local x stays at right angles
    // to the line between the slots. The swap turns about x and therefore exchanges them at any
    // configured tilt.
    center.SetRotation(Quaternion::LookRotation(toSlot0) * Quaternion::AngleAxisZ(configuration.twoBubblesRotationAngle));
    auto& root = scenes.CreateObject("twoBubbleRotationRoot", center).GetTransform();
    root.SetLocalPosition({});
    root.SetLocalRotation(Quaternion::Identity());
    twoBubbleRotationCenter_ = &center;
    twoBubbleRotationRoot_ = &root;
}

void HopperView::AnimTwoBubblesRotation(std::vector<engine::Transform*> entityViews, std::function<void()> onComplete) {
    SetUpSwapPivot();
    auto* root = twoBubbleRotationRoot_;
    auto* view = &GetTransform();
    const float duration = configuration.twoBubblesRotationDuration;
    const auto ease = configuration.twoBubblesRotationEasing;
    // A swap still running ends at once (its completion runs) before the new one starts.
    rootTween_.Kill(true);
    root->SetLocalRotation(Quaternion::Identity());
    for (auto& running : viewTweens_) running.Kill(true);
    viewTweens_.clear();
    for (auto* entityView : entityViews) {
        if (entityView) entityView->SetParent(root, true);
    }
    for (std::size_t i = 0; i < entityViews.size() && i < 2 && i < activeSlotsScale_.size(); ++i) {
        auto* entityView = entityViews[i];
        if (!entityView) continue;
        // The index is the slot a view is heading for: by default the new primary grows to 1.0
        // while the other shrinks to 0.6.
        const Vector3 target = activeSlotsScale_[i];
        auto settle = [entityView, target] { entityView->SetLocalScale(target); };
        viewTweens_.push_back(tween::To<Vector3>([entityView] { return entityView->LocalScale(); },
                                                 [entityView](Vector3 s) { entityView->SetLocalScale(s); }, target,
                                                 duration)
                                  .SetEase(ease)
                                  .OnComplete(settle));
    }

    // The tween reads its progress from this number rather than from the root's rotation; it is
    // shared because the getter and setter outlive this call.
    auto angle = std::make_shared<float>(0.0f);
    // Shared by the copies of finish, so onComplete runs at most once per swap.
    auto done = std::make_shared<bool>(false);
    auto finish = [this, done, root, view, entityViews, onComplete] {
        if (*done) return;
        *done = true;
        for (std::size_t i = 0; i < entityViews.size(); ++i) {
            auto* entityView = entityViews[i];
            if (!entityView) continue;
            entityView->SetParent(view, true);
            // Sets the exact slot position, so rounding in the turn does not add up over many
            // swaps.
            if (i < activeSlotsPosition_.size()) entityView->SetLocalPosition(activeSlotsPosition_[i]);
        }
        root->SetLocalPosition({});
        root->SetLocalRotation(Quaternion::Identity());
        if (onComplete) onComplete();
    };
    rootTween_ = tween::To<float>([angle] { return *angle; },
                                  [angle, root](float a) {
                                      *angle = a;
                                      root->SetLocalRotation(AngleAxisX(a));
                                  },
                                  180.0f, duration)
                     .SetEase(ease)
                     .OnComplete(finish);
}

void HopperView::OnDestroy() {
    // The callbacks capture this view and raw transforms, so none may run after it is gone.
    rootTween_.Kill();
    for (auto& running : viewTweens_) running.Kill();
    for (auto& running : slotTweens_) running.Kill();
}

void HopperView::AnimSlotsScaling() {
    // Shrinking and growing take half the swap's duration each, 0.1 s by default, so both
    // animations last equally long.
    const float half = configuration.twoBubblesRotationDuration * 0.5f;
    for (int i = 0; i < 4; ++i) {
        auto* slot = slots_[static_cast<std::size_t>(i)];
        if (!slot) continue;
        auto& transform = slot->GetTransform();
        const Vector3 full = Vector3::One() * SlotScale(i);
        // Stops a sequence still running, or two would write the same scale; the target is the
        // configured scale, not the current one, so an interrupted slot still ends at full size.
        slotTweens_[static_cast<std::size_t>(i)].Kill();
        auto* t = &transform;
        auto getter = [t] { return t->LocalScale(); };
        auto setter = [t](Vector3 s) { t->SetLocalScale(s); };
        slotTweens_[static_cast<std::size_t>(i)] = tween::NewSequence();
        slotTweens_[static_cast<std::size_t>(i)]
            .Append(tween::To<Vector3>(getter, setter, Vector3{}, half))
            .Append(tween::To<Vector3>(getter, setter, full, half))
            .AppendCallback([t, full] { t->SetLocalScale(full); });
    }
}

}  // namespace kq::qb::bubbleshooter
