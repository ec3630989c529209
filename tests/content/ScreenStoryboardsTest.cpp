#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "PackedContent.hpp"
#include "apps/standins/GrulkSelectionControllerStandIn.hpp"
#include "apps/standins/MetagamePanels.hpp"
#include "apps/standins/StandInScreens.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/metagame/PregameCanvasController.hpp"
#include "ui/popups/OutOfLivesCanvasController.hpp"
#include "level_ui/LevelScreenRegistration.hpp"
#include "level_ui/popups/LevelPopupsRegistration.hpp"
#include "level_ui/standalone/StandaloneScreenRegistration.hpp"
#include "presentation/scene/SceneViewComponents.hpp"
#include "platform/render/RenderComponents.hpp"
#include "ui/metagame/Grulk3DRenderer.hpp"
#include "foundation/signals/FTUEStateEnterSignal.hpp"
#include "foundation/signals/FTUEStateLeaveSignal.hpp"
#include "level/input/ButtonPressedSignal.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/storyboard/Navigator.hpp"
#include "platform/storyboard/Storyboard.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/engine/ComponentMethods.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/framework/UIDeviceButtonHandler.hpp"
#include "ui/metagame/DailyBonusCanvasController.hpp"
#include "ui/metagame/LanguageSelectPopupCanvasController.hpp"
#include "ui/metagame/MetaEmptyCanvasController.hpp"
#include "ui/metagame/MetagameCanvasController.hpp"
#include "ui/metagame/MetagameScreens.hpp"
#include "ui/metagame/MossnookCanvasController.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Toggle.hpp"
#include "ui/popups/AgeVerificationPopupCanvasController.hpp"
#include "ui/popups/LegalNoticePopupCanvasController.hpp"
#include "ui/popups/PopupScreens.hpp"
#include "ui/popups/UpdateAppPopupCanvasController.hpp"
#include "ui/framework/ChildPath.hpp"

namespace {

namespace fs = std::filesystem;

// The bootstrap storyboard and its root are resources, read before any bundle is ready.
std::optional<std::string> Resource(const std::string& name) {
    // A file that does not open gives nullopt, which lets ScreenAsset move on to the bundles. An
    // empty file still counts as found and gives an empty string.
    std::ifstream in(fs::path(QB_BINARY_DIR) / "resources" / (name + ".json"), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A storyboard or template: the resources first, then the scenes' bundle, then the shared UI
// bundle (the level screen's template).
std::optional<std::string> ScreenAsset(const std::string& name) {
    // The first hit wins, so a resource hides a bundle asset of the same name. A test that must
    // know where an asset lives has to ask Resource or the bundle directly.
    if (auto text = Resource(name)) return text;
    for (const char* bundleName : {"commons_ui_scenes", "commons_ui"}) {
        const auto bundle = contenttest::Bundle(bundleName);
        // A bundle that cannot be had is passed over, so to the caller it looks the same as a name
        // that no bundle holds.
        if (!bundle) continue;
        if (auto text = bundle->Text(name)) return text;
    }
    return std::nullopt;
}

// The game's screens as the storyboards make them: the metagame shell's own screens, and stand-ins
// under the real class names for the others, made from the templates the content holds.
struct Screens {
    // The registries are filled here, in the body, once all members exist. Every class a template
    // or storyboard names must be registered before the first screen is made, so new registrations
    // belong in this constructor and not in a single test.
    Screens() {
        ui::RegisterComponents(registry);
        qb::ui::framework::RegisterComponents(registry, methods);
        qb::ui::metagame::RegisterMetagameScreens(registry, injectors);
        qb::ui::popups::RegisterPopupScreens(registry, injectors);
        kq::qb::level_ui::RegisterLevelScreen(registry, injectors);
        kq::qb::level_ui::RegisterLevelPopups(registry, injectors);
        kq::qb::level_ui::RegisterStandaloneScreens(registry, injectors);
        kq::qb::bubbleshooter::RegisterSceneViewComponents(registry);
        // The character views' camera, shadow and renderer, as the game registers them.
        render::RegisterComponents(registry);
        qb::ui::metagame::RegisterGrulk3DRenderer(registry, injectors);
        kq::standins::RegisterMetagamePanelStandIns(registry, injectors);
        kq::standins::RegisterGrulkSelectionControllerStandIn(registry);
        kq::standins::RegisterStandInScreens(registry);
        // As in the game: templates' wired events call the registered methods.
        instantiator.SetMethods(&methods);
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        loop.RunFrame();
        loop.RunFrame();
    }
    // The text is fetched and parsed again on each call, with nothing cached. Pointers taken from
    // one result, such as an edge, therefore belong to that result alone and die with it.
    std::optional<storyboard::StoryboardData> Read(const std::string& name) {
        const auto text = ScreenAsset(name);
        if (!text) return std::nullopt;
        return storyboard::ReadStoryboard(*text, navigator.Checks());
    }

    // Members are constructed in this order and destroyed in reverse, and later ones take
    // references to earlier ones: scenes, tweens and navigator use loop, instantiator uses scenes
    // and registry, the factory's lambda uses instantiator, and navigator uses factory. Keep a
    // member below everything it refers to.
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    tween::TweenManager tweens{loop};
    engine::ComponentRegistry registry;
    engine::ComponentMethods methods;
    kq::lib::utils::ComponentInjectors injectors;
    engine::TemplateInstantiator instantiator{scenes, registry};
    // The factory turns a template name into a live object under the given parent. A missing asset
    // and a template that does not parse both come back as nullptr. The lambda captures this, so a
    // Screens object must stay where it was built and not be copied or moved.
    storyboard::TemplateScreenFactory factory{
        registry, [this](const std::string& name, engine::Transform* parent) -> engine::GameObject* {
            const auto text = ScreenAsset(name);
            if (!text) return nullptr;
            const auto parsed = engine::Template::Parse(*text, name);
            return parsed ? &instantiator.Instantiate(*parsed, parent) : nullptr;
        }};
    storyboard::Navigator navigator{loop, factory};
};

TEST(ScreenStoryboards, EveryEdgeTheGameFiresIsInItsScenesStoryboard) {
    struct Case {
        const char* identifier;
        const char* storyboard;
    };
    const char* boot = "BootstrapStoryboard";
    const char* level = "BubbleShooterStoryboard";
    const char* standalone = "BubbleShooterStandaloneStoryboard";
    const char* meta = "MetagameStoryboard";
    // Each row pairs an identifier with the storyboard that must hold it. Pregame->Metagame and
    // Pregame->OutOfLives are listed for the level as well as the metagame, because an edge is
    // looked up within one storyboard and each needs its own.
    const Case cases[] = {
        {"AgeVerification->LegalNotice", boot}, {"Bootstrap->AgeVerification", boot}, {"Bootstrap->AppUpdate", boot},
        {"Bootstrap->LegalNotice", boot}, {"LegalNotice->Bootstrap", boot},
        {"Bubbleshooter->DesperateBuy", level}, {"Bubbleshooter->LevelComplete", level},
        {"Bubbleshooter->PowerupBuy", level}, {"Bubbleshooter->QuitConfirm", level}, {"Bubbleshooter->TimeUp", level},
        {"DesperateBuy->BubbleShooter", level}, {"DesperateBuy->ShopPopup", level},
        {"LevelComplete->LevelResult", level}, {"PowerupBuy->ShopPopup", level}, {"TimeUp->DesperateBuy", level},
        {"Pregame->Metagame", level}, {"Pregame->OutOfLives", level},
        {"DesperateBuy->Retry", level}, {"Retry->Pregame", level},
        {"Bubbleshooter->LevelEnd", standalone},
        {"Challenges->EventCollection", meta}, {"Chat->ChatInput", meta}, {"CreateTeam->BadgeSelection", meta},
        {"DailyBonus->Metagame", meta}, {"DailyBonus->Reward", meta}, {"GrulkClaim->Wardrobe", meta},
        {"GrulkCollection->GrulkClaim", meta}, {"GrulkCollection->Wardrobe", meta}, {"GrulkPowerBuy->ShopPopup", meta},
        {"LeaveTeam->Metagame", meta}, {"LifeInfoPopup->ShopPopup", meta}, {"MetaEmpty->Metagame", meta},
        {"Metagame->AppRatingPopup", meta}, {"Metagame->ChaptersOverview", meta}, {"Metagame->DailyBonus", meta},
        {"Metagame->EventCollectionTeaser", meta}, {"Metagame->EventSchedule", meta},
        {"Metagame->GlitterFeverPopup", meta}, {"Metagame->OutOfLives", meta}, {"Metagame->Pregame", meta},
        {"Metagame->PurchaseSuccessful", meta}, {"Metagame->QuitConfirm", meta}, {"Metagame->Reward", meta},
        {"Metagame->TeamInfo", meta}, {"Metagame->LanguageSelect", meta}, {"Metagame->Mossnook", meta},
        {"OutOfLives->Pregame", meta}, {"OutOfLives->ShopPopup", meta},
        {"PowerupBuy->ShopPopup", level}, {"Pregame->Metagame", meta}, {"Pregame->OutOfLives", meta},
        {"Reward->DailyBonus", meta}, {"Reward->Metagame", meta}, {"ShopPopup->PurchaseSuccessful", meta},
        {"TeamChange->Metagame", meta}, {"TeamInfo->LeaveTeamPopup", meta}, {"TeamInfo->TeamChange", meta},
        {"Teams->PlayerNameInput", meta}, {"Wardrobe->GrulkpowerUpgrade", meta},
    };
    Screens screens;
    for (const Case& c : cases) {
        engine::CaptureLogSink capture;
        const auto data = screens.Read(c.storyboard);
        ASSERT_TRUE(data.has_value()) << c.storyboard << " does not read";
        // The edge points into data, which lives for one pass of the loop, so it must not be kept
        // beyond that.
        const storyboard::EdgeDefinition* edge = data->FindEdge(c.identifier);
        ASSERT_NE(edge, nullptr) << c.identifier << " is missing from " << c.storyboard;
        // An identifier names its source screen; its destination is the text after "->"
        // (the level screen answers to "Bubbleshooter" whatever the case).
        const std::string id = c.identifier;
        // For "Metagame->Pregame" find returns 8, so substr(0, 8) gives "Metagame". The comparison
        // is case-sensitive, and it covers the source only; the destination is not compared.
        EXPECT_EQ(edge->from, id.substr(0, id.find("->"))) << c.identifier;
    }
    // Edges that return dismiss back to their destination.
    for (const char* upstream : {"Pregame->Metagame", "Reward->Metagame", "DailyBonus->Metagame", "TeamChange->Metagame"}) {
        // The edge is dereferenced without a null check because all four identifiers are in the
        // table for this storyboard, and the ASSERT above would already have ended the test had
        // one been absent. An upstream edge added here needs its row there too. The temporary
        // storyboard lives until the end of the full expression, long enough to read the flag.
        EXPECT_TRUE(screens.Read(meta)->FindEdge(upstream)->upstream) << upstream;
    }
    EXPECT_TRUE(screens.Read(level)->FindEdge("DesperateBuy->BubbleShooter")->upstream);
    EXPECT_EQ(screens.Read(level)->initial, "Bubbleshooter");
    EXPECT_EQ(screens.Read(meta)->initial, "MetaEmpty");
    EXPECT_EQ(screens.Read(boot)->initial, "Bootstrap");
    // A name found nowhere falls through the resources and both bundles and must end as nullopt,
    // not as an empty text.
    EXPECT_FALSE(ScreenAsset("Nowhere").has_value());
    // The bundle is asked directly, since ScreenAsset would find the resource first and could not
    // show whether the bundle holds a copy as well.
    EXPECT_FALSE(contenttest::Bundle("commons_ui_scenes")->Text("BootstrapStoryboard").has_value())
        << "the bootstrap storyboard is a resource, not a bundle asset";
}

TEST(ScreenStoryboards, EveryScreenTemplateLoadsWithoutAnError) {
    Screens screens;
    int made = 0;
    for (const char* name : {"BootstrapStoryboard", "BubbleShooterStoryboard", "BubbleShooterStandaloneStoryboard",
                             "MetagameStoryboard"}) {
        const auto data = screens.Read(name);
        ASSERT_TRUE(data.has_value()) << name;
        for (const storyboard::ScreenDefinition& s : data->screens) {
            // A new sink for each screen keeps the error count tied to that screen, so a failure
            // message names the one that logged it.
            engine::CaptureLogSink capture;
            // The controller class and the template both come from the storyboard's own
            // definition, so this fails when the data names something the registry or the assets
            // do not have. The null parent makes the screen stand alone.
            storyboard::CanvasController* screen = screens.factory.Create(s.controller, s.templateName, nullptr);
            ASSERT_NE(screen, nullptr) << name << ": " << s.name;
            EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u) << name << ": " << s.name;
            EXPECT_NE(screen->Canvas(), nullptr) << name << ": " << s.name;
            // Each screen is destroyed before the next is created, so that one screen's objects do
            // not add up with those of the others.
            screens.scenes.Destroy(screen->GetGameObject());
            ++made;
        }
        screens.loop.RunFrame();
    }
    // Guards against an empty pass: a storyboard that reads but lists no screens would satisfy the
    // loop without checking anything. At least 41 screens must have been made over the four
    // storyboards.
    EXPECT_GT(made, 40);
}

TEST(ScreenStoryboards, StandInScreensShowTheirNameAndCloseByButtonAndBackButton) {
    Screens screens;
    di::SignalBus bus;
    // The signals are declared before the handler is given the bus. The test itself fires just
    // ButtonPressedSignal.
    bus.DeclareSignal<kq::lib::input::ButtonPressedSignal>();
    bus.DeclareSignal<kq::lib::signals::FTUEStateEnterSignal>();
    bus.DeclareSignal<kq::lib::signals::FTUEStateLeaveSignal>();
    qb::ui::framework::UIDeviceButtonHandler handler(bus);
    auto data = screens.Read("MetagameStoryboard");
    ASSERT_TRUE(data.has_value());
    // The order matters: Setup hands over the navigator and the data, PresentInitial makes the
    // first screen from them, and only then is there an InitialController to ask for.
    auto& board = screens.scenes.CreateObject("storyboard").AddComponent<storyboard::Storyboard>();
    board.Setup(screens.navigator, *data);
    board.PresentInitial();
    // The handler is later installed on this controller, so the cast both gives the type used
    // there and fails the test if the initial screen is of another kind.
    auto* root = dynamic_cast<qb::ui::framework::BaseCanvasController*>(board.InitialController());
    ASSERT_NE(root, nullptr);
    // The screens form a chain, MetaEmpty, then Metagame, then the popup. Each transition is
    // performed on the screen the edge starts from, and the new screen is read back from that
    // screen's PresentedController.
    ASSERT_TRUE(root->PerformTransition("MetaEmpty->Metagame"));
    storyboard::CanvasController* main = root->PresentedController();
    ASSERT_TRUE(main->PerformTransition("Metagame->GlitterFeverPopup"));
    auto* popup = dynamic_cast<kq::standins::StandInScreen*>(main->PresentedController());
    ASSERT_NE(popup, nullptr);
    screens.loop.RunFrame();
    const engine::Transform* title = popup->GetGameObject().GetTransform().Find("Frame")->Find("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetGameObject().GetComponent<ui::Label>()->Text(), "GlitterFeverPopup");

    // The challenge popup is dismissable by the back button; the screen below ignores it.
    handler.Install(*root);
    handler.SetActive(true);
    bus.Fire(kq::lib::input::ButtonPressedSignal("Cancel"));
    EXPECT_TRUE(popup->Dismissed());
    // A frame passes between the two presses, so the second one meets the main screen and not the
    // popup that was just dismissed.
    screens.loop.RunFrame();
    bus.Fire(kq::lib::input::ButtonPressedSignal("Cancel"));
    EXPECT_FALSE(main->Dismissed()) << "the main screen is never dismissed by the back button";

    // Its close button closes it too.
    ASSERT_TRUE(main->PerformTransition("Metagame->GlitterFeverPopup"));
    auto* again = dynamic_cast<kq::standins::StandInScreen*>(main->PresentedController());
    engine::Transform* close = again->GetGameObject().GetTransform().Find("Frame")->Find("Close");
    ASSERT_NE(close, nullptr);
    // No signal is fired after this presentation, so a dismissal here can come only from the
    // button's own click.
    close->GetGameObject().GetComponent<ui::Button>()->Click();
    EXPECT_TRUE(again->Dismissed());
}

}  // namespace

namespace {

// The metagame shell's own screens are made by their classes from their own templates, not by a
// stand-in; the daily bonus screen's template holds the parts its states show, hidden at first.
TEST(ScreenStoryboards, TheShellsScreensAreTheirOwnClassesWithTheirOwnTemplates) {
    namespace mg = qb::ui::metagame;
    Screens screens;
    const auto data = screens.Read("MetagameStoryboard");
    ASSERT_TRUE(data.has_value());
    // Each entry pairs a screen's name in the storyboard with a test for its class. The
    // dynamic_cast looks at the object the factory really made, whatever name the storyboard gave
    // for its controller.
    const std::vector<std::pair<std::string, std::function<bool(storyboard::CanvasController*)>>> cases = {
        {"MetaEmpty", [](auto* s) { return dynamic_cast<mg::MetaEmptyCanvasController*>(s) != nullptr; }},
        {"Metagame", [](auto* s) { return dynamic_cast<mg::MetagameCanvasController*>(s) != nullptr; }},
        {"DailyBonus", [](auto* s) { return dynamic_cast<mg::DailyBonusCanvasController*>(s) != nullptr; }},
        {"LanguageSelect", [](auto* s) { return dynamic_cast<mg::LanguageSelectPopupCanvasController*>(s) != nullptr; }},
        {"Mossnook", [](auto* s) { return dynamic_cast<mg::MossnookCanvasController*>(s) != nullptr; }},
        {"Pregame", [](auto* s) { return dynamic_cast<mg::PregameCanvasController*>(s) != nullptr; }},
        {"OutOfLives", [](auto* s) { return dynamic_cast<qb::ui::popups::OutOfLivesCanvasController*>(s) != nullptr; }},
    };
    for (const auto& [name, isOwnClass] : cases) {
        const storyboard::ScreenDefinition* definition = nullptr;
        // The search does not stop at a match, so with a repeated name the last definition would
        // be used. The pointer leads into data, which outlives the loop.
        for (const auto& s : data->screens) {
            if (s.name == name) definition = &s;
        }
        ASSERT_NE(definition, nullptr) << name;
        EXPECT_NE(definition->templateName, kq::standins::kStandInScreenTemplate) << name;
        storyboard::CanvasController* screen = screens.factory.Create(definition->controller, definition->templateName, nullptr);
        ASSERT_NE(screen, nullptr) << name;
        EXPECT_TRUE(isOwnClass(screen)) << name << " is made by a stand-in";
        EXPECT_EQ(dynamic_cast<kq::standins::StandInScreen*>(screen), nullptr) << name;
        if (name == "DailyBonus") {
            engine::Transform& root = screen->GetGameObject().GetTransform();
            for (const char* part : {mg::DailyBonusCanvasController::kRewardReadyPath, mg::DailyBonusCanvasController::kNextRewardPath,
                                     mg::DailyBonusCanvasController::kContinuePath}) {
                // Find must return the part even though it is inactive: the first check wants it
                // present, the second wants its own active flag off.
                engine::Transform* found = root.Find(part);
                ASSERT_NE(found, nullptr) << part;
                EXPECT_FALSE(found->GetGameObject().ActiveSelf()) << part << " shows before a state shows it";
            }
            // Find is dereferenced directly because the loop above has already asserted that
            // kContinuePath leads to an object.
            ASSERT_NE(root.Find(mg::DailyBonusCanvasController::kContinuePath)->GetGameObject().GetComponent<ui::Button>(), nullptr);
            ASSERT_NE(root.Find("ContinueButton")->Find("Caption"), nullptr);
            ASSERT_NE(root.Find("Frame")->Find("Title"), nullptr);
        }
        // The parts the pregame screen and the out-of-lives popup look up, with their controls.
        using Pregame = mg::PregameCanvasController;
        using OutOfLives = qb::ui::popups::OutOfLivesCanvasController;
        // Pregame gets four parts, OutOfLives six, and the other screens an empty list, so the
        // loop below does nothing for them. A screen that gains a path lookup needs its own branch
        // here.
        const std::vector<std::pair<const char*, bool>> parts =  // (path, is a button; else a label)
            name == "Pregame" ? std::vector<std::pair<const char*, bool>>{{Pregame::kPlayButtonPath, true}, {Pregame::kCloseButtonPath, true},
                                                                          {Pregame::kLevelTextPath, false}, {Pregame::kGameModeTextPath, false}}
            : name == "OutOfLives"
                ? std::vector<std::pair<const char*, bool>>{{OutOfLives::kPlayOnButtonPath, true}, {OutOfLives::kWatchAdButtonPath, true},
                                                            {OutOfLives::kCloseButtonPath, true}, {OutOfLives::kCostTextPath, false},
                                                            {OutOfLives::kExtraLivesCountTextPath, false}, {OutOfLives::kDescriptionTextPath, false}}
                : std::vector<std::pair<const char*, bool>>{};
        for (const auto& [path, isButton] : parts) {
            engine::GameObject& root = screen->GetGameObject();
            // The path and the component type are checked together: a part that exists but carries
            // the wrong control fails just as a missing one does. EXPECT is used, so one run
            // reports all the bad paths of a screen.
            const bool found = isButton ? qb::ui::framework::FindChildComponent<ui::Button>(root, path) != nullptr
                                        : qb::ui::framework::FindChildComponent<ui::Label>(root, path) != nullptr;
            EXPECT_TRUE(found) << name << ": " << path;
        }
        if (name == "Pregame") {
            // The search is by interface, so whichever implementation the template names will do,
            // and it may sit at any depth below the screen.
            EXPECT_NE(screen->GetGameObject().GetComponentInChildren<mg::IGrulkSelectionController>(true), nullptr)
                << "the pregame template holds the character choice";
        }
        screens.scenes.Destroy(screen->GetGameObject());
        // A frame runs after each destruction, before the next screen is made.
        screens.loop.RunFrame();
    }
}

// The first start's popups are made by their own classes from their own resource templates, which
// hold every part their controllers look up by path, with the control each part must carry.
TEST(ScreenStoryboards, TheFirstStartsPopupsHaveTheirOwnClassesAndEveryPartTheirControllersFind) {
    namespace pp = qb::ui::popups;
    using Age = pp::AgeVerificationPopupCanvasController;
    using Legal = pp::LegalNoticePopupCanvasController;
    using Update = pp::UpdateAppPopupCanvasController;
    Screens screens;
    const auto data = screens.Read("BootstrapStoryboard");
    ASSERT_TRUE(data.has_value());
    // The path is a std::string because the digit paths are put together at run time, while the
    // others are constants from the controllers.
    struct Part {
        std::string path;
        const char* kind;  // "button", "label", "toggle" or "" for any object
    };
    std::vector<Part> ageParts = {{Age::kAgeTextPath, "label"}, {Age::kDeletePath, "button"}, {Age::kContinuePath, "button"}};
    // Adds one button for each digit key, so d = 7 gives kNumbersPath followed by "/7". With the
    // three parts above, the age popup has 13 parts to find.
    for (int d = 0; d <= 9; ++d) ageParts.push_back({std::string(Age::kNumbersPath) + "/" + std::to_string(d), "button"});
    const std::vector<Part> legalParts = {{Legal::kAcceptButtonPath, "button"}, {Legal::kAcceptTextPath, "label"},
                                          {Legal::kAcceptTogglePath, "toggle"}, {Legal::kPrivacyPath, "button"},
                                          {Legal::kTermsPath, "button"}, {Legal::kEulaPath, "button"},
                                          {Legal::kFramePath, ""}};
    const std::vector<Part> updateParts = {{Update::kUpdateButtonPath, "button"}};
    // The cases hold pointers to the part lists, so the lists must be complete and must outlive
    // this array.
    const struct {
        const char* screen;
        std::function<bool(storyboard::CanvasController*)> isOwnClass;
        const std::vector<Part>* parts;
    } cases[] = {
        {"AgeVerification", [](auto* s) { return dynamic_cast<Age*>(s) != nullptr; }, &ageParts},
        {"LegalNotice", [](auto* s) { return dynamic_cast<Legal*>(s) != nullptr; }, &legalParts},
        {"AppUpdate", [](auto* s) { return dynamic_cast<Update*>(s) != nullptr; }, &updateParts},
    };
    for (const auto& c : cases) {
        const storyboard::ScreenDefinition* definition = nullptr;
        for (const auto& s : data->screens) {
            if (s.name == c.screen) definition = &s;
        }
        ASSERT_NE(definition, nullptr) << c.screen;
        EXPECT_NE(definition->templateName, kq::standins::kStandInScreenTemplate) << c.screen;
        // Resource is asked directly, because ScreenAsset would also accept a copy in a bundle,
        // and these popups are needed before any bundle is ready.
        EXPECT_TRUE(Resource(definition->templateName).has_value()) << c.screen << ": its template is no resource";
        storyboard::CanvasController* screen = screens.factory.Create(definition->controller, definition->templateName, nullptr);
        ASSERT_NE(screen, nullptr) << c.screen;
        EXPECT_TRUE(c.isOwnClass(screen)) << c.screen << " is made by a stand-in";
        for (const Part& part : *c.parts) {
            // Looked up as the controllers look them up.
            engine::GameObject* found = qb::ui::framework::FindChild(screen->GetGameObject(), part.path);
            // A missing part ends the whole test, since the checks below need the object. A wrong
            // control is only recorded, and the loop goes on to the next part.
            ASSERT_NE(found, nullptr) << c.screen << ": " << part.path;
            // The copy into a std::string makes the comparisons below compare text and not
            // pointers. An empty kind matches none of them, so for kFramePath it is enough that
            // the object exists.
            const std::string kind = part.kind;
            engine::GameObject& object = *found;
            if (kind == "button") {
                EXPECT_NE(object.GetComponent<ui::Button>(), nullptr) << part.path;
            }
            if (kind == "label") {
                EXPECT_NE(object.GetComponent<ui::Label>(), nullptr) << part.path;
            }
            if (kind == "toggle") {
                EXPECT_NE(object.GetComponent<ui::Toggle>(), nullptr) << part.path;
            }
        }
        screens.scenes.Destroy(screen->GetGameObject());
    }
}

}  // namespace
