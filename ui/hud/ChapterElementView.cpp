/*
 * Fills a chapter card from its configuration and the player's level, then plays the changes to
 * completed or unlocked on request. Setup keeps none of its inputs, so the phrase lookup and the
 * sprites function must be in place before it runs; setting them later does not refresh the card.
 */
#include "ui/hud/ChapterElementView.hpp"

#include "foundation/text/Format.hpp"
#include "platform/tween/Tweens.hpp"

namespace qb::ui::metagame {

void ChapterElementView::Construct(const kq::lib::localisation::LocalisationService& localisationService) {
    // The lambda holds a reference to the service, which must outlive this view. A key without a
    // phrase is shown as it is.
    phrase_ = [&localisationService](const std::string& key) { return localisationService.GetPhrase(key).value_or(key); };
}

void ChapterElementView::Setup(const ChapterConfiguration& chapterConfiguration,
                               const ChapterProgressionConfiguration& chapterProgressionConfiguration, int currentLevel) {
    const int from = chapterProgressionConfiguration.LevelFrom;
    const int to = chapterProgressionConfiguration.LevelTo;
    if (lockContainer != nullptr) lockContainer->SetActive(currentLevel < from);
    // Both ends count: for levels 21 to 40, level 20 locks the card, 21 and 40 highlight it, and
    // 41 does neither.
    if (activeHighlightPanel != nullptr) activeHighlightPanel->SetActive(from <= currentLevel && currentLevel <= to);
    // Even a chapter already passed starts without the completed panel; only
    // TriggerCompletedAnimation turns it on.
    if (completedPanel != nullptr) completedPanel->SetActive(false);
    if (chapterNumberText != nullptr)
        chapterNumberText->SetText(kq::lib::Format("{0} {1}", Phrase(CHAPTER_LOCA_KEY), chapterConfiguration.Number + 1));
    if (chapterNameText != nullptr) chapterNameText->SetText(Phrase(chapterConfiguration.NameLocaKey));
    if (levelsText != nullptr) levelsText->SetText(kq::lib::Format("{0} {1} - {2}", Phrase(LEVEL_LOCA_KEY), from, to));
    if (mainArtImage != nullptr && sprites) mainArtImage->SetSprite(sprites(chapterConfiguration.MainArt));
}

void ChapterElementView::TriggerCompletedAnimation() {
    if (activeHighlightPanel != nullptr) activeHighlightPanel->SetActive(false);
    if (completedPanel != nullptr) completedPanel->SetActive(true);
}

void ChapterElementView::TriggerUnlockedAnimation() {
    if (lockPanelView != nullptr) lockPanelView->PlayUnlockAnimation();
    if (activeHighlightPanel != nullptr) activeHighlightPanel->SetActive(true);
    if (auto* background = lockedPanelBackground) {
        // Each step reads the colour again and changes only its alpha. The lambdas hold a raw
        // pointer, so the tween is linked to the background's token.
        tween::To<float>([background] { return background->Color().a; },
                         [background](float a) {
                             auto color = background->Color();
                             color.a = a;
                             background->SetColor(color);
                         },
                         0.0f, UnlockFadeSeconds)
            .SetEase(tween::Ease::Linear)
            .SetLink(background->Token());
    }
}

}  // namespace qb::ui::metagame
