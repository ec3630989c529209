#pragma once
// Stand-ins of the Village panel's views that its return sequence drives, until the village screen
// is built: the play button's number (bumping to a new number switches the label after 0.3 s), the
// star chest as a "Stars shown/needed" label (counting one star per 0.1 s) and the level chest as a
// label. Each keeps its shown value across scene loads in the object data storage.
#include <functional>
#include <string>

#include "apps/standins/StandIn.hpp"
#include "foundation/localisation/LocalisationService.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "ui/sequences/SequenceViews.hpp"

namespace kq::standins {

namespace seq = ::qb::ui::sequences;

class PlayButtonView final : public engine::Component, public seq::IPlayButtonView, public StandIn<PlayButtonView> {
public:
    static constexpr float BumpSeconds = 0.3f;
    PlayButtonView() : StandIn("the village play button's number (a label switched 0.3 s into its bump)") {}
    void Setup(ui::Label* label, lib::localisation::LocalisationService* localisation);
    int LevelNumber() const override { return levelNumber_; }
    void SetLevelNumber(int level) override;
    void PlayLevelUpdateAnimation(int level) override;
    // The button on the view's object ("Play").
    ui::Button* GetButton() const override;
    // Shows the number again (after a language change).
    void Redraw();

private:
    ui::Label* label_ = nullptr;
    lib::localisation::LocalisationService* localisation_ = nullptr;
    int levelNumber_ = 0;
    engine::Lifetime lifetime_;
};

class StarRewardView final : public engine::Component, public seq::IStarRewardView, public StandIn<StarRewardView> {
public:
    static constexpr float StarInterval = 0.1f;
    StarRewardView() : StandIn("the village star chest (a label counting one star per 0.1 s)") {}
    void Setup(ui::Label* label) { label_ = label; Redraw(); }
    void UpdateView(int totalStarsBalance, int amountNeededForUnlock, bool immediate) override;
    void AnimateStars(int totalStarsBalance, int amountNeededForUnlock, std::function<void()> onStarArrived,
                      std::function<void()> onFinished) override;
    const seq::StarRewardViewData& ViewData() const override { return data_; }
    void SetViewData(const seq::StarRewardViewData& data) {
        data_ = data;
        Redraw();
    }

private:
    void Step(int target, std::function<void()> onStarArrived, std::function<void()> onFinished);
    void Redraw();

    ui::Label* label_ = nullptr;
    seq::StarRewardViewData data_;
    engine::Lifetime lifetime_;
};

class LevelRewardView final : public engine::Component, public seq::ILevelRewardView, public StandIn<LevelRewardView> {
public:
    LevelRewardView() : StandIn("the village level chest (a label)") {}
    // Hidden until the chest's refresh shows it.
    void Setup(ui::Label* label);
    int ChestLevel() const override { return chestLevel_; }
    void SetChestLevel(int level) override {
        chestLevel_ = level;
        Redraw();
    }
    void SetLevelChestActive(bool active) override;
    void UnlockChest(bool unlock) override {
        unlocked_ = unlock;
        SetLevelChestActive(true);
    }
    // The chest's button (on the label's object); pressing it while the chest is unlocked runs
    // the open action.
    ui::Button* GetButton() const override;
    void SetOpenAction(std::function<void(int chestLevel)> open);

private:
    void Redraw();

    ui::Label* label_ = nullptr;
    int chestLevel_ = 0;
    bool unlocked_ = false;
};

}  // namespace kq::standins
