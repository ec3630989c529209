/*
 * Shows the won level's number, score, stars and collectibles, then closes the popups by itself.
 * Awake puts stars and counters into their empty state. Setup fills in the texts and builds one
 * sequence that counts the numbers and shrinks the earned stars; TurnGold then brings each of them
 * back filled. The end of the sequence arms a delayed Close, which dismisses the popups and
 * announces it with a signal. Tweens and delayed calls are tied to the popup's lifetime token, as
 * they may outlast it.
 */
#include "level_ui/popups/LevelResultPopupCanvasController.hpp"

#include <cmath>
#include <memory>

#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/audio/PlayAudioVictoryStarSignal.hpp"
#include "foundation/audio/StopAudioEventSignal.hpp"
#include "foundation/localisation/LocalisationService.hpp"
#include "foundation/text/Format.hpp"
#include "foundation/tween/TweenUtils.hpp"
#include "level/signals/LevelResultPopupClosedSignal.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/tween/Tweens.hpp"
#include "ui/framework/DisplayWidgets.hpp"

namespace kq::qb::level_ui {

namespace {

// All three axes get the same value, which is why the tweens can read x alone as the star's
// current scale.
void SetScale(::ui::Image& star, float scale) { star.GetGameObject().GetTransform().SetLocalScale({scale, scale, scale}); }

// Changes the alpha alone, so a running fade leaves the tint set by Paint as it is.
void SetAlpha(::ui::Image& star, float alpha) {
    engine::Color color = star.Color();
    color.a = alpha;
    star.SetColor(color);
}

// The star picture with the given sprite (when named) and tint, keeping its current alpha.
void Paint(::ui::Image& star, const std::string& sprite, engine::Color tint) {
    if (!sprite.empty()) star.SetSpriteName(sprite);
    tint.a = star.Color().a;
    star.SetColor(tint);
}

std::string Counted(const lib::curves::AnimationCurve& curve, float progress, std::int32_t total) {
    return std::to_string(static_cast<std::int64_t>(std::ceil(static_cast<double>(curve.Evaluate(progress)) * total)));
}

}  // namespace

void LevelResultPopupCanvasController::Construct(di::SignalBus& signalBus, lib::localisation::LocalisationService* localisationService,
                                                 bubbleshooter::CameraRigManager* cameraRigManager,
                                                 bubbleshooter::IGrulkSelectionService* grulkSelectionService) {
    // Apart from the bus, each service may be null, and the code using it checks for that.
    signalBus_ = &signalBus;
    localisationService_ = localisationService;
    cameraRigManager_ = cameraRigManager;
    grulkSelectionService_ = grulkSelectionService;
}

void LevelResultPopupCanvasController::Awake() {
    BaseCanvasController::Awake();
    SetAnimatorVendor(this);
    for (::ui::Image* star : stars) {
        if (star != nullptr) Paint(*star, emptyStarSprite, emptyStarColor);
    }
    for (engine::GameObject* mouth : starMouths) {
        // Mouths stay hidden until TurnGold shows the one belonging to an earned star.
        if (mouth != nullptr) mouth->SetActive(false);
    }
    if (scoreCounter != nullptr) scoreCounter->SetText("0");
    if (collectibleCounter != nullptr) collectibleCounter->SetText("0");
    // The shadow is drawn only under a shown character.
    if (grulkShadowProjector != nullptr) grulkShadowProjector->SetEnabled(false);
}

void LevelResultPopupCanvasController::ShowGrulk() {
    if (grulkImage != nullptr) grulkImage->SetEnabled(showGrulk);
    // A missing selection service counts as no selection. In that case nothing is spawned and the
    // shadow stays as Awake left it, switched off.
    const bubbleshooter::GrulkCharacter selected =
        grulkSelectionService_ != nullptr ? grulkSelectionService_->SelectedGrulk() : bubbleshooter::GrulkCharacter::None;
    if (!showGrulk || selected == bubbleshooter::GrulkCharacter::None) return;
    if (grulkRenderer != nullptr) grulkRenderer->Spawn(selected, bubbleshooter::GrulkAnimationParameters::EnterCelebration);
    if (grulkShadowProjector != nullptr) {
        grulkShadowProjector->SetEnabled(true);
        grulkShadowProjector->MarkDirty();
        grulkShadowProjector->SetShadowColor(dynamicShadowColor);
    }
}

void LevelResultPopupCanvasController::Setup(const lib::bubbleshooter::signals::LevelResultsSignal& signal) {
    engine::Log::Info("LevelResultPopup shown");
    std::string phrase = LEVEL_NAME_KEY;
    // When there is no service or no phrase for the key, the key itself is shown in front of the
    // level number.
    if (localisationService_ != nullptr) phrase = localisationService_->GetPhrase(LEVEL_NAME_KEY).value_or(phrase);
    if (levelNumberLabel != nullptr) levelNumberLabel->SetText(lib::Format("{0} {1}", phrase, signal.LevelNumber));
    // An empty icon name means the level has no collectibles; it hides their container and also
    // leaves their counter out of the sequence below.
    const bool hasCollectibles = !signal.CollectiblesIcon.empty();
    if (collectibleContainer != nullptr) collectibleContainer->SetActive(hasCollectibles);
    if (hasCollectibles && collectibleIcon != nullptr) collectibleIcon->SetSpriteName(signal.CollectiblesIcon);
    ShowGrulk();

    // Setup may run again while an earlier animation or the delayed close is pending; both are
    // stopped so that the old ones cannot close the popup early.
    sequence_.Kill();
    autoClose_.Kill();
    const engine::LifetimeToken token = Token();
    di::SignalBus* bus = signalBus_;
    // A negative delay counts as none. The value is used twice, as the leading interval and as the
    // position of the counter sound, and the two must agree.
    const float start = delayBeforeAnimationStart > 0.0f ? delayBeforeAnimationStart : 0.0f;
    sequence_ = ::tween::NewSequence();
    if (start > 0.0f) sequence_.AppendInterval(start);
    const std::int32_t score = signal.Score;
    // The tween runs a progress from 0 to 1 and not the score itself. The getter returns a fixed
    // 0, so the count starts from nothing whatever the label shows.
    auto scoreCount = ::tween::To<float>([] { return 0.0f; }, [this, score](float value) {
        if (scoreCounter != nullptr) scoreCounter->SetText(Counted(countersAnimationCurve, value, score));
    }, 1.0f, scoreCounterTime);
    // The curve shapes the count; the tween itself runs evenly.
    scoreCount.SetEase(::tween::Ease::Linear).OnComplete([bus] {
        if (bus != nullptr) bus->Fire(lib::audio::StopAudioEventSignal(SCORE_COUNTER_SOUND));
    });
    sequence_.Append(scoreCount);
    // Placed at an absolute time in the sequence, the moment the count begins: with a delay of 0.5
    // s the sound starts at 0.5 s.
    sequence_.InsertCallback(start, [bus] {
        if (bus != nullptr) bus->Fire(lib::audio::PlayAudioEventSignal(SCORE_COUNTER_SOUND));
    });
    // Joined and not appended, so the stars run alongside the score count instead of waiting for
    // the end of the sequence.
    if (signal.Stars > 0) sequence_.Join(StarsSequence(signal.Stars));
    if (hasCollectibles) {
        const std::int32_t collected = signal.CollectiblesCounter;
        sequence_.Join(::tween::To<float>([] { return 0.0f; }, [this, collected](float value) {
                           if (collectibleCounter != nullptr) collectibleCounter->SetText(Counted(countersAnimationCurve, value, collected));
                       }, 1.0f, collectiblesCounterTime)
                           .SetEase(::tween::Ease::Linear));
    }
    sequence_.OnComplete([this, token, bus] {
        if (!token.Alive()) return;
        if (bus != nullptr) bus->Fire(lib::audio::StopAudioEventSignal(SCORE_COUNTER_SOUND));
        // The handle is kept so that another Setup can cancel the pending close.
        autoClose_ = lib::tween::TweenUtils::DelayedExecute(delayToRewardsPopupAutoClose, [this, token] {
            if (token.Alive()) Close();
        });
    });
    // The counter setters use this without checking the token, so it is this link that ends them
    // along with the popup.
    sequence_.SetLink(token);
    sequence_.Play();
}

::tween::Sequence LevelResultPopupCanvasController::StarsSequence(int count) {
    ::tween::Sequence starsSequence = ::tween::NewSequence();
    const float a = delayAfterScoreAnimationToStarsAnimation;
    if (a > 0.0f) starsSequence.AppendInterval(a);
    const engine::LifetimeToken token = Token();
    // Bounded by the linked stars as well: a result of three stars with two linked images animates
    // two.
    for (int i = 0; i < count && i < static_cast<int>(stars.size()); ++i) {
        ::ui::Image* star = stars[i];
        if (star == nullptr) continue;
        // The interval grows with the index: with a delay of 0.2 s the second star adds 0.2 s and
        // the third 0.4 s. A null star adds neither interval nor animation.
        if (i > 0) starsSequence.AppendInterval(delayBetweenStarsAppearAnimation * static_cast<float>(i));
        // The sequence keeps placing its finished members until it ends; once the star has
        // turned gold its own grow and fade drive it, so the shrink and fade let go.
        auto gold = std::make_shared<bool>(false);
        auto shrink = ::tween::To<float>([star] { return star->GetGameObject().GetTransform().LocalScale().x; },
                                         [star, gold](float s) {
                                             if (!*gold) SetScale(*star, s);
                                         },
                                         0.0f, starShrinkTime);
        shrink.SetEase(starShrinkEase).OnComplete([this, token, i, gold] {
            // The flag must be set before TurnGold, or the sequence would go on writing scale 0
            // and alpha 0 over the growing star.
            if (!token.Alive()) return;
            *gold = true;
            TurnGold(i);
        });
        starsSequence.Join(shrink);
        starsSequence.Join(::tween::To<float>([star] { return star->Color().a; },
                                              [star, gold](float v) {
                                                  if (!*gold) SetAlpha(*star, v);
                                              },
                                              0.0f, starShrinkTime));
    }
    return starsSequence;
}

void LevelResultPopupCanvasController::TurnGold(int index) {
    ::ui::Image* star = stars[index];
    // The shrink has taken the alpha to 0 and Paint keeps it, so the change of picture is not seen
    // until the fade below begins.
    Paint(*star, filledStarSprite, filledStarColor);
    if (index < static_cast<int>(starMouths.size()) && starMouths[index] != nullptr) starMouths[index]->SetActive(true);
    // The tweens from here on stand outside sequence_, so killing that does not stop them; the
    // token link does.
    const engine::LifetimeToken token = Token();
    ::tween::To<float>([star] { return star->GetGameObject().GetTransform().LocalScale().x; }, [star](float s) { SetScale(*star, s); },
                       1.0f, starGrowTime)
        .SetEase(starGrowEase)
        .SetLink(token);
    ::tween::To<float>([star] { return star->Color().a; }, [star](float v) { SetAlpha(*star, v); }, 1.0f, starGrowTime / 10.0f)
        .SetLink(token);
    // The sound signal counts stars from 1, the list from 0.
    if (signalBus_ != nullptr) signalBus_->Fire(lib::audio::PlayAudioVictoryStarSignal(index + 1));
    auto* flash = star->GetGameObject().GetComponent<::qb::ui::framework::ValueSaturation>();
    if (flash == nullptr) return;
    // Copied so that the delayed flash needs no access to the popup. With a grow time of 1 s,
    // white starts to rise at 0.12 s, is full at 0.17 s and is gone at 0.32 s.
    const float grow = starGrowTime;
    ::tween::DelayedCall(grow * 0.12f, [flash, grow, token] {
        if (!token.Alive()) return;
        ::tween::NewSequence()
            .Append(::tween::To<float>([flash] { return flash->white; }, [flash](float w) { flash->white = w; }, 1.0f, grow * 0.05f))
            .Append(::tween::To<float>([flash] { return flash->white; }, [flash](float w) { flash->white = w; }, 0.0f, grow * 0.15f))
            .SetLink(token);
    }).SetLink(token);
}

void LevelResultPopupCanvasController::Close() {
    // Closing happens once; a further call must not dismiss again or send the closed signal twice.
    if (closing_) return;
    closing_ = true;
    if (cameraRigManager_ != nullptr) {
        if (auto* dimming = cameraRigManager_->ScreenDimming()) dimming->Show(true);
    }
    // The lowest popup is the one the level screen presents; dismissing it takes every popup
    // above it along.
    storyboard::CanvasController* lowest = this;
    // Walks down until the presenter is itself presented by nobody. If the level screen presents
    // the complete popup and that presents this one, the walk stops at the complete popup.
    while (lowest->PresentingController() != nullptr && lowest->PresentingController()->PresentingController() != nullptr) {
        lowest = lowest->PresentingController();
    }
    // The callback holds the bus and not this, because the popup may be gone by the time the
    // dismissal ends.
    di::SignalBus* bus = signalBus_;
    auto fire = [bus] {
        if (bus != nullptr) bus->Fire(lib::bubbleshooter::signals::LevelResultPopupClosedSignal{});
    };
    // The closed signal is normally left to the dismissal's callback. If nothing presents the
    // popup or Dismiss returns false, it is sent at once, so listeners are not left waiting.
    if (lowest->PresentingController() == nullptr || !lowest->Dismiss(true, fire)) fire();
}

}  // namespace kq::qb::level_ui
