/*
 * Builds simple metagame panels and popups: a scrolling collection with a claim button, a
 * challenges panel, a village panel with a play button, a quit prompt and an event teaser. For the
 * challenges and village panels, Construct stores the injected services, and Initialize then
 * builds a return sequence if the parent is the main metagame controller. StateMachine hands out
 * that sequence's machine, or null when there is none. Start methods fill in labels and add
 * buttons, whose clicks go on to the main controller, a storyboard edge or a stored callback. The
 * functions at the end register the classes by name and pair panel class names with templates.
 */
#include "apps/standins/MetagamePanels.hpp"

#include "apps/standins/ChallengesReturnSequence.hpp"
#include "apps/standins/VillageReturnSequence.hpp"
#include "foundation/schedulables/SchedulablesManager.hpp"

#include "foundation/localisation/LocaChangeSignal.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/engine/SceneManager.hpp"
#include "ui/metagame/MetagameSignals.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/ScreenClassFields.hpp"
#include "ui/hud/ChapterProgressView.hpp"
#include "ui/hud/HudWidgetRegistration.hpp"
#include "ui/metagame/LocalisedLabels.hpp"
#include "ui/metagame/MetagameCanvasController.hpp"
#include "ui/popups/OutOfLivesCanvasController.hpp"

namespace kq::standins {

namespace fw = ::qb::ui::framework;

// Writes the panel's name into its "Title" child; a template without such a label simply shows no
// name.
void StandInPanel::Start() {
    if (auto* label = fw::FindChildComponent<ui::Label>(GetGameObject(), "Title")) label->SetText(name_);
}

// Builds the list in code, then the claim row. The order matters at the end: list_ has to be set
// before FireIfMoved, which reads the scroll position through it and announces where the list
// starts.
void GrulkCollectionCanvasController::Start() {
    StandInPanel::Start();
    // The list fills the panel below its title and above the navigation bar; its content is
    // three views tall, its top edge on the view's at start (position 1).
    engine::SceneManager& scenes = GetGameObject().Manager();
    engine::GameObject& list = scenes.CreateObject(kListPath, GetTransform());
    auto& view = list.AddComponent<ui::RectTransform>();
    // The list reaches from 220 above the panel's bottom edge to 240 above its middle. In a panel
    // 1600 high that is 220 to 1040, so the view is 820 tall.
    view.SetAnchorMin({0.0f, 0.0f});
    view.SetAnchorMax({1.0f, 0.5f});
    view.SetOffsetMin({60.0f, 220.0f});
    view.SetOffsetMax({-60.0f, 240.0f});
    auto& backing = list.AddComponent<ui::Image>();
    backing.SetColor({0.08f, 0.12f, 0.2f, 0.35f});
    list.AddComponent<ui::RectMask>();
    engine::GameObject& content = scenes.CreateObject("Content", list.GetTransform());
    auto& contentRect = content.AddComponent<ui::RectTransform>();
    contentRect.SetAnchorMin({0.0f, 1.0f});
    contentRect.SetAnchorMax({1.0f, 1.0f});
    contentRect.SetPivot({0.5f, 1.0f});
    constexpr float kRowHeight = 150.0f, kGap = 30.0f;
    // Each row takes 180 units, its height and one gap, and one more gap closes the bottom. With
    // 10 rows the content would be 1830 tall. The height follows kRows, so changing the row count
    // needs no other edit here.
    contentRect.SetOffsetMin({0.0f, -(kRowHeight + kGap) * kRows - kGap});
    contentRect.SetOffsetMax({0.0f, 0.0f});
    for (int i = 0; i < kRows; ++i) {
        engine::GameObject& row = scenes.CreateObject("Row" + std::to_string(i), content.GetTransform());
        auto& rect = row.AddComponent<ui::RectTransform>();
        rect.SetAnchorMin({0.0f, 1.0f});
        rect.SetAnchorMax({1.0f, 1.0f});
        // Offsets run downwards from the content's top edge: row 0 spans -30 to -180, row 1 spans
        // -210 to -360. The last row ends one gap above the content's bottom.
        const float top = -kGap - (kRowHeight + kGap) * static_cast<float>(i);
        rect.SetOffsetMin({kGap, top - kRowHeight});
        rect.SetOffsetMax({-kGap, top});
        // Alternating shades, so that the list is seen to move.
        const float shade = i % 2 == 0 ? 0.55f : 0.35f;
        row.AddComponent<ui::Image>().SetColor({shade, shade * 0.8f + 0.1f, 0.75f, 0.9f});
    }
    auto& scroll = list.AddComponent<ui::ScrollRect>();
    scroll.horizontal = false;
    scroll.vertical = true;
    // Clamped keeps the content from being pulled past its ends.
    scroll.movementType = ui::ScrollRect::MovementType::Clamped;
    scroll.SetContent(&contentRect);
    list_ = engine::ObjectRef<ui::ScrollRect>(&scroll);
    MakeGrulkRow();
    FireIfMoved();
}

// Finds the button by the name that MakeGrulkRow gives it, so the two names have to change
// together. Returns null if the row has no such child.
ui::Button* GrulkClaimView::ClaimButton() const {
    return fw::FindChildComponent<ui::Button>(GetGameObject(), "Claim");
}

// Reads the character of chapter 1 on each call instead of keeping it. Without a chapter service
// or a configuration for that chapter it falls back to the default GrulkCharacter value, so
// callers always get something to show.
qb::bubbleshooter::GrulkCharacter GrulkCollectionCanvasController::FirstChapterGrulk() const {
    const auto* chapter = chapters_ != nullptr ? chapters_->GetChapterProgressionConfiguration(1) : nullptr;
    return chapter != nullptr ? chapter->Grulk : qb::bubbleshooter::GrulkCharacter{};
}

// Builds the row with the character's number and its claim button, then hands the row to
// grulkView_, through which the rest of the class reaches the button.
void GrulkCollectionCanvasController::MakeGrulkRow() {
    engine::SceneManager& scenes = GetGameObject().Manager();
    // The row is a child of the panel and not of the list's content, so it stays in place while
    // the list scrolls. Its lower edge is 300 above the panel's middle, 60 above the list's top
    // edge.
    engine::GameObject& row = scenes.CreateObject(kGrulkPath, GetTransform());
    auto& rect = row.AddComponent<ui::RectTransform>();
    rect.SetAnchorMin({0.0f, 0.5f});
    rect.SetAnchorMax({1.0f, 0.5f});
    rect.SetOffsetMin({60.0f, 300.0f});
    rect.SetOffsetMax({-60.0f, 520.0f});
    row.AddComponent<ui::Image>().SetColor({0.2f, 0.3f, 0.5f, 0.85f});
    engine::GameObject& name = scenes.CreateObject("Name", row.GetTransform());
    auto& nameRect = name.AddComponent<ui::RectTransform>();
    nameRect.SetAnchorMin({0.0f, 0.0f});
    nameRect.SetAnchorMax({0.55f, 1.0f});
    auto& nameLabel = name.AddComponent<ui::Label>();
    nameLabel.fontSize = 48.0f;
    nameLabel.SetText("Character " + std::to_string(static_cast<int>(FirstChapterGrulk())));
    engine::GameObject& claim = scenes.CreateObject("Claim", row.GetTransform());
    auto& claimRect = claim.AddComponent<ui::RectTransform>();
    claimRect.SetAnchorMin({0.6f, 0.2f});
    claimRect.SetAnchorMax({0.95f, 0.8f});
    claim.AddComponent<ui::Image>().SetColor({0.95f, 0.75f, 0.2f, 1.0f});
    engine::GameObject& caption = scenes.CreateObject("Caption", claim.GetTransform());
    auto& captionRect = caption.AddComponent<ui::RectTransform>();
    captionRect.SetAnchorMin({0.0f, 0.0f});
    captionRect.SetAnchorMax({1.0f, 1.0f});
    caption.AddComponent<ui::Label>().fontSize = 44.0f;
    auto& button = claim.AddComponent<ui::Button>();
    // The claim is recorded first because ShowClaimState reads the state back from the collection;
    // the transition along kClaimEdge comes last, when the button is already up to date. Without a
    // collection the state stays unclaimed, but the transition is still performed.
    button.onClick.AddListener([this] {
        const auto grulk = FirstChapterGrulk();
        if (collection_ != nullptr) collection_->Claim(grulk);
        engine::Log::Info("Collection: character " + std::to_string(static_cast<int>(grulk)) + " is claimed");
        ShowClaimState();
        PerformTransition(kClaimEdge);
    });
    // Has to be set before ShowClaimState, which finds the button through this view and would
    // otherwise return without doing anything.
    grulkView_ = engine::ObjectRef<GrulkClaimView>(&row.AddComponent<GrulkClaimView>());
    ShowClaimState();
}

// Brings the button and its caption in line with the collection: a claimed character gives a
// disabled button reading "Claimed". With no collection the character counts as unclaimed.
void GrulkCollectionCanvasController::ShowClaimState() {
    auto* view = grulkView_.Get();
    ui::Button* button = view != nullptr ? view->ClaimButton() : nullptr;
    if (button == nullptr) return;
    const bool claimed = collection_ != nullptr && collection_->IsGrulkClaimed(FirstChapterGrulk());
    button->interactable = !claimed;
    button->Refresh();
    if (auto* caption = fw::FindChildComponent<ui::Label>(button->GetGameObject(), "Caption")) {
        caption->SetText(claimed ? "Claimed" : "Claim");
    }
}

// Switches only the vertical axis. Start has turned the horizontal one off, so disabling this
// leaves no axis to scroll along.
void GrulkCollectionCanvasController::SetScrollingEnabled(bool enabled) {
    if (auto* list = list_.Get()) list->vertical = enabled;
}

metagame::IGrulkCollectionView* GrulkCollectionCanvasController::LastScrolledGrulkView() const { return grulkView_.Get(); }

// Polls the position every frame, so moves are noticed whatever caused them.
void GrulkCollectionCanvasController::Update() {
    FireIfMoved();
}

// Sends the scroll position only when it differs from the last one sent. A list that moves from 1
// to 0.8 and rests there fires once with 0.8, then stays quiet in later frames. With no list or
// bus nothing is remembered, so the position can still be sent later.
void GrulkCollectionCanvasController::FireIfMoved() {
    ui::ScrollRect* list = list_.Get();
    if (list == nullptr || signalBus_ == nullptr) return;
    const float position = list->VerticalNormalizedPosition();
    if (position == fired_) return;
    // Stored before the signal goes out, so a listener that leads back into this method does not
    // cause the same position to be sent again.
    fired_ = position;
    signalBus_->Fire(metagame::UpdateGrulkCollectionScrollRectSignal(position));
}

namespace {
// One source shared by all challenges panels, created on first use and kept until the program
// ends. It is held in a function so that it exists before anyone can set or read it.
ChallengesCanvasController::EventSource& EventSourceOfPanels() {
    static ChallengesCanvasController::EventSource source;
    return source;
}
}  // namespace

ChallengesCanvasController::ChallengesCanvasController()
    : StandInPanel("Challenges"), StandIn("the challenges panel (its name and the running event's return sequence)") {}

// Destroying returnSequence_ needs the full ChallengesReturnSequence type, which this file
// includes.
ChallengesCanvasController::~ChallengesCanvasController() = default;

// Keeps the container's address, so the container has to outlive the panel's use of it. Initialize
// builds no return sequence if this has not run before.
void ChallengesCanvasController::Construct(lib::input::InputManager& inputManager, di::Container& container) {
    PanelMenuCanvasController::Construct(inputManager);
    container_ = &container;
}

// Replaces the source for every challenges panel, not just one. A panel that already has its
// return sequence keeps the event it was built with; an empty source brings back the lookup in the
// schedulables manager.
void ChallengesCanvasController::UseEventSource(EventSource source) { EventSourceOfPanels() = std::move(source); }

// A set source decides alone: if it returns null there is no event, and the manager is not asked.
// Without a source container_ must be set, which Initialize checks before calling this.
std::shared_ptr<metagame::ICollectionEventData> ChallengesCanvasController::ActiveEvent() const {
    if (const auto& source = EventSourceOfPanels()) return source();
    auto* schedulables = container_->TryResolve<lib::schedulables::SchedulablesManager>();
    return schedulables != nullptr ? schedulables->GetActiveSchedulable<metagame::ICollectionEventData>() : nullptr;
}

void ChallengesCanvasController::Initialize(::qb::ui::framework::BaseCanvasController& parentCanvasController) {
    PanelMenuCanvasController::Initialize(parentCanvasController);
    auto* main = dynamic_cast<metagame::MetagameCanvasController*>(&parentCanvasController);
    // The returnSequence_ check makes a repeated Initialize harmless to a running sequence: the
    // first one is kept and not replaced halfway.
    if (main == nullptr || container_ == nullptr || returnSequence_) return;
    auto event = ActiveEvent();
    // With no event running there is nothing to return to, so StateMachine keeps answering null.
    if (event == nullptr) return;
    returnSequence_ = std::make_unique<ChallengesReturnSequence>(*main, *container_, std::move(event));
}

lib::fsm::FiniteStateMachine* ChallengesCanvasController::StateMachine() {
    return returnSequence_ ? returnSequence_->StateMachine() : nullptr;
}

VillageCanvasController::VillageCanvasController()
    : StandInPanel("Village"), StandIn("the village panel (its name, a play button and its return sequence)") {}

VillageCanvasController::~VillageCanvasController() = default;

void VillageCanvasController::Construct(lib::input::InputManager& inputManager,
                                        qb::level::LevelSelectionService& selection, di::SignalBus& signalBus,
                                        lib::localisation::LocalisationService* localisation, di::Container& container) {
    PanelMenuCanvasController::Construct(inputManager);
    selection_ = &selection;
    signalBus_ = &signalBus;
    localisation_ = localisation;
    container_ = &container;
}

// Unlike the challenges panel, this one needs no running event: a main metagame parent and an
// injected container are enough. The sequence gets a reference to this panel, so it must not
// outlive it; OnDestroy drops it.
void VillageCanvasController::Initialize(::qb::ui::framework::BaseCanvasController& parentCanvasController) {
    PanelMenuCanvasController::Initialize(parentCanvasController);
    auto* main = dynamic_cast<metagame::MetagameCanvasController*>(&parentCanvasController);
    if (main == nullptr || container_ == nullptr || returnSequence_) return;
    returnSequence_ = std::make_unique<VillageReturnSequence>(*this, *main, *container_);
}

lib::fsm::FiniteStateMachine* VillageCanvasController::StateMachine() {
    return returnSequence_ ? returnSequence_->StateMachine() : nullptr;
}

void VillageCanvasController::Start() {
    StandInPanel::Start();
    if (auto* play = fw::FindChildComponent<ui::Button>(GetGameObject(), kPlayPath)) {
        play->onClick.AddListener([this] {
            // The parent is looked up at the click, not when the listener is added, so the click
            // uses whatever parent the panel has by then and does nothing if that is not the main
            // controller.
            if (auto* main = dynamic_cast<metagame::MetagameCanvasController*>(ParentCanvasController())) {
                OpenPregameScreen(*main);
            }
        });
    }
    if (signalBus_ != nullptr) {
        signalBus_->Subscribe<lib::localisation::LocaChangeSignal>(this, &VillageCanvasController::UpdatePlayText);
    }
    // The signal only reports later language changes, so the first text has to be written here.
    UpdatePlayText();
}

// Opens the pregame screen through the main controller, with a listener in place just for this
// call to catch the case where the out-of-lives popup comes up instead.
void VillageCanvasController::OpenPregameScreen(metagame::MetagameCanvasController& main) {
    // Without lives the main screen opens the out-of-lives popup instead; once the player has
    // lives again it goes on to the pregame screen.
    const auto listener = main.OnPrepareForStoryboardTransition.AddListener([](const storyboard::StoryboardTransition& transition) {
        // The cast tells the two destinations apart. For the popup, Setup receives the edge to
        // follow afterwards; for the pregame screen the cast gives null and the listener does
        // nothing.
        if (auto* popup = dynamic_cast<::qb::ui::popups::OutOfLivesCanvasController*>(transition.destination)) {
            popup->Setup({}, std::string(kOutOfLivesToPregame));
        }
    });
    main.OpenPregameScreen();
    // Removed at once, so that an out-of-lives popup opened later from elsewhere does not get this
    // edge, and repeated clicks do not pile up listeners.
    main.OnPrepareForStoryboardTransition.RemoveListener(listener);
}

void VillageCanvasController::OnDestroy() {
    // The scene ends: an unfinished chain gives its input locks back.
    returnSequence_.reset();
    if (signalBus_ != nullptr) {
        // The bus holds a pointer to this panel, so the subscription must end before the panel is
        // gone.
        signalBus_->TryUnsubscribe<lib::localisation::LocaChangeSignal>(this, &VillageCanvasController::UpdatePlayText);
    }
    StandInPanel::OnDestroy();
}

// Runs at Start and on each language change. While the return sequence has a play button, that
// button redraws itself and the panel's own label is left alone.
void VillageCanvasController::UpdatePlayText() {
    // The return sequence's play button shows its own (kept) number.
    if (returnSequence_ && returnSequence_->PlayButton() != nullptr) {
        returnSequence_->PlayButton()->Redraw();
        return;
    }
    auto* label = fw::FindChildComponent<ui::Label>(GetGameObject(), kPlayLabelPath);
    if (label == nullptr || selection_ == nullptr) return;
    const auto* provider = selection_->ProgressProvider();
    // The shown number is one above CurrentLevel(), so a value of 4 reads as 5. With no progress
    // provider it shows 1.
    const int number = provider != nullptr ? provider->CurrentLevel() + 1 : 1;
    // The bare placeholder is the fallback: while localisation is absent or not yet initialised,
    // the label shows just the number.
    std::string phrase = "{0}";
    if (localisation_ != nullptr && localisation_->Initialized()) localisation_->TryGetPhrase("common_level_number", phrase);
    label->SetText(lib::Format(phrase, std::to_string(number)));
}

// Passes the request to the main controller, which owns the UI to hide; under any other parent it
// does nothing.
void VillageCanvasController::HideUI(bool instantly) {
    if (auto* main = dynamic_cast<metagame::MetagameCanvasController*>(ParentCanvasController())) main->HideUI(instantly);
}

void VillageCanvasController::ShowUI() {
    if (auto* main = dynamic_cast<metagame::MetagameCanvasController*>(ParentCanvasController())) main->ShowUI();
}

void VillageCanvasController::OpenChaptersOverview() { engine::Log::Info("Village: the chapters overview is not built yet"); }

// Connects the two buttons. onQuit_ is read at the click, so it may be set after Awake; while it
// is empty, Quit does nothing. Continue goes through Dismiss and so follows the same path as a
// dismissal.
void QuitApplicationConfirmationPopupCanvasController::Awake() {
    StandInDismissableScreen::Awake();
    if (auto* quit = fw::FindChildComponent<ui::Button>(GetGameObject(), "Frame/Quit")) {
        quit->onClick.AddListener([this] {
            if (onQuit_) onQuit_();
        });
    }
    if (auto* goOn = fw::FindChildComponent<ui::Button>(GetGameObject(), "Frame/Continue")) {
        goOn->onClick.AddListener([this] { Dismiss(); });
    }
}

void QuitApplicationConfirmationPopupCanvasController::Start() {
    StandInDismissableScreen::Start();
    ::qb::ui::metagame::SetLocalisedTexts(localisation_, GetGameObject(),
                                          {{"Frame/Title", "metagame_quit_title"},
                                           {"Frame/Text", "metagame_quit_text"},
                                           {"Frame/Quit/Caption", "metagame_quit_quit"},
                                           {"Frame/Continue/Caption", "metagame_quit_continue"}});
}

// A set onContinue_ takes the place of the base dismissal, so closing the popup is then up to that
// callback. Without one the popup dismisses itself.
void QuitApplicationConfirmationPopupCanvasController::Dismiss() {
    if (onContinue_) {
        onContinue_();
    } else {
        StandInDismissableScreen::Dismiss();
    }
}

// Adds an OK button inside the template's "Frame"; without that child the screen stays without the
// button. A click only calls onOkay_ and does not dismiss the screen itself.
void EventCollectionTeaserCanvasController::Start() {
    StandInDismissableScreen::Start();
    engine::GameObject* frame = fw::FindChild(GetGameObject(), "Frame");
    if (frame == nullptr) return;
    engine::SceneManager& scenes = GetGameObject().Manager();
    engine::GameObject& okay = scenes.CreateObject("Okay", frame->GetTransform());
    auto& rect = okay.AddComponent<ui::RectTransform>();
    rect.SetAnchorMin({0.3f, 0.1f});
    rect.SetAnchorMax({0.7f, 0.25f});
    okay.AddComponent<ui::Image>().SetColor({0.3f, 0.75f, 0.35f, 1.0f});
    engine::GameObject& caption = scenes.CreateObject("Caption", okay.GetTransform());
    auto& captionRect = caption.AddComponent<ui::RectTransform>();
    captionRect.SetAnchorMin({0.0f, 0.0f});
    captionRect.SetAnchorMax({1.0f, 1.0f});
    caption.AddComponent<ui::Label>().SetText("OK");
    okay.AddComponent<ui::Button>().onClick.AddListener([this] {
        if (onOkay_) onOkay_();
    });
}

void EventCollectionTeaserCanvasController::CanvasDidDisappear() {
    StandInDismissableScreen::CanvasDidDisappear();
    // Moved into a local before the call, so the callback can set onPopupClosed_ anew without
    // overwriting the function that is running. The base class has finished its own work by then.
    if (auto closed = std::move(onPopupClosed_)) closed();
}

// Registers each class under the name used to create it, and adds injectors for those that take
// services. A panel whose injector is missing would not get its Construct call, leaving its
// service pointers unset.
void RegisterMetagamePanelStandIns(engine::ComponentRegistry& registry, lib::utils::ComponentInjectors& injectors) {
    registry.Register<GrulkCollectionCanvasController>(metagame::IGrulkCollectionPanel::TypeId);
    injectors.Add<GrulkCollectionCanvasController>();
    registry.Register<ChallengesCanvasController>(metagame::IChallengesPanel::TypeId);
    injectors.Add<ChallengesCanvasController>();
    registry.Register<SocialCanvasController>("KQ.QB.UI.SocialCanvasController");
    injectors.Add<SocialCanvasController>();
    registry.Register<VillageCanvasController>(metagame::IVillagePanel::TypeId);
    injectors.Add<VillageCanvasController>();
    // The chapter bar the Village panel places (its template "HudChapterBar").
    metagame::RegisterChapterProgressView(registry);
    injectors.Add<metagame::ChapterProgressView>();
    fw::RegisterScreenClass<EventCollectionTeaserCanvasController>(registry, EventCollectionTeaserCanvasController::FullName);
    fw::RegisterScreenClass<QuitApplicationConfirmationPopupCanvasController>(
        registry, QuitApplicationConfirmationPopupCanvasController::FullName);
    injectors.Add<QuitApplicationConfirmationPopupCanvasController>();
}

// Pairs of panel class name and template name. The village has a template of its own, as its code
// looks for a play button and label at fixed paths; the others share one.
std::vector<std::pair<std::string, std::string>> MetagamePanelTemplates() {
    return {{"KQ.QB.UI.ShopCanvasController", "MetagamePanel"},
            {"KQ.QB.UI.GrulkCollectionCanvasController", "MetagamePanel"},
            {metagame::IVillagePanel::TypeId, "VillagePanel"},
            {metagame::IChallengesPanel::TypeId, "MetagamePanel"},
            {"KQ.QB.UI.SocialCanvasController", "MetagamePanel"}};
}

}  // namespace kq::standins
