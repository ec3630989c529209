// The HUD widget templates of content/commons_ui, instantiated as a screen would: every class
// they name is known, every reference they hold names an object with the right component, and
// the views built from them show what the views built by hand show.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/tween/TweenManager.hpp"
#include "ui/doobering/CurrencyDisplayView.hpp"
#include "ui/doobering/CurrencyDisplayViewController.hpp"
#include "ui/hud/ChapterElementView.hpp"
#include "ui/hud/ChapterProgressView.hpp"
#include "ui/hud/HudWidgetRegistration.hpp"
#include "ui/hud/LevelDifficultyTagController.hpp"
#include "ui/hud/LevelView.hpp"
#include "ui/hud/LevelViewController.hpp"
#include "ui/hud/LifeView.hpp"
#include "ui/hud/MetaHudBottomNavBarItemView.hpp"
#include "ui/notifications/NotificationBadge.hpp"

namespace {

namespace meta = ::qb::ui::metagame;
namespace dob = ::qb::ui::doobering;
namespace notif = ::qb::ui::notifications;

// Builds the path from a source directory fixed at compile time, so the working directory does not
// matter. A file that cannot be opened raises no error here; it yields empty text and the parser
// has to turn that down.
std::string ReadTemplateText(const std::string& name) {
    std::ifstream in(std::string(QB_SOURCE_DIR) + "/content/commons_ui/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Provides a loaded scene plus a registry and an instantiator, so that a test can turn a template
// name into live objects. The registry is filled in the constructor, before a test can call Make,
// because instantiation looks up component classes there.
class HudTemplates : public ::testing::Test {
protected:
    HudTemplates() {
        scenes.RegisterScene("meta", 0, {});
        scenes.LoadScene("meta", engine::LoadSceneMode::Additive);
        loop.RunFrame();
        ::ui::RegisterComponents(registry);
        render::RegisterComponents(registry);
        meta::RegisterHudWidgets(registry);
    }
    // The widget, or null when its file does not read.
    engine::GameObject* Make(const std::string& name) {
        const auto parsed = engine::Template::Parse(ReadTemplateText(name), name);
        if (!parsed) return nullptr;
        return &instantiator.Instantiate(*parsed);
    }

    // Declared first, so the sink exists before the other members are built and is destroyed after
    // them. The loop likewise precedes the tweens and the scenes constructed from it, and the
    // registry precedes the instantiator.
    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    engine::SceneManager scenes{loop};
    engine::ComponentRegistry registry;
    engine::TemplateInstantiator instantiator{scenes, registry};
};

// Taking const void* lets one call mix pointers to labels, objects and components, as object
// pointers of different types convert to it. An empty list counts as linked.
bool All(std::initializer_list<const void*> links) {
    for (const void* link : links)
        if (link == nullptr) return false;
    return true;
}

// Instantiates one widget after another and applies a check specific to it, then requires that
// nothing above Info level was logged. The check catches a reference left null, and the log
// catches problems reported while the widget was being built.
TEST_F(HudTemplates, EveryWidgetReadsWithItsViewAndEveryReferenceLinked) {
    struct Case {
        const char* name;
        std::function<bool(engine::GameObject&)> linked;
    };
    const std::vector<Case> cases = {
        {"HudCoinCounter",
         [](engine::GameObject& o) {
             auto* v = o.GetComponent<dob::CurrencyDisplayView>();
             // The null test comes first in this chain and in the similar ones below, because the
             // links are read through the view; && stops before touching them when the view is
             // absent.
             return v != nullptr && o.GetComponent<dob::CurrencyDisplayViewController>() != nullptr &&
                    All({v->counterLabel, v->emitterLabel, v->dooberEmitter, v->dooberTarget});
         }},
        {"HudXpBar",
         [](engine::GameObject& o) {
             auto* v = o.GetComponent<meta::LevelView>();
             return v != nullptr && o.GetComponent<meta::LevelViewController>() != nullptr &&
                    All({v->progressSlider, v->levelLabel, v->emitterLabel, v->dooberEmitter, v->dooberTarget, v->fullBarOverlay});
         }},
        {"HudLivesCounter",
         [](engine::GameObject& o) {
             auto* v = o.GetComponent<meta::LifeView>();
             return v != nullptr && All({v->lifesTimer, v->lifesFullText, v->lifesCounter, v->lifesTimerObject,
                                         v->lifesFullTextObject, v->lifesCounterObject, v->icon, v->dooberEmitter,
                                         v->emitterLabel, v->dooberTarget});
         }},
        {"HudNotificationBadge",
         [](engine::GameObject& o) {
             auto* b = o.GetComponent<notif::NotificationBadge>();
             return b != nullptr && All({b->container, b->counter});
         }},
        {"HudLockPanel", [](engine::GameObject& o) { return o.GetComponent<meta::LockPanelView>() != nullptr; }},
        {"HudNavigationItem",
         [](engine::GameObject& o) {
             auto* v = o.GetComponent<meta::MetaHudBottomNavBarItemView>();
             // The badge is a separate component found through the children, so it is checked with
             // its own lookup and not as a link of the view.
             return v != nullptr && All({v->button, v->lockPanel}) &&
                    o.GetComponentInChildren<notif::NotificationBadge>(true) != nullptr;
         }},
        {"HudShopItem",
         [](engine::GameObject& o) {
             auto* v = o.GetComponent<meta::MetaHudBottomNavBarShopView>();
             // The tooltip has links of its own, read only after All has confirmed the tooltip
             // pointer. The border check looks at a number, which a null test could not cover.
             return v != nullptr && All({v->button, v->lockPanel, v->goldHighlight, v->tooltip}) && v->tooltip->label != nullptr &&
                    v->tooltip->textBorders > 0.0f;
         }},
        {"HudChapterBar",
         [](engine::GameObject& o) {
             auto* v = o.GetComponent<meta::ChapterProgressView>();
             // The stickers are held in a container, so their count is checked here; All then
             // covers the single links.
             return v != nullptr && v->chapterCharacterSticker.size() == 4 &&
                    All({v->characterProgressContainer, v->characterCollectedContainer, v->chapterCharacterMugshot,
                         v->chapterCharacterProgressText, v->chapterCharacterProgressSlider, v->chapterCharacterProgressSliderVfx});
         }},
        {"HudChapterCard",
         [](engine::GameObject& o) {
             auto* v = o.GetComponent<meta::ChapterElementView>();
             return v != nullptr && All({v->lockContainer, v->activeHighlightPanel, v->completedPanel, v->lockPanelView,
                                         v->lockedPanelBackground, v->chapterNumberText, v->chapterNameText, v->levelsText,
                                         v->mainArtImage});
         }},
        {"HudDifficultyTag", [](engine::GameObject& o) { return o.GetComponent<meta::LevelDifficultyTagController>() != nullptr; }},
        {"HudDifficultyTagHard", [](engine::GameObject& o) { return o.GetComponentInChildren<::ui::Label>()->Text() == "HARD"; }},
        {"HudDifficultyTagSuperHard",
         [](engine::GameObject& o) { return o.GetComponentInChildren<::ui::Label>()->Text() == "SUPER HARD"; }},
    };
    for (const Case& c : cases) {
        // Dropping earlier entries ties whatever is logged next to this widget alone.
        log.Clear();
        engine::GameObject* widget = Make(c.name);
        // A fatal check, since the following line dereferences the pointer. The first template
        // that does not read therefore ends the test, and the cases after it are not run.
        ASSERT_NE(widget, nullptr) << c.name << " does not read";
        EXPECT_TRUE(c.linked(*widget)) << c.name;
        // The messages are joined and compared with an empty string instead of being counted, so a
        // failure prints what was logged.
        std::string logged;
        for (const auto& entry : log.Entries())
            if (entry.level != engine::LogLevel::Info) logged += entry.message + "\n";
        EXPECT_EQ(logged, "") << c.name;
    }
}

TEST_F(HudTemplates, TheBadgeShowsAMarkForOneTheNumberAboveAndNothingAtZero) {
    struct Case {
        int count;
        bool shown;
        const char* text;
    };
    // One badge goes through these counts in turn. Zero comes last, after the badge has been
    // shown, so the case proves that it is hidden again. A null text means the label is not
    // checked, because the container is hidden then.
    const std::vector<Case> cases = {{1, true, "!"}, {3, true, "3"}, {0, false, nullptr}};
    auto* badge = Make("HudNotificationBadge")->GetComponent<notif::NotificationBadge>();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->container->ActiveSelf()) << "a new badge is empty";
    for (const Case& c : cases) {
        badge->SetCount(c.count);
        EXPECT_EQ(badge->container->ActiveSelf(), c.shown) << c.count;
        if (c.text != nullptr) {
            EXPECT_EQ(badge->counter->Text(), c.text) << c.count;
        }
    }
}

TEST_F(HudTemplates, TheChapterBarFillsItsSliderAndSwitchesToCollectedWhenFull) {
    struct Case {
        int collected;
        int toOpen;
        float fill;
        bool collectedShown;
    };
    // The fill is collected divided by toOpen, so 1 of 4 gives 0.25. With 0 of 0 that division has
    // no usable result, and the bar must treat the chapter as full: fill 1 and the collected
    // container shown.
    const std::vector<Case> cases = {{1, 4, 0.25f, false}, {3, 4, 0.75f, false}, {4, 4, 1.0f, true}, {0, 0, 1.0f, true}};
    auto* bar = Make("HudChapterBar")->GetComponent<meta::ChapterProgressView>();
    ASSERT_NE(bar, nullptr);
    for (const Case& c : cases) {
        // The character is the same in each case, so the differences checked below come from the
        // two counts.
        bar->UpdateView(static_cast<kq::qb::bubbleshooter::GrulkCharacter>(3), c.collected, c.toOpen);
        EXPECT_FLOAT_EQ(bar->chapterCharacterProgressSlider->Value(), c.fill) << c.collected << "/" << c.toOpen;
        EXPECT_EQ(bar->characterCollectedContainer->ActiveSelf(), c.collectedShown) << c.collected << "/" << c.toOpen;
        // Exactly one of the two containers is active at a time, so a change to one condition has
        // to be matched in the other.
        EXPECT_EQ(bar->characterProgressContainer->ActiveSelf(), !c.collectedShown) << c.collected << "/" << c.toOpen;
        // The text shows the raw counts even when the bar is full, so the last case expects "0/0".
        EXPECT_EQ(bar->chapterCharacterProgressText->Text(), std::to_string(c.collected) + "/" + std::to_string(c.toOpen));
    }
}

}  // namespace
