#pragma once
// A chapter's card in the chapters overview: locked before its first level, highlighted while
// it holds the current level; "{0} {1}" with the chapter phrase and its number from 1, the name's
// phrase, "{0} {1} - {2}" with the level phrase and its levels. Unlocking fades the locked
// background out over 1.25 s.
#include <functional>
#include <string>

#include "foundation/localisation/LocalisationService.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/ILabel.hpp"
#include "ui/hud/LockPanelView.hpp"
#include "ui/metagame/ChapterConfiguration.hpp"
#include "ui/metagame/IChaptersService.hpp"

namespace qb::ui::metagame {

class ChapterElementView : public engine::Component {
public:
    static constexpr const char* CHAPTER_LOCA_KEY = "mg_chapters_chapter";
    static constexpr const char* LEVEL_LOCA_KEY = "mg_chapters_level";
    static constexpr float UnlockFadeSeconds = 1.25f;

    engine::GameObject* lockContainer = nullptr;
    engine::GameObject* activeHighlightPanel = nullptr;
    engine::GameObject* completedPanel = nullptr;
    LockPanelView* lockPanelView = nullptr;
    ::ui::Image* lockedPanelBackground = nullptr;
    ::ui::ILabel* chapterNumberText = nullptr;
    ::ui::ILabel* chapterNameText = nullptr;
    ::ui::ILabel* levelsText = nullptr;
    ::ui::Image* mainArtImage = nullptr;
    std::function<render::TextureHandle(const std::string&)> sprites;

    void Construct(const kq::lib::localisation::LocalisationService& localisationService);
    // With any phrase lookup (the key when it has none).
    void Construct(std::function<std::string(const std::string&)> phrase) { phrase_ = std::move(phrase); }
    void Setup(const ChapterConfiguration& chapterConfiguration,
               const ChapterProgressionConfiguration& chapterProgressionConfiguration, int currentLevel);
    void TriggerCompletedAnimation();
    void TriggerUnlockedAnimation();

private:
    std::string Phrase(const std::string& key) const { return phrase_ ? phrase_(key) : key; }
    std::function<std::string(const std::string&)> phrase_;
};

}  // namespace qb::ui::metagame
