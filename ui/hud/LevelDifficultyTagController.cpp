/*
 * Chooses one configuration for the current level when the component starts, then either switches
 * its own object off or schedules the spawn as a delayed call.
 */
#include "ui/hud/LevelDifficultyTagController.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/tween/Tweens.hpp"

namespace qb::ui::metagame {

void LevelDifficultyTagController::Start() {
    auto* provider = progressProvider_ ? progressProvider_() : nullptr;
    const auto level = provider != nullptr ? provider->CurrentLevelModel() : nullptr;
    const LevelDifficultyTagConfig* config = nullptr;
    if (level) {
        for (const auto& candidate : difficultyConfigurations) {
            if (candidate.difficulty == level->Difficulty) {
                config = &candidate;
                break;
            }
        }
    }
    // Reached without a provider, without a current level or without a matching difficulty.
    if (config == nullptr) {
        GetGameObject().SetActive(false);
        return;
    }
    // The callback keeps a pointer into difficultyConfigurations, so that vector must not change
    // during the delay. The link ties the call to this component's token.
    tween::DelayedCall(config->delayBeforeActivation, [this, config] {
        auto& parent = GetGameObject().GetTransform();
        if (config->prefab && assetFactory_ != nullptr)
            assetFactory_->Instantiate(*config->prefab, parent.Position(), parent.Rotation(), &parent);
        if (config->onActivate) config->onActivate();
    }).SetLink(Token());
}

}  // namespace qb::ui::metagame
