#pragma once
// The result popup of a won level: the level's name, the score counting up, the stars turning
// gold one after another and the collected event items. Setup builds and plays one sequence:
//   D = delayBeforeAnimationStart (0 when not above 0); the score counts from D over
//   scoreCounterTime (the counter loop sound plays meanwhile); the stars start with it, star 0 at
//   once, star 1 after max(A, S), star k after star k-1 plus max((k-1) B, S) (A: delay before the
//   stars, B: delay between stars, S: shrink time); the collectibles count with the score.
// With showGrulk the selected character (when there is one) celebrates in the character renderer,
// its shadow under it.
// A star that has shrunk turns gold: it grows back, fades in, plays its victory sound and flashes
// white. delayToRewardsPopupAutoClose (game time) after the sequence, the level view dims, every
// popup down to the level screen is dismissed and LevelResultPopupClosedSignal fires.
#include <string>
#include <vector>

#include "platform/di/Container.hpp"
#include "foundation/curves/AnimationCurve.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/grulk/IGrulkSelectionService.hpp"
#include "level/signals/LevelResultsSignal.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Math.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Label.hpp"
#include "platform/render/ShadowProjector.hpp"
#include "ui/sequences/SequenceViews.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/framework/Overlays.hpp"

namespace kq::lib::localisation {
class LocalisationService;
}

namespace kq::qb::level_ui {

class LevelResultPopupCanvasController final : public ::qb::ui::framework::BaseCanvasController,
                                               public ::qb::ui::framework::OwnTransitionAnimator {
public:
    static constexpr const char* FullName = "KQ.QB.UI.LevelResultPopupCanvasController";
    static constexpr const char* LEVEL_NAME_KEY = "bs_levelcomplete_level_name";
    static constexpr const char* SCORE_COUNTER_SOUND = "ui_scorecounter_loop";

    // The layout's parts; the stars and their mouths pair up by index.
    std::vector<::ui::Image*> stars;
    std::vector<engine::GameObject*> starMouths;
    // The star pictures: sprite names (empty: keep the layout's) and the tints they are drawn with.
    std::string emptyStarSprite, filledStarSprite;
    engine::Color emptyStarColor{0.35f, 0.35f, 0.4f, 1.0f};
    engine::Color filledStarColor{1.0f, 0.8f, 0.2f, 1.0f};
    ::ui::Label* levelNumberLabel = nullptr;
    ::ui::Label* scoreCounter = nullptr;
    engine::GameObject* collectibleContainer = nullptr;
    ::ui::Label* collectibleCounter = nullptr;
    ::ui::Image* collectibleIcon = nullptr;
    // The selected character celebrating the win: the renderer's image is shown exactly when
    // showGrulk; its shadow is drawn under the model in dynamicShadowColor.
    bool showGrulk = true;
    ::ui::Graphic* grulkImage = nullptr;
    ::qb::ui::sequences::IGrulk3DRenderer* grulkRenderer = nullptr;
    render::ShadowProjector* grulkShadowProjector = nullptr;
    engine::Color dynamicShadowColor{0.1f, 0.05f, 0.2f, 0.45f};

    // Timings (seconds), eases and the counters' curve over 0..1.
    float delayBeforeAnimationStart = 0.3f;
    float delayToRewardsPopupAutoClose = 2.0f;
    float scoreCounterTime = 1.2f;
    float collectiblesCounterTime = 1.0f;
    float delayAfterScoreAnimationToStarsAnimation = 0.5f;
    float delayBetweenStarsAppearAnimation = 0.2f;
    float starShrinkTime = 0.3f;
    float starGrowTime = 0.4f;
    ::tween::Ease starShrinkEase = ::tween::Ease::InQuad;
    ::tween::Ease starGrowEase = ::tween::Ease::OutBack;
    lib::curves::AnimationCurve countersAnimationCurve = lib::curves::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    using Inject = di::Deps<di::SignalBus&, lib::localisation::LocalisationService*, bubbleshooter::CameraRigManager*,
                            bubbleshooter::IGrulkSelectionService*>;
    void Construct(di::SignalBus& signalBus, lib::localisation::LocalisationService* localisationService,
                   bubbleshooter::CameraRigManager* cameraRigManager, bubbleshooter::IGrulkSelectionService* grulkSelectionService);

    // Shows the result and plays its sequence.
    void Setup(const lib::bubbleshooter::signals::LevelResultsSignal& signal);

    // The running sequence (the none handle before Setup and once it ended).
    const ::tween::Sequence& Sequence() const { return sequence_; }
    // The popup's own animator answers every transition (none set: the edge's).
    using OwnTransitionAnimator::SetTransitionAnimator;

protected:
    void Awake() override;

private:
    // The character's image, model and shadow as showGrulk and the selection ask.
    void ShowGrulk();
    ::tween::Sequence StarsSequence(int count);
    void TurnGold(int index);
    void Close();

    di::SignalBus* signalBus_ = nullptr;
    lib::localisation::LocalisationService* localisationService_ = nullptr;
    bubbleshooter::CameraRigManager* cameraRigManager_ = nullptr;
    bubbleshooter::IGrulkSelectionService* grulkSelectionService_ = nullptr;
    // Both end with the popup (linked to its lifetime, or checking it).
    ::tween::Sequence sequence_;
    ::tween::Tween autoClose_;
    bool closing_ = false;
};

}  // namespace kq::qb::level_ui
