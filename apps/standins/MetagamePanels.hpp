#pragma once
// Stand-ins of the main screen's panels that other parts of the game build (the character
// collection, the Village, the Challenges and the teams), of the shop's content builder and of the
// quit confirmation. A panel shows its name; the Village's has the play button
// ("common_level_number" with the next level's number), which opens the pregame screen (or the
// out-of-lives popup) through the main screen.
#include <functional>
#include <memory>
#include <string>

#include "apps/standins/StandIn.hpp"
#include "apps/standins/StandInScreens.hpp"
#include "foundation/engine/ComponentInjectors.hpp"
#include "foundation/localisation/LocalisationService.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "apps/standins/MetaStandIns.hpp"
#include "ui/metagame/IChallengesPanel.hpp"
#include "ui/metagame/IChaptersService.hpp"
#include "ui/metagame/IEventCollectionTeaser.hpp"
#include "ui/metagame/IGrulkCollectionPanel.hpp"
#include "ui/metagame/IQuitConfirmation.hpp"
#include "ui/metagame/IShopContentController.hpp"
#include "ui/metagame/IVillagePanel.hpp"
#include "ui/metagame/MetagameCanvasController.hpp"
#include "ui/metagame/PanelMenuCanvasController.hpp"
#include "ui/metagame/environment/EnvironmentContracts.hpp"

namespace kq::standins {

namespace metagame = ::qb::ui::metagame;

// A panel not built yet: its title label ("Title") shows its name.
class StandInPanel : public metagame::PanelMenuCanvasController {
public:
    explicit StandInPanel(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

protected:
    void Start() override;

private:
    std::string name_;
};

// The collection panel: its name over a tall list ("List", a vertical scroll view of rows in
// "List/Content") whose normalised vertical position goes out as
// UpdateGrulkCollectionScrollRectSignal when it changes (and once at start), so that the world's
// backdrop scrolls with it. Above the list the first chapter's character ("Grulk") with its claim
// button ("Grulk/Claim"): claiming marks it claimed in the stand-in collection and opens the claim
// screen.
class GrulkClaimView final : public engine::Component, public metagame::IGrulkCollectionView {
public:
    ui::Button* ClaimButton() const override;
};

class GrulkCollectionCanvasController final : public StandInPanel,
                                              public metagame::IGrulkCollectionPanel,
                                              public StandIn<GrulkCollectionCanvasController> {
public:
    static constexpr const char* kListPath = "List";
    static constexpr const char* kGrulkPath = "Grulk";
    static constexpr const char* kClaimPath = "Grulk/Claim";
    static constexpr const char* kClaimEdge = "GrulkCollection->GrulkClaim";
    static constexpr int kRows = 12;
    using Inject = di::Deps<lib::input::InputManager&, di::SignalBus*, metagame::IChaptersService*, GrulksCollectionService*>;
    GrulkCollectionCanvasController()
        : StandInPanel("Collection"),
          StandIn("the character collection panel (its name, the first chapter's character to claim and a tall list of rows)") {}
    void Construct(lib::input::InputManager& inputManager, di::SignalBus* signalBus, metagame::IChaptersService* chapters,
                   GrulksCollectionService* collection) {
        PanelMenuCanvasController::Construct(inputManager);
        signalBus_ = signalBus;
        chapters_ = chapters;
        collection_ = collection;
    }

    void SetScrollingEnabled(bool enabled) override;
    metagame::IGrulkCollectionView* LastScrolledGrulkView() const override;

protected:
    void Start() override;
    void Update() override;

private:
    void FireIfMoved();
    void MakeGrulkRow();
    void ShowClaimState();
    qb::bubbleshooter::GrulkCharacter FirstChapterGrulk() const;

    di::SignalBus* signalBus_ = nullptr;
    metagame::IChaptersService* chapters_ = nullptr;
    GrulksCollectionService* collection_ = nullptr;
    engine::ObjectRef<ui::ScrollRect> list_;
    engine::ObjectRef<GrulkClaimView> grulkView_;
    float fired_ = -1.0f;
};

// The Challenges panel: its name and, when it initialises inside the main screen while a
// collection event runs, the event's return sequence (ChallengesReturnSequence), which the
// metagame's Challenges state starts.
class ChallengesReturnSequence;

class ChallengesCanvasController final : public StandInPanel,
                                         public metagame::IChallengesPanel,
                                         public StandIn<ChallengesCanvasController> {
public:
    using EventSource = std::function<std::shared_ptr<metagame::ICollectionEventData>()>;
    using Inject = di::Deps<lib::input::InputManager&, di::Container&>;
    ChallengesCanvasController();
    ~ChallengesCanvasController() override;
    void Construct(lib::input::InputManager& inputManager, di::Container& container);
    lib::fsm::FiniteStateMachine* StateMachine() override;
    // Builds the event's return sequence (only inside the main screen, only while an event runs).
    void Initialize(::qb::ui::framework::BaseCanvasController& parentCanvasController) override;
    // The running collection event of every panel made from now on: the schedules' active one
    // unless a test names another (an empty source goes back to the schedules).
    static void UseEventSource(EventSource source);

private:
    std::shared_ptr<metagame::ICollectionEventData> ActiveEvent() const;

    di::Container* container_ = nullptr;
    std::unique_ptr<ChallengesReturnSequence> returnSequence_;
};

class SocialCanvasController final : public StandInPanel, public StandIn<SocialCanvasController> {
public:
    SocialCanvasController() : StandInPanel("Teams"), StandIn("the teams panel (shows its name)") {}
};

// The Village panel: its play button ("Play") opens the pregame screen. When it initialises it
// builds its return sequence (VillageReturnSequence), which the metagame starts.
class VillageReturnSequence;

class VillageCanvasController final : public StandInPanel,
                                      public metagame::IVillagePanel,
                                      public StandIn<VillageCanvasController> {
public:
    static constexpr const char* kPlayPath = "Play";
    static constexpr const char* kPlayLabelPath = "Play/Label";
    static constexpr const char* kOutOfLivesToPregame = "OutOfLives->Pregame";
    using Inject = di::Deps<lib::input::InputManager&, qb::level::LevelSelectionService&, di::SignalBus&,
                            lib::localisation::LocalisationService*, di::Container&>;
    VillageCanvasController();
    ~VillageCanvasController() override;
    void Construct(lib::input::InputManager& inputManager, qb::level::LevelSelectionService& selection,
                   di::SignalBus& signalBus, lib::localisation::LocalisationService* localisation,
                   di::Container& container);

    lib::fsm::FiniteStateMachine* StateMachine() override;
    void HideUI(bool instantly) override;
    void ShowUI() override;
    void OpenChaptersOverview() override;
    // Builds the return sequence (only inside the main screen).
    void Initialize(::qb::ui::framework::BaseCanvasController& parentCanvasController) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void UpdatePlayText();
    void OpenPregameScreen(metagame::MetagameCanvasController& main);

    qb::level::LevelSelectionService* selection_ = nullptr;
    di::SignalBus* signalBus_ = nullptr;
    lib::localisation::LocalisationService* localisation_ = nullptr;
    di::Container* container_ = nullptr;
    std::unique_ptr<VillageReturnSequence> returnSequence_;
};

// Builds no shop module.
class ShopContentController final : public StandIn<ShopContentController>, public metagame::IShopContentController {
public:
    using Interfaces = di::Interfaces<metagame::IShopContentController>;
    ShopContentController() : StandIn("the shop's content builder (builds nothing)") {}
    void InstantiateShopModules(const std::string&, bool) override {}
};

// The quit confirmation: "Frame/Quit" ends the game, "Frame/Continue" (and the back button) goes on.
class QuitApplicationConfirmationPopupCanvasController final : public StandInDismissableScreen,
                                                                public metagame::IQuitConfirmation {
public:
    static constexpr const char* FullName = "KQ.QB.UI.QuitApplicationConfirmationPopupCanvasController";
    using Inject = di::Deps<lib::localisation::LocalisationService*>;
    void Construct(lib::localisation::LocalisationService* localisation) { localisation_ = localisation; }
    void Setup(std::function<void()> onQuit, std::function<void()> onContinue) override {
        onQuit_ = std::move(onQuit);
        onContinue_ = std::move(onContinue);
    }
    void Dismiss() override;

protected:
    void Awake() override;
    void Start() override;

private:
    lib::localisation::LocalisationService* localisation_ = nullptr;
    std::function<void()> onQuit_;
    std::function<void()> onContinue_;
};

// The collection event's teaser: its frame's close button closes it, an okay button ("Frame/Okay")
// takes up the offer; both end with the closed callback once it has disappeared.
class EventCollectionTeaserCanvasController final : public StandInDismissableScreen,
                                                    public metagame::IEventCollectionTeaser {
public:
    static constexpr const char* FullName = "KQ.QB.UI.EventCollectionTeaserCanvasController";
    static constexpr const char* kOkayPath = "Frame/Okay";
    void Setup(std::shared_ptr<metagame::ICollectionEventData> collectionEvent, std::function<void()> onOkay,
               std::function<void()> onPopupClosed) override {
        collectionEvent_ = std::move(collectionEvent);
        onOkay_ = std::move(onOkay);
        onPopupClosed_ = std::move(onPopupClosed);
    }
    void CanvasDidDisappear() override;

protected:
    void Start() override;

private:
    std::shared_ptr<metagame::ICollectionEventData> collectionEvent_;
    std::function<void()> onOkay_;
    std::function<void()> onPopupClosed_;
};

// Registers the panels and popups above (before the stand-in screens, which skip built names).
void RegisterMetagamePanelStandIns(engine::ComponentRegistry& registry, lib::utils::ComponentInjectors& injectors);
// The panels' templates by class name, for the strip's requests.
std::vector<std::pair<std::string, std::string>> MetagamePanelTemplates();

}  // namespace kq::standins
