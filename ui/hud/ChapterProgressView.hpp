#pragma once
// The chapter character's sticker bar: "collected/toOpen", a slider with an effect riding on it,
// and the progress or the collected look. Its data is kept across scene loads (ViewData), so a
// return sequence can increment it from the value shown before. A bar with nothing to open
// (toOpen 0 or less) is full and shows the collected look.
#include <functional>
#include <string>
#include <vector>

#include "foundation/GrulkCharacter.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/ILabel.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "ui/metagame/GachaStickersConfiguration.hpp"
#include "ui/metagame/IGrulksCollectionService.hpp"

namespace qb::ui::metagame {

struct ChapterProgressViewData {
    kq::qb::bubbleshooter::GrulkCharacter GrulkCharacter{};
    int StickersCollected = 0;
    int StickersToOpen = 0;
    bool operator==(const ChapterProgressViewData&) const = default;
};

class ChapterProgressView : public engine::Component {
public:
    engine::GameObject* characterProgressContainer = nullptr;
    engine::GameObject* characterCollectedContainer = nullptr;
    std::vector<::ui::Image*> chapterCharacterSticker;
    ::ui::Image* chapterCharacterMugshot = nullptr;
    ::ui::ILabel* chapterCharacterProgressText = nullptr;
    ::ui::Slider* chapterCharacterProgressSlider = nullptr;
    render::ParticleSystem* chapterCharacterProgressSliderVfx = nullptr;
    float progressSliderAnimDuration = 0.3f;
    tween::Ease progressSliderAnimEasing = tween::Ease::OutBack;
    std::function<void()> onSetProgressIncrement;
    std::function<void()> onSetProgressComplete;
    // Turns an art texture name into a picture; pictures stay as they are without it.
    std::function<render::TextureHandle(const std::string&)> sprites;

    using Inject = di::Deps<const IGrulksCollectionService&, const GachaStickersConfiguration*, di::SignalBus&>;
    void Construct(const IGrulksCollectionService& grulksCollectionService, const GachaStickersConfiguration* stickersConfig,
                   di::SignalBus& signalBus);
    const ChapterProgressViewData& ViewData() const { return viewData_; }
    void SetViewData(const ChapterProgressViewData& data) { UpdateView(data.GrulkCharacter, data.StickersCollected, data.StickersToOpen); }
    void UpdateView(kq::qb::bubbleshooter::GrulkCharacter character, int stickersCollected, int stickersToOpen);
    void IncrementProgress();
    void TriggerChapterUnlockedAnimation() { Show(); }
    void Show() { GetGameObject().SetActive(true); }
    void Hide() { GetGameObject().SetActive(false); }
    // The share of the bar filled: collected / toOpen, or 1 with nothing to open.
    static float Fill(int collected, int toOpen);

protected:
    void OnEnable() override;

private:
    void SetBar(bool animated);
    void ShowCollected(bool collected);
    float BarWidth() const;

    const IGrulksCollectionService* grulksCollectionService_ = nullptr;
    const GachaStickersConfiguration* stickersConfig_ = nullptr;
    di::SignalBus* signalBus_ = nullptr;
    ChapterProgressViewData viewData_;
};

}  // namespace qb::ui::metagame
