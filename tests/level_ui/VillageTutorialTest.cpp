// The Village panel's tutorial over the real main screen: a return sequence of the real anchor
// states (chest update, chest rewards, level button, exit) with fixture panels and views, the
// chest lesson, the guided claim and play steps, and the event announcement.
#include <cstdio>
#include <set>
#include <typeinfo>

#include "foundation/coroutines/CoroutineService.hpp"
#include "foundation/fsm/ClassName.hpp"
#include "level_ui/tutorial/GuidedSteps.hpp"
#include "level_ui/tutorial/VillageTutorial.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "tests/level_ui/MetaTutorialFixture.hpp"
#include "ui/doobering/DooberingService.hpp"
#include "ui/framework/ScreenClassFields.hpp"
#include "ui/metagame/IChaptersService.hpp"
#include "ui/metagame/IEventCollectionTeaser.hpp"
#include "ui/metagame/IGrulkCollectionPanel.hpp"
#include "ui/metagame/IGrulkSelectionController.hpp"
#include "ui/metagame/IGrulksCollectionService.hpp"
#include "ui/metagame/PanelMenuCanvasController.hpp"
#include "ui/metagame/PregameCanvasController.hpp"
#include "ui/metagame/states/ChapterState.hpp"
#include "ui/metagame/states/UIState.hpp"
#include "ui/sequences/ReturnSequenceFrameworkStates.hpp"
#include "ui/sequences/SequenceInputLedger.hpp"
#include "ui/sequences/SequenceViews.hpp"
#include "ui/sequences/VillageSequenceStates.hpp"

namespace metatutorialtest {
namespace {

namespace seq = qb::ui::sequences;
using kq::qb::bubbleshooter::GrulkCharacter;
using Alignment = ftue::FTUEDialogPanel::Alignment;

// The same character runs through the whole fixture: the chapter offers it, the pregame selects it
// and the claim button puts it in the claimed set. A case that pre-inserts it therefore starts
// with the claim lesson already done.
constexpr GrulkCharacter kFirstChapterGrulk{2};

// The views the sequence and the tutorial reach, each on the object of its button.
struct ChestView final : engine::Component, seq::ILevelRewardView {
    int ChestLevel() const override { return level; }
    void SetChestLevel(int l) override { level = l; }
    // Showing or hiding the chest is ignored, so the object stays active and its button can be
    // found by the cases at any moment.
    void SetLevelChestActive(bool) override {}
    void UnlockChest(bool u) override { unlocked = u; }
    // The button is looked up on the view's own object, so BuildScreen has to put the Button and
    // the view on one and the same child.
    ui::Button* GetButton() const override { return GetGameObject().GetComponent<ui::Button>(); }
    int level = 0;
    bool unlocked = false;
};
struct PlayView final : engine::Component, seq::IPlayButtonView {
    int LevelNumber() const override { return 5; }
    void SetLevelNumber(int) override {}
    void PlayLevelUpdateAnimation(int) override {}
    ui::Button* GetButton() const override { return GetGameObject().GetComponent<ui::Button>(); }
};
struct GrulkView final : engine::Component, meta::IGrulkCollectionView {
    ui::Button* ClaimButton() const override { return GetGameObject().GetComponent<ui::Button>(); }
};

class TestVillagePanel final : public meta::PanelMenuCanvasController, public meta::IVillagePanel {
public:
    // There is no state machine of its own here: the sequence under test belongs to the fixture,
    // which hands it to the manager together with this panel.
    kq::lib::fsm::FiniteStateMachine* StateMachine() override { return nullptr; }
    void HideUI(bool) override {}
    void ShowUI() override {}
    void OpenChaptersOverview() override {}
};
class TestCollectionPanel final : public meta::PanelMenuCanvasController, public meta::IGrulkCollectionPanel {
public:
    // Calls are appended rather than kept as one flag, so a case can check the order too: {false,
    // true} means locked for the claim and then released.
    void SetScrollingEnabled(bool enabled) override { scrolling.push_back(enabled); }
    // The search runs anew on each call and finds the view on the "Grulk" child that BuildScreen
    // adds. The panel needs that child before a step asks for the claim button.
    meta::IGrulkCollectionView* LastScrolledGrulkView() const override { return GetGameObject().GetComponentInChildren<GrulkView>(); }
    std::vector<bool> scrolling;
};

// The teaser: okay and close buttons raise the callbacks it was given.
class Teaser final : public fw::BaseCanvasController, public meta::IEventCollectionTeaser {
public:
    void Setup(std::shared_ptr<meta::ICollectionEventData> collectionEvent, std::function<void()> okay,
               std::function<void()> closed) override {
        shownEvent = std::move(collectionEvent);
        onOkay = std::move(okay);
        onClosed = std::move(closed);
    }
    // The closed callback runs on any disappearance, whether okay was chosen or the teaser was
    // simply dismissed. The base class goes first, so the screen's own handling is done before the
    // tutorial reacts.
    void CanvasDidDisappear() override {
        fw::BaseCanvasController::CanvasDidDisappear();
        if (onClosed) onClosed();
    }
    std::shared_ptr<meta::ICollectionEventData> shownEvent;
    // A case calls onOkay directly in place of a button press; onClosed is left to the
    // disappearance above.
    std::function<void()> onOkay, onClosed;
};
class ClaimScreen final : public fw::BaseCanvasController {};
class OutOfLivesScreen final : public fw::BaseCanvasController {};

struct Event final : meta::ICollectionEventData {
    explicit Event(std::string key) : key(std::move(key)) {}
    meta::CollectibleKind CollectibleType() const override { return meta::CollectibleKind::Cupcake; }
    const std::vector<meta::CollectionEventReward>& Rewards() const override { return rewards; }
    int CurrentRewardIndex() const override { return 0; }
    int CollectiblesCount() const override { return 0; }
    bool HasReachedFunnelEnd() const override { return false; }
    // The key does double duty: it identifies the event and it is the PlayerPrefs key under which
    // the announcement is remembered. An empty key makes an event that cannot be promoted.
    std::string PopupNotificationId() const override { return key; }
    std::string key;
    std::vector<meta::CollectionEventReward> rewards;
};
struct Events final : ftue::ICollectionEventSource {
    ftue::CollectionEventCandidates Candidates() const override { return candidates; }
    // The order of this list matters, as the first candidate not yet announced is the one
    // promoted. Candidates returns the list by value, so a case may refill it between rows.
    ftue::CollectionEventCandidates candidates;
};

struct Chapters final : meta::IChaptersService {
    // Every chapter number gets the same configuration, so the level a case sets does not change
    // which character is to be claimed.
    const meta::ChapterProgressionConfiguration* GetChapterProgressionConfiguration(int) const override { return &chapter; }
    meta::ChapterProgressionConfiguration chapter{kFirstChapterGrulk};
};
struct Collection final : meta::IGrulksCollectionService {
    const meta::Grulk* GetGrulk(GrulkCharacter) const override { return nullptr; }
    // The answer comes from a set that a case fills beforehand or the claim button fills during
    // the run, so the claimed state can change while the sequence is running.
    bool IsClaimed(GrulkCharacter character) const override { return claimed.count(int(character)) > 0; }
    std::set<int> claimed;
};
struct Challenge final : meta::ActiveChallengeLookup {
    bool IsChallengeActive() const override { return false; }
};

// The pregame's character choice: the first character, chosen as the screen appears.
class Selection final : public engine::Component, public meta::IGrulkSelectionController {
public:
    void Initialize(std::shared_ptr<const kq::qb::level::LevelModel>) override {}
    // The handler is called synchronously, and a screen that registered none is tolerated. Without
    // a choice made here the pregame would appear with no character selected, since nothing else
    // in the fixture raises the handler.
    void InstantGrulkSelectionOnCanvasAppear() override {
        if (selected) selected(kFirstChapterGrulk);
    }
    // One handler is kept; a later registration replaces the earlier one.
    void OnGrulkSelected(GrulkSelectedHandler handler) override { selected = std::move(handler); }
    GrulkSelectedHandler selected;
};

// A state that waits until the case lets it go (the chest waiting to be opened).
class WaitState final : public kq::lib::fsm::SequenceableState {
public:
    // Follows the Finished transition that BuildSequence has set, here to the chest rewards state.
    void Go() { TakeFinished(); }
};

// The controller names must match those registered in the constructor, and the edge ids are the
// exact strings passed to PerformTransitionWithIdentifier. Each edge starts at Metagame, so these
// screens are presented from the main screen.
constexpr const char* kVillageStoryboard = R"({
  "name": "Meta", "initial": "Metagame",
  "screens": [
    {"name": "Metagame", "controller": "KQ.QB.UI.MetagameCanvasController", "template": "main"},
    {"name": "Pregame", "controller": "KQ.QB.UI.PregameCanvasController", "template": "pregame"},
    {"name": "OutOfLives", "controller": "Test.OutOfLives", "template": "outoflives"},
    {"name": "EventCollectionTeaser", "controller": "Test.Teaser", "template": "teaser"},
    {"name": "GrulkClaim", "controller": "Test.Claim", "template": "claim"}
  ],
  "edges": [
    {"id": "Metagame->Pregame", "from": "Metagame", "to": "Pregame"},
    {"id": "Metagame->OutOfLives", "from": "Metagame", "to": "OutOfLives"},
    {"id": "Metagame->EventCollectionTeaser", "from": "Metagame", "to": "EventCollectionTeaser"},
    {"id": "Metagame->GrulkClaim", "from": "Metagame", "to": "GrulkClaim"}
  ]
})";

// A case sets its level and data first, then shows the main screen, builds the sequence, applies
// the modules and starts it, in that order. Start does the last four. The panels must exist before
// BuildSequence, which takes the chest view from the Village.
class VillageTutorialTest : public MetaTutorialFixture {
protected:
    VillageTutorialTest() {
        // A fresh in-memory store for each case keeps an event announced in one from counting as
        // announced in the next.
        prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
        fw::RegisterScreenClass<meta::PregameCanvasController>(registry, meta::PregameCanvasController::FullName);
        fw::RegisterScreenClass<Teaser>(registry, "Test.Teaser");
        fw::RegisterScreenClass<ClaimScreen>(registry, "Test.Claim");
        fw::RegisterScreenClass<OutOfLivesScreen>(registry, "Test.OutOfLives");
        registry.Register<ChestView>("Test.ChestView");
        container.Bind<meta::IChaptersService>().FromInstance(chapters);
        container.Bind<meta::IGrulksCollectionService>().FromInstance(collection);
        container.Bind<ftue::ICollectionEventSource>().FromInstance(events);
        // Both hooks are set before any case shows a screen, so objects and components made later
        // pass through them: BuildScreen adds the buttons, injectMore supplies what the container
        // would.
        buildMore = [this](engine::GameObject& object) { BuildScreen(object); };
        injectMore = [this](engine::Component& added) {
            // Both panel doubles derive from PanelMenuCanvasController, so this one cast covers
            // them; the pregame is a separate type and is handled below.
            if (auto* panel = dynamic_cast<meta::PanelMenuCanvasController*>(&added)) panel->Construct(input);
            if (auto* pregame = dynamic_cast<meta::PregameCanvasController*>(&added)) {
                pregame->Construct(meta::PregameCanvasController::Services{&lives, &bus, nullptr, &selection, nullptr, nullptr,
                                                                           &challenge, &collection});
            }
        };
        // The first number is the lives left. The no-lives case changes just that one to 0 and
        // gets the popup in place of the pregame.
        lives.lives = {5, 5, 0, 0, 0};
        // Each focus change is logged as index and manner, for example "3 animated" for a scrolled
        // move to panel 3, so one comparison checks target, animation and number of moves.
        bus.Subscribe<meta::PanelFocusChangedSignal>(this, [this](const meta::PanelFocusChangedSignal& s) {
            focus.push_back(std::to_string(s.Index()) + (s.Instant() ? " instant" : " animated"));
        });
    }
    // The store is global to the process, so it is let go here rather than left for whatever runs
    // next.
    ~VillageTutorialTest() override { prefs::PlayerPrefs::Use(nullptr); }

    void RegisterPanels() override {
        // These type ids are the ones Village and CollectionPanel look up, and both cast the
        // result to the test classes registered here.
        registry.Register<TestVillagePanel>(meta::IVillagePanel::TypeId);
        registry.Register<TestCollectionPanel>(meta::IGrulkCollectionPanel::TypeId);
        MetaTutorialFixture::RegisterPanels();
    }

    // Chooses what to add by the object's name: panel2 is the Village, panel1 the collection,
    // pregame the screen of that template. Objects with other names are left as they are.
    void BuildScreen(engine::GameObject& object) {
        const std::string& name = object.Name();
        auto child = [this](engine::GameObject& parent, const char* childName) -> engine::GameObject& {
            auto& made = scenes.CreateObject(childName, parent.GetTransform());
            // The RectTransform goes on before the button or view, so each child is a proper UI
            // object when those are added.
            made.AddComponent<ui::RectTransform>();
            return made;
        };
        if (name == "panel2") {
            auto& chest = child(object, "Chest");
            chest.AddComponent<ui::Button>().onClick.AddListener([this] { presses.push_back("chest"); });
            chest.AddComponent<ChestView>();
            auto& play = child(object, "Play");
            play.AddComponent<ui::Button>().onClick.AddListener([this] {
                presses.push_back("play");
                // The main screen itself decides between the pregame and the out-of-lives popup,
                // so the play button runs the real choice. The null check covers a press before
                // any main screen is shown.
                if (main_ != nullptr) main_->OpenPregameScreen();
            });
            play.AddComponent<PlayView>();
        }
        if (name == "panel1") {
            auto& grulk = child(object, "Grulk");
            grulk.AddComponent<ui::Button>().onClick.AddListener([this] {
                presses.push_back("claim");
                // The claim is recorded before the transition, so the collection service already
                // reports the character as claimed when the claim screen opens.
                collection.claimed.insert(int(kFirstChapterGrulk));
                if (main_ != nullptr) main_->PerformTransitionWithIdentifier("Metagame->GrulkClaim");
            });
            grulk.AddComponent<GrulkView>();
        }
        if (name == "pregame") {
            // The frame level is needed because the pregame case finds the close button by the
            // path "Frame/Close".
            auto& frame = child(object, "Frame");
            child(frame, "Play").AddComponent<ui::Button>();
            child(frame, "Close").AddComponent<ui::Button>();
            child(frame, "GrulkSelection").AddComponent<Selection>();
        }
    }

    // entry -> chest update -> (the chest waits to be opened) -> chest rewards -> level button -> exit
    void BuildSequence() {
        auto entry = std::make_shared<seq::ReturnSequenceEntryState>(ledger);
        auto update = std::make_shared<seq::LevelChestUpdateState>(bus, *progress, chests);
        update->Setup(*Village().GetGameObject().GetComponentInChildren<ChestView>());
        auto wait = std::make_shared<WaitState>();
        auto rewards = std::make_shared<seq::LevelChestRewardsDooberingState>(doobering, qb::ui::doobering::DooberSequenceConfiguration{});
        auto levelButton = std::make_shared<seq::LevelButtonGlitterFeverState>();
        auto exit = std::make_shared<seq::ReturnSequenceExitState>(ledger);
        sequence = std::make_unique<kq::lib::fsm::FiniteStateMachine>(entry);
        std::vector<std::shared_ptr<kq::lib::fsm::ISequenceableState>> chain{entry, update, wait, rewards, levelButton, exit};
        // With six states the loop runs for i = 0 to 4 and links each to the next. Entry is
        // skipped in AddState because the machine was constructed with it, and exit is added after
        // the loop since it is never the left side of a link.
        for (size_t i = 0; i + 1 < chain.size(); ++i) {
            if (i > 0) sequence->AddState(chain[i]);
            chain[i]->SetFinished(kq::lib::fsm::Transition(chain[i].get(), chain[i + 1].get(), kq::lib::fsm::Mode::PushPop));
        }
        sequence->AddState(exit);
        // The two raw pointers refer to states owned by the current machine, so they are good
        // until the next BuildSequence, which sets them again.
        chestWait = wait.get();
        exitState = exit.get();
    }
    std::vector<std::string> Apply() {
        std::vector<std::string> names;
        // Applying rewrites the sequence in place, inserting the tutorial states, so it comes
        // before the machine is started. The names keep the order in which the manager returns its
        // modules, and the cases compare that order as well.
        for (auto* module : manager.ApplyModules(*sequence, container, Village())) {
            names.push_back(kq::lib::fsm::ShortClassName(kq::lib::fsm::QualifiedClassName(typeid(*module))));
        }
        return names;
    }
    // The main screen with its panels, then the sequence built, rewritten and started.
    std::vector<std::string> Start() {
        ShowMainScreen(kVillageStoryboard);
        BuildSequence();
        auto applied = Apply();
        sequence->Start();
        // Five frames are enough for entry and chest update to pass, which leaves the machine in
        // WaitState.
        loop.RunFrames(5);
        return applied;
    }
    // As Start, with no chest to wait for.
    std::vector<std::string> StartPastTheChest() {
        auto applied = Start();
        // Even with no chest lesson the chain still contains the wait, so it has to be released
        // before the rewards, level button and exit states can follow.
        chestWait->Go();
        loop.RunFrames(5);
        return applied;
    }
    TestVillagePanel& Village() {
        // The cast is dereferenced unchecked: call this after ShowMainScreen, when the registered
        // test panel exists. The same holds for CollectionPanel.
        return *dynamic_cast<TestVillagePanel*>(main_->PanelController().GetPanelController(meta::IVillagePanel::TypeId));
    }
    TestCollectionPanel& CollectionPanel() {
        return *dynamic_cast<TestCollectionPanel*>(main_->PanelController().GetPanelController(meta::IGrulkCollectionPanel::TypeId));
    }
    std::string Current() const {
        // An idle machine has no current state and gives "none", so a comparison fails with a
        // readable word instead of a crash.
        auto* state = sequence->CurrentState();
        return state == nullptr ? "none" : kq::lib::fsm::ShortClassName(kq::lib::fsm::QualifiedClassName(typeid(*state)));
    }
    // The tutorial dialog added to the screen, or null.
    ftue::FTUEMessageCanvasController* DialogOn(storyboard::CanvasController& screen) const {
        for (auto* c : screen.Children())
            if (auto* d = dynamic_cast<ftue::FTUEMessageCanvasController*>(c)) return d;
        return nullptr;
    }
    // Where the dialog box stands: the anchor's height, 0.5 at the centre, 1 at the top, 0 at the bottom.
    static Alignment AlignmentOf(ftue::FTUEMessageCanvasController* dialog) {
        // The wide margins around 0, 0.5 and 1 accept small layout offsets. The dialog must not be
        // null here, unlike in MessageOf, so the cases assert it first.
        const float y = dialog->dialogPanel->dialogAnchor->AnchorMin().y;
        return y > 0.75f ? Alignment::Top : y < 0.25f ? Alignment::Bottom : Alignment::Center;
    }
    static std::string MessageOf(ftue::FTUEMessageCanvasController* dialog) {
        return dialog != nullptr ? dialog->dialogPanel->messageText->Text() : "no dialog";
    }
    // Presses every button of the main screen and its panels but the one named, and the named
    // one last; what reacted is returned.
    std::vector<std::string> PressAllThen(ui::Button& allowed) {
        presses.clear();
        // Navigation buttons leave no entry in presses, so a wrong one getting through is noticed
        // by comparing the panel index before and after two frames.
        const int panel = main_->PanelController().PanelIndex();
        for (ui::Button* button : main_->GetGameObject().GetComponentsInChildren<ui::Button>()) {
            if (button != &allowed) button->Click();
        }
        loop.RunFrames(2);
        if (main_->PanelController().PanelIndex() != panel) presses.push_back("strip moved");
        // No frames run after this click, so a caller that measures a delay counts it from here.
        allowed.Click();
        return presses;
    }
    // Counts 60 frames to the second and adds two so that a delay of exactly that length has
    // surely passed: 1.5 s gives 90 + 2 = 92 frames.
    void Seconds(float seconds) { loop.RunFrames(int(seconds * 60.0f) + 2); }

    Chapters chapters;
    Collection collection;
    Events events;
    Challenge challenge;
    // Declared before doobering, which takes a reference to it; members are built in this order
    // and destroyed in reverse.
    kq::lib::coroutines::CoroutineService coroutines{loop.Routines()};
    qb::ui::doobering::DooberingService doobering{bus, coroutines};
    seq::SequenceInputLedger ledger{bus};
    std::unique_ptr<kq::lib::fsm::FiniteStateMachine> sequence;
    // Null until BuildSequence has run, as is exitState.
    WaitState* chestWait = nullptr;
    seq::ReturnSequenceExitState* exitState = nullptr;
    ftue::FTUEManagerVillageCanvasFSM manager;
    std::vector<std::string> presses;
    // Filled by the StepState that a case puts behind the announcement, to prove that the sequence
    // went on.
    tutorialtest::Log steps;
    std::vector<std::string> focus;
};

// Checks the choice of modules alone; no sequence is started. The rows differ from the first in
// one or two conditions each, and the unlock level is tried from below (10 against 14) and at
// equality (14 against 14).
TEST_F(VillageTutorialTest, ModulesApplyByLevelStepsChestCharacterAndEvents) {
    const struct {
        const char* name;
        int level;
        int eventsUnlockLevel;
        // Steps switched off by configuration. A module falls out when its own step is off, while
        // the others still apply.
        std::vector<FtueStepId> off;
        // The chest lesson needs the chest at level 5 still to be opened: {5} at level 4 applies
        // it, while {10} means that chest is gone.
        std::vector<int> chests;
        bool characterClaimed;
        std::vector<std::string> eventKeys;
        std::vector<std::string> applied;
    } cases[] = {
        {"level 4, all to do", 4, 14, {}, {5}, false, {}, {"OpenLevelChestModuleCanvasFSM", "PlayLevelModuleCanvasFSM", "ClaimGrulkModuleCanvasFSM"}},
        {"chest claimed", 4, 14, {}, {10}, false, {}, {"PlayLevelModuleCanvasFSM", "ClaimGrulkModuleCanvasFSM"}},
        {"character claimed", 4, 14, {}, {5}, true, {}, {"OpenLevelChestModuleCanvasFSM", "PlayLevelModuleCanvasFSM"}},
        {"play step off", 4, 14, {FtueStepId::ftue_lvl_0005_mg_dialog_05_part1}, {5}, false, {},
         {"OpenLevelChestModuleCanvasFSM", "ClaimGrulkModuleCanvasFSM"}},
        {"claim step off", 4, 14, {FtueStepId::ftue_lvl_0005_mg_dialog_03}, {5}, false, {},
         {"OpenLevelChestModuleCanvasFSM", "PlayLevelModuleCanvasFSM"}},
        {"level 5", 5, 14, {}, {5, 10}, false, {"e1"}, {}},
        {"an event below the unlock level", 10, 14, {}, {20}, false, {"e1"}, {}},
        {"an event at the unlock level", 14, 14, {}, {20}, false, {"e1"}, {"EventsAnnouncementModuleCanvasFSM"}},
        {"unlock level 4: the announcement with both lessons", 4, 4, {}, {5}, false, {"e1"},
         {"EventsAnnouncementModuleCanvasFSM", "OpenLevelChestModuleCanvasFSM", "PlayLevelModuleCanvasFSM", "ClaimGrulkModuleCanvasFSM"}},
    };
    // One main screen serves all the rows; the sequence does not, because applying modules to it
    // changes it.
    ShowMainScreen(kVillageStoryboard);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSteps(c.level, c.eventsUnlockLevel, c.off);
        chests.levels = c.chests;
        // The doubles keep their contents from row to row, so the claimed set and the candidates
        // are emptied before each row fills them.
        collection.claimed.clear();
        if (c.characterClaimed) collection.claimed.insert(int(kFirstChapterGrulk));
        events.candidates.clear();
        for (const auto& key : c.eventKeys) events.candidates.push_back(std::make_shared<Event>(key));
        BuildSequence();
        EXPECT_EQ(Apply(), c.applied);
    }
    ExpectInputBackToNormal();
}

// Level 4 alone makes three modules apply on the guided path, so an unchanged state count here
// comes from the canvas that was passed and not from an unmet condition.
TEST_F(VillageTutorialTest, ACanvasOtherThanTheVillageUnderTheMainScreenIsLeftAlone) {
    SetSteps(4);
    ShowMainScreen(kVillageStoryboard);
    BuildSequence();
    // Modules work by adding states, so the count shows whether the sequence was touched.
    const size_t states = sequence->States().size();
    // The collection panel, and a Village panel taken off the main screen.
    manager.ApplyModules(*sequence, container, CollectionPanel());
    EXPECT_EQ(sequence->States().size(), states);
    auto& loose = scenes.CreateObject("loose").AddComponent<TestVillagePanel>();
    manager.ApplyModules(*sequence, container, loose);
    EXPECT_EQ(sequence->States().size(), states);
    EXPECT_FALSE(ftue::VillageUnderMainScreen(loose).has_value());
    ASSERT_TRUE(ftue::VillageUnderMainScreen(Village()).has_value());
    EXPECT_EQ(ftue::VillageUnderMainScreen(Village())->main, main_);
    ExpectInputBackToNormal();
}

// Follows the lessons in play order: chest, collection button, claim, back to the Village, play
// button, pregame. At each stop the case checks the state, the dialog and that other buttons are
// dead before it presses the right one.
TEST_F(VillageTutorialTest, TheWholeGuidedPathFromTheChestToThePregamePlayButton) {
    SetSteps(4);
    const auto applied = Start();
    // Chest, play and claim modules; the later states come from the last two.
    ASSERT_EQ(applied.size(), 3u);
    auto& main = *main_;
    auto* collectionButton = main.GetBottomHudButton(meta::PanelIndex::GrulkCollection);
    EXPECT_FALSE(collectionButton->interactable) << "the collection is locked while the sequence is built";

    // The chest lesson: dialog 02 on the main screen, no arrow; the sequence went on to the wait.
    EXPECT_EQ(Current(), "WaitState");
    auto* chestDialog = DialogOn(main);
    ASSERT_NE(chestDialog, nullptr);
    EXPECT_EQ(MessageOf(chestDialog), "ftue_lvl_0005_mg_dialog_02_desc");
    EXPECT_FALSE(chestDialog->dialogPanel->pointingArrow->GetGameObject().ActiveSelf());
    auto* chestButton = Village().GetGameObject().GetComponentInChildren<ChestView>()->GetButton();
    EXPECT_EQ(PressAllThen(*chestButton), (std::vector<std::string>{"chest"})) << "only the chest reacts";
    // Half a second at 60 frames, time for the dialog to leave after the press.
    loop.RunFrames(30);
    EXPECT_EQ(DialogOn(main), nullptr) << "the chest's press closes its dialog";
    EXPECT_FALSE(collectionButton->interactable);
    chestWait->Go();  // the chest's reward screen has closed
    loop.RunFrames(5);

    // Rewards flown: the collection unlocks and is circled.
    EXPECT_EQ(Current(), "MetaIntroGotoGrulkCollectionState");
    EXPECT_TRUE(collectionButton->interactable);
    auto* dialog = DialogOn(main);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(MessageOf(dialog), "ftue_lvl_0005_mg_dialog_03_desc");
    EXPECT_EQ(AlignmentOf(dialog), Alignment::Center);
    EXPECT_TRUE(dialog->dialogPanel->pointingArrow->GetGameObject().ActiveSelf());
    EXPECT_EQ(PressAllThen(*collectionButton), std::vector<std::string>{}) << "nothing else reacts";
    // This is 20 frames, about 0.33 s, so the 0.6 s delay is still running. The next call adds 32
    // frames, about 0.87 s in total, and by then the claim step has begun.
    Seconds(0.3f);
    EXPECT_EQ(Current(), "MetaIntroGotoGrulkCollectionState") << "0.6 s after the press";
    Seconds(0.5f);
    EXPECT_EQ(main.PanelController().PanelIndex(), meta::PanelIndex::GrulkCollection);

    // The claim: dialog 04 at the bottom, the collection does not scroll meanwhile.
    ASSERT_EQ(Current(), "MetaIntroGrulkClaimState");
    dialog = DialogOn(main);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(MessageOf(dialog), "ftue_lvl_0005_mg_dialog_04_desc");
    EXPECT_EQ(AlignmentOf(dialog), Alignment::Bottom);
    EXPECT_EQ(CollectionPanel().scrolling, std::vector<bool>{false});
    auto* claimButton = CollectionPanel().LastScrolledGrulkView()->ClaimButton();
    EXPECT_EQ(PressAllThen(*claimButton), (std::vector<std::string>{"claim"}));
    // The press claimed the character and started the transition at once; the frames let the claim
    // screen finish appearing so that it can be dismissed.
    loop.RunFrames(30);
    auto* claimScreen = dynamic_cast<ClaimScreen*>(main.PresentedController());
    ASSERT_NE(claimScreen, nullptr) << "the claim screen opened";
    EXPECT_EQ(Current(), "MetaIntroGrulkClaimState") << "until the claim screen is closed";
    // The claim state waits for this close, not for the claim press.
    claimScreen->Dismiss(false, {});
    loop.RunFrames(30);

    // Back to the Village, then its play button.
    ASSERT_EQ(Current(), "MetaIntroGotoPregameState");
    // The claim step locked scrolling and released it, and the last false comes from the step back
    // to the Village. With the play step off the list ends at true.
    EXPECT_EQ(CollectionPanel().scrolling, (std::vector<bool>{false, true, false}));
    dialog = DialogOn(main);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(MessageOf(dialog), "ftue_lvl_0005_mg_dialog_05_desc");
    EXPECT_EQ(AlignmentOf(dialog), Alignment::Top);
    EXPECT_EQ(PressAllThen(*main.GetBottomHudButton(meta::PanelIndex::Village)), std::vector<std::string>{});
    // Fifty frames cover the 0.6 s wait after the press and bring the strip to the Village.
    Seconds(0.8f);
    EXPECT_EQ(main.PanelController().PanelIndex(), meta::PanelIndex::Village);
    auto* play = Village().GetGameObject().GetComponentInChildren<PlayView>()->GetButton();
    EXPECT_EQ(PressAllThen(*play), (std::vector<std::string>{"play"}));
    loop.RunFrames(30);
    auto* pregame = dynamic_cast<meta::PregameCanvasController*>(main.PresentedController());
    ASSERT_NE(pregame, nullptr);
    EXPECT_EQ(Current(), "MetaIntroGotoPregameState") << "1.5 s after the press";
    // Together with the 30 frames above this makes 122 frames, about 2 s, past the 1.5 s the step
    // waits after the press.
    Seconds(1.5f);

    // On the pregame only its play button works.
    ASSERT_EQ(Current(), "MetaIntroPressPlayButtonState");
    dialog = DialogOn(*pregame);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(MessageOf(dialog), "ftue_lvl_0005_mg_dialog_06_desc");
    auto* close = fw::FindChildComponent<ui::Button>(pregame->GetGameObject(), "Frame/Close");
    ASSERT_NE(close, nullptr);
    // Both buttons sit in the same frame, so the comparison shows that the limit is set for each
    // button and does not shut the whole screen.
    EXPECT_FALSE(close->IsInteractable());
    EXPECT_TRUE(pregame->PlayButton()->IsInteractable());
    pregame->PlayButton()->Click();
    loop.RunFrames(10);
    EXPECT_EQ(DialogOn(*pregame), nullptr);
    EXPECT_EQ(sequence->CurrentState(), exitState) << "on to the end of the sequence";
    ExpectInputBackToNormal();
}

// The Village is already the focused panel after the return, so the step that would send the
// player there has nothing to do and goes straight to the play button.
TEST_F(VillageTutorialTest, WithTheCharacterClaimedOnlyThePlayStepsRunAndTheFocusedVillageSkipsItsButton) {
    SetSteps(4);
    chests.levels = {10};
    collection.claimed.insert(int(kFirstChapterGrulk));
    EXPECT_EQ(StartPastTheChest(), std::vector<std::string>{"PlayLevelModuleCanvasFSM"});
    auto& main = *main_;
    EXPECT_TRUE(main.GetBottomHudButton(meta::PanelIndex::GrulkCollection)->interactable) << "no chest lesson, no lock";
    ASSERT_EQ(Current(), "MetaIntroGotoPregameState");
    ASSERT_EQ(main.PanelController().PanelIndex(), meta::PanelIndex::Village);
    // The play button is circled at once: the navigation button does nothing.
    auto* play = Village().GetGameObject().GetComponentInChildren<PlayView>()->GetButton();
    // An entry "strip moved" would appear here if a navigation button still worked.
    EXPECT_EQ(PressAllThen(*play), (std::vector<std::string>{"play"}));
    loop.RunFrames(30);
    ASSERT_NE(dynamic_cast<meta::PregameCanvasController*>(main.PresentedController()), nullptr);
    Seconds(1.6f);
    ASSERT_EQ(Current(), "MetaIntroPressPlayButtonState");
    auto* pregame = dynamic_cast<meta::PregameCanvasController*>(main.PresentedController());
    pregame->PlayButton()->Click();
    loop.RunFrames(10);
    EXPECT_EQ(sequence->CurrentState(), exitState);
    ExpectInputBackToNormal();
}

TEST_F(VillageTutorialTest, WithThePlayStepOffTheClaimStepsEndTheGuidance) {
    // The first part of dialog 05 is the step that governs the play module, so turning it off
    // removes both the way back and the pregame lesson.
    SetSteps(4, 14, {FtueStepId::ftue_lvl_0005_mg_dialog_05_part1});
    chests.levels = {10};
    EXPECT_EQ(StartPastTheChest(), std::vector<std::string>{"ClaimGrulkModuleCanvasFSM"});
    auto& main = *main_;
    ASSERT_EQ(Current(), "MetaIntroGotoGrulkCollectionState");
    main.GetBottomHudButton(meta::PanelIndex::GrulkCollection)->Click();
    // 44 frames, about 0.73 s, which is just past the 0.6 s the collection step waits after the
    // press.
    Seconds(0.7f);
    ASSERT_EQ(Current(), "MetaIntroGrulkClaimState");
    CollectionPanel().LastScrolledGrulkView()->ClaimButton()->Click();
    loop.RunFrames(30);
    ASSERT_NE(main.PresentedController(), nullptr);
    // Closing the claim screen ends the claim state, and with no play states inserted its Finished
    // leads to the exit state.
    main.PresentedController()->Dismiss(false, {});
    loop.RunFrames(30);
    EXPECT_EQ(sequence->CurrentState(), exitState) << "no step leads to the play button";
    EXPECT_EQ(DialogOn(main), nullptr);
    EXPECT_EQ(main.PresentedController(), nullptr);
    EXPECT_EQ(CollectionPanel().scrolling, (std::vector<bool>{false, true})) << "scrolling back on";
    ExpectInputBackToNormal();
}

// The play step expects the pregame after the press. When another screen comes instead it has to
// let go, or the player would be stuck under a popup with input held.
TEST_F(VillageTutorialTest, WithNoLivesTheOutOfLivesPopupComesAndThePlayStepDoesNotHoldThePlayer) {
    SetSteps(4);
    chests.levels = {10};
    collection.claimed.insert(int(kFirstChapterGrulk));
    lives.lives = {0, 5, 0, 0, 0};
    StartPastTheChest();
    auto& main = *main_;
    Village().GetGameObject().GetComponentInChildren<PlayView>()->GetButton()->Click();
    loop.RunFrames(30);
    auto* popup = dynamic_cast<OutOfLivesScreen*>(main.PresentedController());
    ASSERT_NE(popup, nullptr) << "the out-of-lives popup instead of the pregame";
    // Longer than the 1.5 s wait of the play step, so a step that still held on would show here.
    Seconds(1.6f);
    EXPECT_EQ(sequence->CurrentState(), exitState) << "the play step follows Finished at once";
    EXPECT_EQ(DialogOn(*popup), nullptr) << "no dialog over the popup";
    // The popup takes taps: its buttons are interactable.
    auto& close = scenes.CreateObject("Close", popup->GetTransform()).AddComponent<ui::Button>();
    EXPECT_TRUE(close.IsInteractable());
    EXPECT_EQ(input.UiDisableRequests(), 0) << "UI input works while the popup is up";
    popup->Dismiss(false, {});
    loop.RunFrames(30);
    EXPECT_EQ(main.PresentedController(), nullptr);
    ExpectInputBackToNormal();
}

// Asks the module directly, with no screen or sequence. Three things decide: the level, the order
// of the candidates and the keys already stored.
TEST_F(VillageTutorialTest, TheEventToPromoteIsTheFirstNotYetAnnouncedTeaserThenActiveEvent) {
    using Keys = std::vector<std::string>;
    const struct {
        const char* name;
        int level;
        Keys candidates;  // teasers first, then the active events
        Keys announced;
        std::string promoted;  // empty: none
    } cases[] = {
        {"the first candidate", 14, {"teaser", "active"}, {}, "teaser"},
        {"the first already announced: the second", 14, {"teaser", "active"}, {"teaser"}, "active"},
        {"an event without a key is skipped", 14, {"", "active"}, {}, "active"},
        {"all announced: none", 14, {"teaser", "active"}, {"teaser", "active"}, ""},
        {"no event: none", 14, {}, {}, ""},
        {"below the unlock level: none", 13, {"teaser"}, {}, ""},
        {"past the unlock level", 30, {"teaser"}, {}, "teaser"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The marks live in the store across rows, so one row's announced keys would otherwise
        // hide the candidates of the next.
        prefs::PlayerPrefs::DeleteAll();
        // The same mark that showing the teaser leaves: the value 1 under the event's key.
        for (const auto& key : c.announced) prefs::PlayerPrefs::SetInt(key, 1);
        // The unlock level is left at its default of 14, which is why level 13 promotes nothing
        // and level 30 still does.
        SetSteps(c.level);
        events.candidates.clear();
        for (const auto& key : c.candidates) events.candidates.push_back(std::make_shared<Event>(key));
        auto module = container.Instantiate<ftue::EventsAnnouncementModuleCanvasFSM>();
        EXPECT_EQ(module->IsApplicable(), !c.promoted.empty());
        // No promoted event is turned into an empty string, so a row with an empty promoted field
        // matches a null result.
        EXPECT_EQ(module->PromotedCollectionEvent() != nullptr ? module->PromotedCollectionEvent()->PopupNotificationId() : "",
                  c.promoted);
    }
    ExpectInputBackToNormal();
}

// The okay press does not move the strip itself. It leaves a wish that the next ChapterState
// signal fulfils once, and the case checks the moments before, at and after that signal.
TEST_F(VillageTutorialTest, TheAnnouncementComesAfterTheExitStateAndItsOkayLeadsToTheChallengesOnTheNextVillageState) {
    SetSteps(14);
    chests.levels = {20};
    auto event = std::make_shared<Event>("event_popup_1");
    events.candidates = {event};
    EXPECT_EQ(StartPastTheChest(), std::vector<std::string>{"EventsAnnouncementModuleCanvasFSM"});
    auto& main = *main_;
    // The teaser needs these frames to finish presenting.
    loop.RunFrames(30);
    EXPECT_EQ(Current(), "EventAnnouncementState");
    EXPECT_TRUE(signals.empty()) << "no tutorial signal";
    auto* teaser = dynamic_cast<Teaser*>(main.PresentedController());
    ASSERT_NE(teaser, nullptr);
    EXPECT_EQ(teaser->shownEvent, event);
    // The mark is written when the teaser is shown, so it holds before the player has pressed
    // anything.
    EXPECT_EQ(prefs::PlayerPrefs::GetInt("event_popup_1"), 1);
    ExpectInputBackToNormal();

    // Okay also closes the teaser, which then runs the closed callback through CanvasDidDisappear.
    teaser->onOkay();
    loop.RunFrames(40);
    EXPECT_EQ(main.PresentedController(), nullptr) << "the teaser is dismissed";
    EXPECT_EQ(main.PanelController().PanelIndex(), meta::PanelIndex::Village) << "not at once";
    // Moves logged before this point belong to the start and are dropped, so the comparison below
    // counts what the signals cause.
    focus.clear();
    // A state other than ChapterState must neither move the strip nor use up the pending wish; the
    // move after the next signal proves the second.
    bus.Fire(kq::lib::signals::MetagameStateChangedSignal{typeid(meta::UIState)});
    loop.RunFrames(40);
    EXPECT_EQ(main.PanelController().PanelIndex(), meta::PanelIndex::Village) << "another state changes nothing";
    bus.Fire(kq::lib::signals::MetagameStateChangedSignal{typeid(meta::ChapterState)});
    loop.RunFrames(40);
    EXPECT_EQ(main.PanelController().PanelIndex(), meta::PanelIndex::Challenges);
    EXPECT_EQ(focus, std::vector<std::string>{"3 animated"});
    // No frames are needed before the check, as a move would have been logged by the signal's own
    // delivery or not asked for at all.
    bus.Fire(kq::lib::signals::MetagameStateChangedSignal{typeid(meta::ChapterState)});
    EXPECT_EQ(focus, std::vector<std::string>{"3 animated"}) << "once";

    // The next return at the same level does not announce it again.
    BuildSequence();
    EXPECT_TRUE(Apply().empty());
    ExpectInputBackToNormal();
}

TEST_F(VillageTutorialTest, AnAnnouncedEventStaysAnnouncedInLaterRunsOfTheApp) {
    const std::string file = ::testing::TempDir() + "village_tutorial_prefs.sqlite";
    // A file left by a run that broke off could already hold the key, and the module would then
    // not apply at the start.
    std::remove(file.c_str());
    // Replaces the in-memory store of the constructor before anything is announced, so the mark
    // goes into the file.
    prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenFile(file));
    SetSteps(14);
    chests.levels = {20};
    events.candidates = {std::make_shared<Event>("event_popup_2")};
    EXPECT_EQ(StartPastTheChest(), std::vector<std::string>{"EventsAnnouncementModuleCanvasFSM"});
    loop.RunFrames(30);
    ASSERT_NE(dynamic_cast<Teaser*>(main_->PresentedController()), nullptr);
    main_->PresentedController()->Dismiss(false, {});
    loop.RunFrames(10);
    // The mark has to be written out before the file is opened a second time below.
    prefs::PlayerPrefs::Save();

    // A new run reads the same file.
    prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenFile(file));
    // A new module is made so that the answer comes from the reopened store and not from anything
    // the first one kept.
    auto module = container.Instantiate<ftue::EventsAnnouncementModuleCanvasFSM>();
    EXPECT_FALSE(module->IsApplicable());
    // The file store is exchanged for another before the file is removed, so it is no longer in
    // use at that moment.
    prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
    std::remove(file.c_str());
    ExpectInputBackToNormal();
}

TEST_F(VillageTutorialTest, ARefusedTeaserEdgeGivesInputBackAndKeepsTheEventForNextTime) {
    SetSteps(14);
    chests.levels = {20};
    events.candidates = {std::make_shared<Event>("event_popup_3")};
    // The steps of Start are written out here because a state and a transition have to be put in
    // between applying and starting.
    ShowMainScreen(kVillageStoryboard);
    BuildSequence();
    ASSERT_EQ(Apply(), std::vector<std::string>{"EventsAnnouncementModuleCanvasFSM"});
    // Something stands after the announcement, so that its end is seen.
    auto after = std::make_shared<tutorialtest::StepState>("after", steps, false);
    sequence->AddState(after);
    // The announcement state was inserted by the module, so it can be found only after Apply.
    auto* announcement = ftue::FirstStateOf<ftue::EventAnnouncementState>(*sequence);
    ASSERT_NE(announcement, nullptr);
    announcement->SetFinished(kq::lib::fsm::Transition(announcement, after.get(), kq::lib::fsm::Mode::PushPop));
    // The main screen is busy presenting the claim screen when the announcement comes.
    main_->PerformTransitionWithIdentifier("Metagame->GrulkClaim");
    sequence->Start();
    loop.RunFrames(5);
    chestWait->Go();
    loop.RunFrames(5);
    // The log shows that the refusal followed the announcement's Finished rather than leaving the
    // sequence waiting for a teaser that will not close.
    EXPECT_EQ(steps, tutorialtest::Log{"after"}) << "the state ends as after a close";
    EXPECT_FALSE(prefs::PlayerPrefs::HasKey("event_popup_3")) << "offered again next time";
    EXPECT_EQ(input.UiDisableRequests(), 0);
    // Takes away the claim screen that was in the way, then lets the main screen settle.
    main_->PresentedController()->Dismiss(false, {});
    loop.RunFrames(30);
    auto module = container.Instantiate<ftue::EventsAnnouncementModuleCanvasFSM>();
    // The event still qualifies because its key was not stored: the mark depends on the teaser
    // having been shown, not on the attempt.
    EXPECT_TRUE(module->IsApplicable());
    ExpectInputBackToNormal();
}

// Both lessons apply at level 4 once the unlock level is 4. The claim and play steps are off,
// which leaves the chest and the announcement, so their order is seen without other states in
// between.
TEST_F(VillageTutorialTest, AtAnUnlockLevelOfFourTheChestLessonRunsInTheSequenceAndTheAnnouncementAfterIt) {
    SetSteps(4, 4, {FtueStepId::ftue_lvl_0005_mg_dialog_03, FtueStepId::ftue_lvl_0005_mg_dialog_05_part1});
    events.candidates = {std::make_shared<Event>("event_popup_4")};
    // The announcement comes first in the list of modules although it runs last: the list gives
    // the order of application, not the order of play.
    EXPECT_EQ(Start(), (std::vector<std::string>{"EventsAnnouncementModuleCanvasFSM", "OpenLevelChestModuleCanvasFSM"}));
    auto& main = *main_;
    EXPECT_EQ(Current(), "WaitState");
    ASSERT_NE(DialogOn(main), nullptr);
    EXPECT_EQ(main.PresentedController(), nullptr) << "no teaser during the sequence";
    // The press closes the chest dialog; the wait is released separately, as the reward screen
    // would do it.
    Village().GetGameObject().GetComponentInChildren<ChestView>()->GetButton()->Click();
    loop.RunFrames(30);
    chestWait->Go();
    loop.RunFrames(30);
    EXPECT_EQ(Current(), "EventAnnouncementState");
    EXPECT_NE(dynamic_cast<Teaser*>(main.PresentedController()), nullptr) << "the teaser after the exit state";
    main.PresentedController()->Dismiss(false, {});
    loop.RunFrames(30);
    ExpectInputBackToNormal();
}

}  // namespace
}  // namespace metatutorialtest
