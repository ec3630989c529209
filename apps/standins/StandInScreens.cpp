/*
 * Supplies placeholder screens under the class names that storyboards ask for. One table pairs
 * each name with a kind, and both the registration and the template list are read from it, so a
 * screen's class and its template cannot disagree. Once a popup is made, Awake wires its buttons
 * and Start writes its title. Root screens share none of that wiring, as their class does not
 * derive from StandInScreen.
 */
#include "apps/standins/StandInScreens.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/ui/Label.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/ScreenClassFields.hpp"

namespace kq::standins {

namespace {

ui::Button* ButtonAt(engine::GameObject& root, std::string_view path) {
    return ::qb::ui::framework::FindChildComponent<ui::Button>(root, path);
}

}  // namespace

// While the screen has no name yet, the name of its game object serves as the title.
std::string StandInScreen::Title() const {
    return ScreenName().empty() ? GetGameObject().Name() : ScreenName();
}

void StandInScreen::Awake() {
    // The shared template has no controller of its own: the close button and the fill are found
    // by name before the frame wires them.
    engine::GameObject& root = GetGameObject();
    // A fill button that is already set is kept. The lookup has to come before the base Awake,
    // which would otherwise run without a fill button to wire.
    if (OverlayFillDismissButton() == nullptr) SetOverlayFillDismissButton(ButtonAt(root, "Fill"));
    BasePopupCanvasController::Awake();
    // The close button is optional: a template without "Frame/Close" still works as a screen and
    // merely gets no listener.
    if (ui::Button* close = ButtonAt(root, "Frame/Close")) close->onClick.AddListener([this] { DismissPopup(); });
}

// A template that lacks "Frame/Title", or has no label on it, is left as it is.
void StandInScreen::Start() {
    engine::GameObject* title = ::qb::ui::framework::FindChild(GetGameObject(), "Frame/Title");
    if (title == nullptr) return;
    if (auto* label = title->GetComponent<ui::Label>()) label->SetText(Title());
}

const std::vector<StandInScreenClass>& StandInScreenClasses() {
    using K = StandInScreenClass::Kind;
    // The kind decides two things. Root selects the empty root class and the root template, while
    // both popup kinds share one frame and differ only in class: DismissablePopup implements
    // IDismissable, which is how the back button may close it. The names are matched as plain
    // strings, so they must be spelled exactly as they are registered elsewhere. The table is
    // built on the first call and the returned reference stays valid afterwards.
    static const std::vector<StandInScreenClass> classes = {
        // Roots of the four storyboards.
        {"KQ.QB.UI.MetaEmptyCanvasController", K::Root},
        {"KQ.QB.UI.BubbleshooterCanvasController", K::Root},
        {"KQ.QB.UI.BubbleshooterStandaloneCanvasController", K::Root},
        // The level's popups.
        {"KQ.QB.UI.DesperateBuyPopupCanvasController", K::Popup},
        {"KQ.QB.UI.LevelEndPopupCanvasController", K::Popup},
        {"KQ.QB.UI.PowerUpBuyPopupCanvasController", K::DismissablePopup},
        // The metagame's screens.
        {"KQ.QB.UI.MetagameCanvasController", K::Root},
        {"KQ.QB.UI.ChallengesCanvasController", K::Popup},
        {"KQ.QB.UI.GrulkCollectionCanvasController", K::Popup},
        {"KQ.QB.UI.SocialCanvasController", K::Popup},
        {"KQ.QB.UI.ChapterOverviewCanvasController", K::DismissablePopup},
        {"KQ.QB.UI.DailyBonusCanvasController", K::DismissablePopup},
        {"KQ.QB.UI.EventCollectionCanvasController", K::DismissablePopup},
        {"KQ.QB.UI.EventCollectionTeaserCanvasController", K::DismissablePopup},
        {"KQ.QB.UI.EventsScheduleCanvasController", K::DismissablePopup},
        {"KQ.QB.UI.GlitterFeverPopupCanvasController", K::DismissablePopup},
        {"KQ.QB.UI.OutOfLivesCanvasController", K::DismissablePopup},
        {"KQ.QB.UI.PregameCanvasController", K::DismissablePopup},
        {"KQ.QB.UI.PurchaseSuccessfulCanvasController", K::DismissablePopup},
        {"KQ.QB.UI.QuitApplicationConfirmationPopupCanvasController", K::DismissablePopup},
        {"KQ.QB.UI.RewardCanvasController", K::DismissablePopup},
        {"KQ.QB.UI.TeamInfoPopupCanvasController", K::DismissablePopup},
        {"KQ.QB.UI.TeamBadgeSelectPopupCanvasController", K::DismissablePopup},
        {"KQ.QB.UI.TeamChangePopupCanvasController", K::Popup},
        {"KQ.QB.UI.TeamLeaveConfirmationPopupCanvasController", K::Popup},
        {"KQ.QB.UI.ChatInputPopupCanvasController", K::DismissablePopup},
        {"KQ.QB.UI.PlayerNameInputPopupCanvasController", K::DismissablePopup},
        {"KQ.QB.UI.GrulkClaimCanvasController", K::DismissablePopup},
        {"KQ.QB.UI.WardrobeCanvasController", K::DismissablePopup},
        {"KQ.QB.UI.GrulkPowerInfoPopupCanvasController", K::DismissablePopup},
        {"KQ.QB.UI.GrulkPowerBuyPopupCanvasController", K::DismissablePopup},
    };
    return classes;
}

void RegisterStandInScreens(engine::ComponentRegistry& registry) {
    for (const StandInScreenClass& c : StandInScreenClasses()) {
        // Real controllers must be in the registry before this runs, since a name is skipped only
        // if it is already there. Calling this function a second time adds nothing for the same
        // reason.
        if (registry.Contains(c.fullName)) continue;  // built for real
        switch (c.kind) {
            case StandInScreenClass::Kind::Popup:
                ::qb::ui::framework::RegisterScreenClass<StandInScreen>(registry, c.fullName);
                break;
            case StandInScreenClass::Kind::DismissablePopup:
                ::qb::ui::framework::RegisterScreenClass<StandInDismissableScreen>(registry, c.fullName);
                break;
            case StandInScreenClass::Kind::Root:
                ::qb::ui::framework::RegisterScreenClass<StandInRootScreen>(registry, c.fullName);
                break;
        }
    }
}

// The registry is not consulted here, so every class of the table is listed, in table order,
// including those that RegisterStandInScreens skips.
std::vector<std::pair<std::string, std::string>> StandInScreenTemplates() {
    std::vector<std::pair<std::string, std::string>> templates;
    for (const StandInScreenClass& c : StandInScreenClasses()) {
        templates.emplace_back(c.fullName, c.kind == StandInScreenClass::Kind::Root ? kStandInRootTemplate : kStandInScreenTemplate);
    }
    return templates;
}

}  // namespace kq::standins
