/*
 * Builds the main screen around the panel menu controller, which owns focus and strip position,
 * while this class loads the panels, lays them out and moves the strip. Construct must run before
 * Start: it stores the services and creates the controller that Start fills with panels, wires to
 * the navigation buttons and waits on. From then on Update steps the controller and copies its
 * shown position to the strip, and focus changes come back over the signal bus to move the
 * navigation highlight. Language and lives signals refresh the labels, and OnDestroy undoes the
 * subscriptions before it drops the controller.
 */
#include "ui/metagame/MetagameCanvasController.hpp"

#include <array>

#include "foundation/backend/UpdatedLivesSignal.hpp"
#include "foundation/localisation/LocaChangeSignal.hpp"
#include "foundation/text/Format.hpp"
#include "level/selection/IEventFunnelProgressProvider.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Label.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/metagame/GridCellScaler.hpp"
#include "ui/metagame/IChallengesPanel.hpp"
#include "ui/metagame/IQuitConfirmation.hpp"
#include "ui/metagame/IVillagePanel.hpp"
#include "ui/metagame/LocalisedLabels.hpp"
#include "ui/metagame/PanelMenuCanvasController.hpp"
#include "ui/metagame/ShopCanvasController.hpp"
#include "ui/metagame/StoryboardHookButton.hpp"

namespace qb::ui::metagame {

namespace fw = framework;
using kq::lib::localisation::LocaChangeSignal;
using kq::lib::signals::LoadingScreenSignal;

namespace {

// The position in this list is the panel's index: it decides the cell in the strip, the navigation
// button and the text key below, so both lists must keep the same order.
const std::array<std::string, PanelIndex::Count> kPanelClasses = {
    ShopCanvasController::FullName, "KQ.QB.UI.GrulkCollectionCanvasController", IVillagePanel::TypeId,
    IChallengesPanel::TypeId, "KQ.QB.UI.SocialCanvasController"};
constexpr std::array<const char*, PanelIndex::Count> kNavigationKeys = {
    "metagame_nav_shop", "metagame_nav_collection", "metagame_nav_village", "metagame_nav_challenges",
    "metagame_nav_teams"};

}  // namespace

const std::string& MetagameCanvasController::PanelClass(int index) { return kPanelClasses.at(size_t(index)); }
const char* MetagameCanvasController::NavigationTextKey(int index) { return kNavigationKeys.at(size_t(index)); }

MetagameCanvasController::MetagameCanvasController() = default;
MetagameCanvasController::~MetagameCanvasController() = default;

// localisationService may be null: the screen then keeps the template's texts and does not listen
// for language changes.
void MetagameCanvasController::Construct(di::SignalBus& signalBus, kq::lib::backend::ILivesService& livesService,
                                         kq::qb::level::LevelSelectionService& levelSelectionService,
                                         fw::UIDeviceButtonHandler& uiDeviceButtonHandler,
                                         kq::qb::level::PlayerProgressService& playerProgressService,
                                         storyboard::Navigator& navigator,
                                         kq::lib::localisation::LocalisationService* localisationService) {
    signalBus_ = &signalBus;
    livesService_ = &livesService;
    levelSelectionService_ = &levelSelectionService;
    uiDeviceButtonHandler_ = &uiDeviceButtonHandler;
    playerProgressService_ = &playerProgressService;
    navigator_ = &navigator;
    localisationService_ = localisationService;
    panelController_ = std::make_unique<MetagamePanelMenuController>(signalBus);
}

void MetagameCanvasController::DisableCurrencyButtonAction() {
    currencyButtonActionDisabled_ = true;
    if (auto* currency = fw::FindChildComponent<::ui::Button>(GetGameObject(), kCurrencyPath)) currency->onClick.RemoveAllListeners();
}

void MetagameCanvasController::Start() {
    if (panelController_ == nullptr) {
        ::engine::Log::Error("The main screen was not injected");
        return;
    }
    engine::GameObject& root = GetGameObject();
    engine::GameObject* stripObject = fw::FindChild(root, kStripPath);
    strip_ = engine::ObjectRef<::ui::RectTransform>(stripObject != nullptr ? stripObject->GetComponent<::ui::RectTransform>()
                                                                           : nullptr);
    cellWidth_ = GridCellScaler::CellWidth(root.GetComponent<::ui::Canvas>());

    // 1-2: the panels, asked for in panel-index order; each lands in its own cell of the strip.
    panelController_->Init(
        [this, stripObject](const std::string& className, std::function<void(storyboard::CanvasController*)> done) {
            // The class name is turned back into its index, so a panel's cell does not depend on
            // the order in which the requests are answered. The names come from kPanelClasses, so
            // the search finds a match.
            int index = 0;
            while (index < PanelIndex::Count && kPanelClasses[size_t(index)] != className) ++index;
            navigator_->AddChildCanvasController(
                *this, className, stripObject,
                [this](storyboard::CanvasController& child) {
                    if (auto* panel = dynamic_cast<PanelMenuCanvasController*>(&child)) panel->Initialize(*this);
                },
                [this, index, done = std::move(done)](storyboard::CanvasController* child) {
                    if (child != nullptr) {
                        if (auto* rect = child->GetGameObject().GetComponent<::ui::RectTransform>()) {
                            const float x = cellWidth_ * static_cast<float>(index);
                            // Stretched anchors with the same x on both offsets keep the panel as
                            // large as the strip and only move it sideways: with a cell of 1080,
                            // index 2 sits at 2160, and a strip position of -2160 brings it into
                            // view.
                            rect->SetAnchorMin({0.0f, 0.0f});
                            rect->SetAnchorMax({1.0f, 1.0f});
                            rect->SetOffsetMin({x, 0.0f});
                            rect->SetOffsetMax({x, 0.0f});
                        }
                    }
                    // Reported for a null child too, because the controller counts the answers and
                    // would otherwise never become ready.
                    done(child);
                });
        },
        cellWidth_);
    // Must be set before the AddPanel calls, because a panel that is loaded at once is hidden
    // through it. Alpha alone hides the panel; its object stays active.
    panelController_->onPanelVisibility = [](storyboard::CanvasController& panel, bool visible) {
        engine::GameObject& object = panel.GetGameObject();
        auto* group = object.GetComponent<::ui::CanvasGroup>();
        if (group == nullptr) group = &object.AddComponent<::ui::CanvasGroup>();
        group->alpha = visible ? 1.0f : 0.0f;
    };
    for (int i = 0; i < PanelIndex::Count; ++i) panelController_->AddPanel(kPanelClasses[size_t(i)], i == PanelIndex::Village);
    // 3.
    panelController_->WaitUntilReady([this] { OnPanelControllerReady(); });
    // 4.
    signalBus_->Subscribe<PanelFocusChangedSignal>(this, &MetagameCanvasController::OnPanelFocusChanged);
    signalBus_->Subscribe<LoadingScreenSignal>(this, &MetagameCanvasController::OnLoadingScreenSignal);
    if (localisationService_ != nullptr) signalBus_->Subscribe<LocaChangeSignal>(this, &MetagameCanvasController::OnLocaChange);
    // The lives label follows every lives record applied: a life spent, refilled or regenerated.
    signalBus_->Subscribe<kq::lib::backend::UpdatedLivesSignal>(this, &MetagameCanvasController::UpdateLivesLabel);
    subscribed_ = true;
    // 5: the navigation items, in panel order.
    std::vector<::ui::Button*> items;
    for (int i = 0; i < PanelIndex::Count; ++i) {
        auto* button = fw::FindChildComponent<::ui::Button>(root, std::string(kNavBarPath) + "/Item" + std::to_string(i));
        // A missing button still takes its place as null, so the positions in the bar stay equal
        // to the panel indices.
        items.push_back(button);
        if (button != nullptr) button->onClick.AddListener([this, i] { panelController_->OnPanelButtonPressed(i); });
    }
    // The highlight moves in steps of a fifth of the cell: 1080 / 5 gives 216, so index 2 puts it
    // at 432.
    bottomNavBar_.Setup(items, fw::FindChildComponent<::ui::RectTransform>(root, kHighlightPath),
                        cellWidth_ / static_cast<float>(PanelIndex::Count));
    // Panels that load at once have already moved the focus before the subscription above, so the
    // highlight takes the current index here.
    bottomNavBar_.UpdateHighlight(panelController_->PanelIndex(), true);
    // The hook buttons (the language popup, the world information) fire their edges from here.
    for (auto* hook : root.GetComponentsInChildren<StoryboardHookButton>(true)) {
        hook->Connect([this, edge = hook->transition] { PerformTransitionWithIdentifier(edge); });
    }
    UpdateTexts();
}

void MetagameCanvasController::Update() {
    if (panelController_ == nullptr) return;
    // Step comes first: the ready callback it may run can move the focus instantly, and the strip
    // then shows the new position in the same frame.
    panelController_->Step();
    if (auto* strip = strip_.Get()) strip->SetAnchoredPosition({panelController_->ShownX(), 0.0f});
}

void MetagameCanvasController::OnDestroy() {
    if (subscribed_) {
        signalBus_->TryUnsubscribe<PanelFocusChangedSignal>(this, &MetagameCanvasController::OnPanelFocusChanged);
        signalBus_->TryUnsubscribe<LoadingScreenSignal>(this, &MetagameCanvasController::OnLoadingScreenSignal);
        signalBus_->TryUnsubscribe<LocaChangeSignal>(this, &MetagameCanvasController::OnLocaChange);
        signalBus_->TryUnsubscribe<kq::lib::backend::UpdatedLivesSignal>(this, &MetagameCanvasController::UpdateLivesLabel);
    }
    panelController_.reset();
    fw::BaseCanvasController::OnDestroy();
}

// Runs once, when the panel requests have been answered, and possibly still inside Start. With an
// event funnel provider the Challenges panel takes the focus without a visible move, before the
// controller shows the panels it kept hidden. The device button handler is switched on last.
void MetagameCanvasController::OnPanelControllerReady() {
    signalBus_->Fire(MetagamePanelsLoadedSignal{});
    if (dynamic_cast<kq::qb::level::IEventFunnelProgressProvider*>(levelSelectionService_->ProgressProvider()) != nullptr) {
        panelController_->FocusPanel(IChallengesPanel::TypeId, true);
    }
    uiDeviceButtonHandler_->SetActive(true);
}

void MetagameCanvasController::OnPanelFocusChanged(const PanelFocusChangedSignal& signal) {
    bottomNavBar_.UpdateHighlight(signal.Index(), signal.Instant());
}

// The device buttons go off as the loading screen starts to appear, so they cannot open the quit
// popup during the change; screens already presented stay until the loading screen has appeared
// and are dismissed then.
void MetagameCanvasController::OnLoadingScreenSignal(const LoadingScreenSignal& signal) {
    if (signal.GetEvent() == LoadingScreenSignal::Event::WillAppear) uiDeviceButtonHandler_->SetActive(false);
    if (signal.GetEvent() == LoadingScreenSignal::Event::DidAppear) DismissAllPresented(false);
}

void MetagameCanvasController::CanvasDidAppear() {
    fw::BaseCanvasController::CanvasDidAppear();
    if (signalBus_ == nullptr) return;
    signalBus_->Fire(MetagameUiStateSignal(false));
    uiDeviceButtonHandler_->Install(*this);
}

void MetagameCanvasController::CanvasWillDisappear() {
    fw::BaseCanvasController::CanvasWillDisappear();
    if (signalBus_ != nullptr) signalBus_->Fire(MetagameUiStateSignal(true));
}

void MetagameCanvasController::OpenPregameScreen() {
    // The level results are reset before the lives are checked, so this happens even when the
    // transition leads to the out-of-lives screen.
    playerProgressService_->ResetLevelResults();
    PerformTransitionWithIdentifier(livesService_->AreLivesAvailable(1) ? TRANSITION_METAGAME_PREGAME
                                                                        : TRANSITION_METAGAME_OUT_OF_LIVES);
}

// Works in two steps: from the shop, for example, the first call moves the strip to the Village
// with an animated move, and the next one, with the Village focused and loaded, opens the quit
// popup.
void MetagameCanvasController::Dismiss() {
    const int focused = panelController_ != nullptr ? panelController_->PanelIndex() : -1;
    const bool onVillage = panelController_ != nullptr && panelController_->FocusedCanvasController() != nullptr &&
                           focused == PanelIndex::Village;
    if (!onVillage) {
        if (panelController_ != nullptr) panelController_->FocusPanel(IVillagePanel::TypeId, false);
        return;
    }
    // A second press while the popup is still opening would start the same transition again.
    if (IsTransitioning()) return;
    PerformTransitionWithIdentifier<IQuitConfirmation>(TRANSITION_METAGAME_QUIT_CONFIRM, [this](IQuitConfirmation& popup) {
        popup.Setup([] { ::engine::Application::Quit(); }, [this] { DismissAllPresented(true); });
    });
}

// Only a canvas group already in the template is used; without one the call has no effect, unlike
// SetGroupAlpha, which adds it.
void MetagameCanvasController::SetHUDInteractable(bool interactable) {
    if (auto* hud = fw::FindChildComponent<::ui::CanvasGroup>(GetGameObject(), kHudPath)) hud->interactable = interactable;
}

void MetagameCanvasController::SetGroupAlpha(const char* path, float alpha) {
    engine::GameObject* object = fw::FindChild(GetGameObject(), path);
    if (object == nullptr) return;
    auto* group = object->GetComponent<::ui::CanvasGroup>();
    if (group == nullptr) group = &object->AddComponent<::ui::CanvasGroup>();
    group->alpha = alpha;
    // An invisible group also stops taking touches, so they reach what lies beneath it; an alpha
    // above zero gives them back.
    group->blocksRaycasts = alpha > 0.0f;
}

void MetagameCanvasController::HideUI(bool instantly) {
    HideTopUI(instantly);
    SetGroupAlpha(kNavBarPath, 0.0f);
}

void MetagameCanvasController::HideTopUI(bool) { SetGroupAlpha(kHudPath, 0.0f); }

void MetagameCanvasController::ShowUI() {
    SetGroupAlpha(kHudPath, 1.0f);
    SetGroupAlpha(kNavBarPath, 1.0f);
}

void MetagameCanvasController::OnLocaChange() { UpdateTexts(); }

void MetagameCanvasController::UpdateTexts() {
    if (localisationService_ == nullptr || !localisationService_->Initialized()) return;
    engine::GameObject& root = GetGameObject();
    for (int i = 0; i < PanelIndex::Count; ++i) {
        std::string text;
        auto* label = fw::FindChildComponent<::ui::Label>(root, std::string(kNavBarPath) + "/Item" + std::to_string(i) + "/Label");
        if (label != nullptr && localisationService_->TryGetPhrase(kNavigationKeys[size_t(i)], text)) label->SetText(text);
    }
    SetLocalisedTexts(localisationService_, root,
                      {{"Hud/Language/Label", "metagame_hud_language"},
                       {"Hud/World/Label", "metagame_hud_world"},
                       {"Hud/Settings/Label", "metagame_hud_settings"}});
    // The lives phrase is translated too, so a new language needs the current count formatted into
    // it again.
    UpdateLivesLabel();
}

void MetagameCanvasController::UpdateLivesLabel() {
    if (localisationService_ == nullptr || !localisationService_->Initialized()) return;
    std::string lives;
    if (auto* label = fw::FindChildComponent<::ui::Label>(GetGameObject(), kLivesPath);
        label != nullptr && localisationService_->TryGetPhrase("metagame_hud_lives", lives)) {
        label->SetText(kq::lib::Format(lives, std::to_string(livesService_->Lives())));
    }
}

}  // namespace qb::ui::metagame
