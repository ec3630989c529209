#pragma once
// The level's difficulty tag: at start it reads the current level's difficulty and uses the first
// configuration of that difficulty: after its delay the template is made under the view and its
// activation event raised. A difficulty without a configuration hides the view.
#include <functional>
#include <memory>
#include <vector>

#include "board/levelfile/LevelEnums.hpp"
#include "foundation/engine/ITemplateFactory.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Template.hpp"
#include "platform/tween/Tween.hpp"

namespace qb::ui::metagame {

struct LevelDifficultyTagConfig {
    kq::qb::level::LevelDifficultyTag difficulty = kq::qb::level::LevelDifficultyTag::Normal;
    std::shared_ptr<const engine::Template> prefab;
    std::function<void()> onActivate;
    float delayBeforeActivation = 0.0f;
};

class LevelDifficultyTagController : public engine::Component {
public:
    std::vector<LevelDifficultyTagConfig> difficultyConfigurations;

    void Construct(kq::qb::level::LevelSelectionService& levelSelectionService, kq::lib::utils::ITemplateFactory& assetFactory) {
        progressProvider_ = [&levelSelectionService] { return levelSelectionService.ProgressProvider(); };
        assetFactory_ = &assetFactory;
    }
    // With the progress provider given directly.
    void Construct(kq::qb::level::IFunnelProgressProvider* provider, kq::lib::utils::ITemplateFactory& assetFactory) {
        progressProvider_ = [provider] { return provider; };
        assetFactory_ = &assetFactory;
    }

protected:
    void Start() override;

private:
    std::function<kq::qb::level::IFunnelProgressProvider*()> progressProvider_;
    kq::lib::utils::ITemplateFactory* assetFactory_ = nullptr;
};

}  // namespace qb::ui::metagame
