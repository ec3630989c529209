/*
 * Shows sticker progress as text, slider, riding effect and one of two containers, all derived
 * from viewData_. UpdateView replaces the data and draws it at once, while IncrementProgress adds
 * one sticker and animates to the new value. Both go through SetBar, but only the immediate path
 * picks the container there; after an animation, a delayed call does it. Construct should come
 * before the data, since the pictures and the claimed state are looked up through its services.
 */
#include "ui/hud/ChapterProgressView.hpp"

#include <memory>

#include "foundation/text/Format.hpp"
#include "platform/tween/Tweens.hpp"
#include "ui/doobering/KeepInStorage.hpp"
#include "ui/metagame/MetagameSignals.hpp"

namespace qb::ui::metagame {

using kq::qb::bubbleshooter::GrulkCharacter;

namespace {
// Registration happens as a side effect of initialising this constant. The two lambdas must use
// the same key names, because at() throws on a missing key.
const bool viewDataKept = doobering::KeepInStorage::Register<ChapterProgressView>(
    "ViewData",
    [](const ChapterProgressView& view) {
        const auto& d = view.ViewData();
        return nlohmann::json{{"GrulkCharacter", static_cast<std::int32_t>(d.GrulkCharacter)},
                              {"StickersCollected", d.StickersCollected},
                              {"StickersToOpen", d.StickersToOpen}};
    },
    [](ChapterProgressView& view, const nlohmann::json& j) {
        // Restoring goes through SetViewData and so redraws the whole view, not just the stored
        // numbers.
        view.SetViewData({static_cast<GrulkCharacter>(j.at("GrulkCharacter").get<std::int32_t>()),
                          j.at("StickersCollected").get<int>(), j.at("StickersToOpen").get<int>()});
    });
}  // namespace

void ChapterProgressView::Construct(const IGrulksCollectionService& grulksCollectionService,
                                    const GachaStickersConfiguration* stickersConfig, di::SignalBus& signalBus) {
    (void)viewDataKept;
    // The services are kept as plain pointers and must outlive the view.
    grulksCollectionService_ = &grulksCollectionService;
    stickersConfig_ = stickersConfig;
    signalBus_ = &signalBus;
}

float ChapterProgressView::Fill(int collected, int toOpen) {
    // Also avoids a division by zero. The share has no upper cap: 6 of 5 gives 1.2.
    if (toOpen <= 0) return 1.0f;
    return static_cast<float>(collected) / static_cast<float>(toOpen);
}

void ChapterProgressView::UpdateView(GrulkCharacter character, int stickersCollected, int stickersToOpen) {
    viewData_ = {character, stickersCollected, stickersToOpen};
    if (sprites) {
        if (grulksCollectionService_ != nullptr && chapterCharacterMugshot != nullptr)
            chapterCharacterMugshot->SetSprite(sprites(grulksCollectionService_->GetMugshot(character)));
        if (stickersConfig_ != nullptr) {
            for (auto* sticker : chapterCharacterSticker)
                if (sticker != nullptr) sticker->SetSprite(sprites(stickersConfig_->GetStickerSprite(character)));
        }
    }
    SetBar(false);
}

float ChapterProgressView::BarWidth() const {
    // Without a slider the width is 0, which leaves the effect at x 0.
    if (chapterCharacterProgressSlider == nullptr) return 0.0f;
    const auto* rect = chapterCharacterProgressSlider->GetGameObject().GetComponent<::ui::RectTransform>();
    return rect != nullptr ? rect->GetRect().width : 0.0f;
}

void ChapterProgressView::ShowCollected(bool collected) {
    if (characterProgressContainer != nullptr) characterProgressContainer->SetActive(!collected);
    if (characterCollectedContainer != nullptr) characterCollectedContainer->SetActive(collected);
}

void ChapterProgressView::SetBar(bool animated) {
    const int collected = viewData_.StickersCollected;
    const int toOpen = viewData_.StickersToOpen;
    if (chapterCharacterProgressText != nullptr) chapterCharacterProgressText->SetText(kq::lib::Format("{0}/{1}", collected, toOpen));
    const float fill = Fill(collected, toOpen);
    // The effect rides at the end of the fill: 3 of 10 on a bar 200 wide puts it at x 60.
    const float x = fill * BarWidth();
    auto* effectRect = chapterCharacterProgressSliderVfx != nullptr
                           ? chapterCharacterProgressSliderVfx->GetGameObject().GetComponent<::ui::RectTransform>()
                           : nullptr;
    if (!animated) {
        if (chapterCharacterProgressSlider != nullptr) chapterCharacterProgressSlider->SetValue(fill);
        if (effectRect != nullptr) effectRect->SetAnchoredPosition({x, 0.0f});
        const bool claimed = grulksCollectionService_ != nullptr && grulksCollectionService_->IsClaimed(viewData_.GrulkCharacter);
        // The collected look needs either a full count or a claimed character, so 3 of 10 already
        // claimed still shows as collected.
        ShowCollected(!(collected < toOpen && !claimed));
        return;
    }
    if (auto* slider = chapterCharacterProgressSlider) {
        // Starts from the slider's present value, so an increment during a running animation
        // continues from where the bar stands. The default OutBack easing swings beyond the end
        // value before settling.
        tween::To<float>([slider] { return slider->Value(); }, [slider](float v) { slider->SetValue(v); }, fill,
                         progressSliderAnimDuration)
            .SetEase(progressSliderAnimEasing)
            .SetLink(slider->Token());
    }
    if (onSetProgressIncrement) onSetProgressIncrement();
    if (effectRect != nullptr) {
        // Uses the same duration and easing as the slider so that the effect stays with the edge
        // of the fill.
        tween::To<float>([effectRect] { return effectRect->AnchoredPosition().x; },
                         [effectRect](float v) { effectRect->SetAnchoredPosition({v, effectRect->AnchoredPosition().y}); }, x,
                         progressSliderAnimDuration)
            .SetEase(progressSliderAnimEasing)
            .SetLink(effectRect->Token());
    }
    if (auto* vfx = chapterCharacterProgressSliderVfx) {
        vfx->Play();
        tween::DelayedCall(progressSliderAnimDuration, [vfx] { vfx->Stop(); }, true).SetLink(vfx->Token());
    }
}

void ChapterProgressView::IncrementProgress() {
    // The count rises before the animation starts, so ViewData already holds the new value while
    // the bar is still moving.
    viewData_.StickersCollected += 1;
    SetBar(true);
    // Going from 4 to 5 of 5 passes this check. The count is not capped, so a further call at 6
    // would schedule the completion again.
    if (viewData_.StickersCollected < viewData_.StickersToOpen) return;
    // Waits as long as the slider moves, so the collected look does not replace the bar in
    // mid-animation. The link to this component's token matters because the lambda captures this.
    tween::DelayedCall(progressSliderAnimDuration,
                       [this] {
                           ShowCollected(true);
                           // Fired after the containers have switched and before the local
                           // callback, so listeners find the collected look already shown.
                           if (signalBus_ != nullptr) signalBus_->Fire(ChapterProgressBarFilledSignal{});
                           if (onSetProgressComplete) onSetProgressComplete();
                       },
                       true)
        .SetLink(Token());
}

void ChapterProgressView::OnEnable() {
    if (auto* vfx = chapterCharacterProgressSliderVfx) {
        // One non-looping run lasts as long as the slider animation. The duration is copied on
        // enable, so a later change to progressSliderAnimDuration reaches the effect only at the
        // next enable.
        vfx->Settings().looping = false;
        vfx->Settings().duration = progressSliderAnimDuration;
    }
}

}  // namespace qb::ui::metagame
