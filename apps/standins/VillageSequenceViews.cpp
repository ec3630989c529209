/*
 * Draws the village views as text on labels and registers how their values are stored and
 * restored. Setters save a value and redraw, and the two animations do the same from delayed
 * callbacks tied to the view's lifetime. Restoring goes through those setters too, so a restored
 * value shows at once if the label is already there. Until Setup hands over a label, the views
 * hold values without drawing them.
 */
#include "apps/standins/VillageSequenceViews.hpp"

#include "foundation/text/Format.hpp"
#include "foundation/tween/TweenUtils.hpp"
#include "platform/engine/GameObject.hpp"
#include "ui/doobering/KeepInStorage.hpp"

namespace kq::standins {

namespace {
using ::qb::ui::doobering::KeepInStorage;

// Registers during static initialisation, as a side effect of this initialiser. The && chain
// reaches the next view only while the previous Register returned true.
const bool kept = KeepInStorage::Register<PlayButtonView>(
                      "LevelNumber", [](const PlayButtonView& v) { return v.LevelNumber(); },
                      [](PlayButtonView& v, const nlohmann::json& value) {
                          // A stored value of another type is ignored, and the view keeps its
                          // number.
                          if (value.is_number_integer()) v.SetLevelNumber(value.get<int>());
                      }) &&
                  KeepInStorage::Register<StarRewardView>(
                      "ViewData",
                      [](const StarRewardView& v) {
                          return nlohmann::json{{"Stars", v.ViewData().Stars}, {"StarsToOpen", v.ViewData().StarsToOpen}};
                      },
                      [](StarRewardView& v, const nlohmann::json& value) {
                          if (!value.is_object()) return;
                          // A missing key counts as 0, so a partial object still restores.
                          v.SetViewData({value.value("Stars", 0), value.value("StarsToOpen", 0)});
                      }) &&
                  KeepInStorage::Register<LevelRewardView>(
                      "ChestLevel", [](const LevelRewardView& v) { return v.ChestLevel(); },
                      [](LevelRewardView& v, const nlohmann::json& value) {
                          // Only the level is stored; the unlocked state has to come from
                          // UnlockChest again.
                          if (value.is_number_integer()) v.SetChestLevel(value.get<int>());
                      });
}  // namespace

void PlayButtonView::Setup(ui::Label* label, lib::localisation::LocalisationService* localisation) {
    (void)kept;
    // Draws nothing yet: the number appears with the next SetLevelNumber or Redraw.
    label_ = label;
    localisation_ = localisation;
}

void PlayButtonView::SetLevelNumber(int level) {
    levelNumber_ = level;
    Redraw();
}

void PlayButtonView::PlayLevelUpdateAnimation(int level) {
    // LevelNumber() still returns the old number until the delay has passed. The token keeps the
    // callback from touching a view that is gone.
    lib::tween::TweenUtils::DelayedExecute(BumpSeconds, [this, level, token = lifetime_.Token()] {
        if (!token.Expired()) SetLevelNumber(level);
    }).SetLink(lifetime_.Token());
}

void PlayButtonView::Redraw() {
    // Level 0 or below means no number yet, so the label's text stays as it is.
    if (label_ == nullptr || levelNumber_ <= 0) return;
    // The bare "{0}" is the fallback: without a ready localisation service, level 12 shows as
    // "12".
    std::string phrase = "{0}";
    if (localisation_ != nullptr && localisation_->Initialized()) localisation_->TryGetPhrase("common_level_number", phrase);
    label_->SetText(lib::Format(phrase, std::to_string(levelNumber_)));
}

void StarRewardView::UpdateView(int totalStarsBalance, int amountNeededForUnlock, bool) {
    data_ = {totalStarsBalance, amountNeededForUnlock};
    Redraw();
}

void StarRewardView::AnimateStars(int totalStarsBalance, int amountNeededForUnlock, std::function<void()> onStarArrived,
                                  std::function<void()> onFinished) {
    data_.StarsToOpen = amountNeededForUnlock;
    // Counting starts from the stars now shown, not from zero.
    Step(totalStarsBalance, std::move(onStarArrived), std::move(onFinished));
}

void StarRewardView::Step(int target, std::function<void()> onStarArrived, std::function<void()> onFinished) {
    // With 3 stars shown and a target of 5, two steps show 4 and 5, each calling onStarArrived,
    // and onFinished follows the second at once. A target at or below the shown count is set
    // directly, with no arrivals.
    if (data_.Stars >= target) {
        data_.Stars = target;
        Redraw();
        if (onFinished) onFinished();
        return;
    }
    lib::tween::TweenUtils::DelayedExecute(StarInterval, [this, target, onStarArrived, onFinished, token = lifetime_.Token()] {
        if (token.Expired()) return;
        ++data_.Stars;
        Redraw();
        if (onStarArrived) onStarArrived();
        Step(target, onStarArrived, onFinished);
    }).SetLink(lifetime_.Token());
}

void StarRewardView::Redraw() {
    if (label_ != nullptr) label_->SetText("Stars " + std::to_string(data_.Stars) + "/" + std::to_string(data_.StarsToOpen));
}

void LevelRewardView::Setup(ui::Label* label) {
    label_ = label;
    if (label_ != nullptr) label_->GetGameObject().SetActive(false);
}

void LevelRewardView::SetLevelChestActive(bool active) {
    if (label_ != nullptr) label_->GetGameObject().SetActive(active);
    Redraw();
}

ui::Button* LevelRewardView::GetButton() const {
    return label_ != nullptr ? label_->GetGameObject().GetComponent<ui::Button>() : nullptr;
}

void LevelRewardView::SetOpenAction(std::function<void(int chestLevel)> open) {
    if (label_ == nullptr) return;
    auto* button = label_->GetGameObject().GetComponent<ui::Button>();
    if (button == nullptr) button = &label_->GetGameObject().AddComponent<ui::Button>();
    // Reads the lock state and level at press time, so the action may be set before the chest is
    // unlocked or its level known.
    button->onClick.AddListener([this, open = std::move(open)] {
        if (unlocked_ && open) open(chestLevel_);
    });
}

ui::Button* PlayButtonView::GetButton() const { return GetGameObject().GetComponent<ui::Button>(); }

void LevelRewardView::Redraw() {
    if (label_ == nullptr) return;
    label_->SetText(unlocked_ ? std::string("Chest: open it!") : "Chest at level " + std::to_string(chestLevel_));
}

}  // namespace kq::standins
