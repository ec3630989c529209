/*
 * Sets up and runs what the village shows when the player returns to it. The constructor gathers
 * services from the container, makes the views on the panel, picks a win or lose builder and has
 * the sequence build its state machine from them. The object passes itself to the builder as one
 * of the views, so the sequence calls back into it to hide or show the main screen and to make
 * renderers. Environment, services and chapter bar are kept as members because the sequence goes
 * on using them after construction.
 */
#include "apps/standins/VillageReturnSequence.hpp"

#include "apps/standins/MetaStandIns.hpp"
#include "apps/standins/UiStandIns.hpp"
#include "foundation/assets/AssetFactory.hpp"
#include "foundation/schedulables/SchedulablesManager.hpp"
#include "foundation/schedulables/standins/GlitterFeverChallenge.hpp"
#include "level/progress/PlayerProgressService.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/doobering/GameObjectDataStorage.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/metagame/IDailyBonusService.hpp"

namespace kq::standins {

namespace metagame = ::qb::ui::metagame;
namespace fw = ::qb::ui::framework;

// A chapter bar that shows nothing, while the bar's template cannot be made.
class VillageReturnSequence::NoChapterBar final : public seq::IChapterProgressView {
public:
    void UpdateView(qb::bubbleshooter::GrulkCharacter, int, int) override {}
    void TriggerChapterUnlockedAnimation() override {}
};

// The returned lambdas hold references to the progress and selection services, and the environment
// is handed on as well, so all three must outlive the result. Fields are filled by position: a new
// entry must go at the same place as in the struct.
seq::ReturnSequenceServices ReturnSequenceServicesOf(di::Container& container, seq::IChapterEnvironment& environment) {
    auto& progress = container.Resolve<qb::level::PlayerProgressService>();
    auto& selection = container.Resolve<qb::level::LevelSelectionService>();
    auto* schedulables = container.TryResolve<lib::schedulables::SchedulablesManager>();
    return seq::ReturnSequenceServices{
        container.Bus(),
        container.Resolve<lib::configuration::ConfigsProvider>(),
        progress,
        [&progress] { progress.ResetLevelResults(); },
        [&selection, &progress] { return selection.ProgressProvider() == &progress; },
        container.Resolve<metagame::IRewardChestService>(),
        container.Resolve<metagame::IChaptersService>(),
        container.Resolve<metagame::IGrulksCollectionService>(),
        container.Resolve<metagame::IDailyBonusService>(),
        container.Resolve<lib::backend::ICurrencyInventory>(),
        container.Resolve<::qb::ui::doobering::DooberingService>(),
        environment,
        [schedulables] {
            // Without a schedulables manager the answer is simply that no such challenge is
            // active.
            return schedulables != nullptr &&
                   schedulables->GetActiveSchedulable<qb::bubbleshooter::challenges::GlitterFeverChallenge>() != nullptr;
        },
        {}};
}

VillageReturnSequence::VillageReturnSequence(metagame::PanelMenuCanvasController& panel,
                                             metagame::MetagameCanvasController& mainScreen, di::Container& container)
    : panel_(panel),
      mainScreen_(mainScreen),
      container_(container),
      input_(container.TryResolve<lib::input::InputManager>()),
      screen_(mainScreen),
      sequence_(container.Bus()) {
    auto& progress = container.Resolve<qb::level::PlayerProgressService>();
    auto& selection = container.Resolve<qb::level::LevelSelectionService>();
    // The environment comes first because the services are built around it, and the services must
    // exist before MakeChapterBar, which reads the player's progress and chapters from them.
    environment_.emplace(container.Resolve<metagame::EnvironmentManager>());
    services_.emplace(ReturnSequenceServicesOf(container, *environment_));

    // The views.
    engine::GameObject& panelObject = panel_.GetGameObject();
    engine::GameObject* play = fw::FindChild(panelObject, "Play");
    // A panel without a "Play" child gets an empty one, so the sequence has a play button view to
    // work with in either case.
    if (play == nullptr) play = &panelObject.Manager().CreateObject("Play", panel_.GetTransform());
    auto& playButton = play->AddComponent<PlayButtonView>();
    playButton.Setup(fw::FindChildComponent<ui::Label>(panelObject, "Play/Label"),
                     container.TryResolve<lib::localisation::LocalisationService>());
    AddStorage(*play);
    playButton_ = engine::ObjectRef<PlayButtonView>(&playButton);
    ui::Label& starsLabel = MakeLabel("Stars", {-300.0f, 40.0f}, {300.0f, 140.0f}, 64.0f);
    auto& stars = starsLabel.GetGameObject().AddComponent<StarRewardView>();
    stars.Setup(&starsLabel);
    AddStorage(starsLabel.GetGameObject());
    ui::Label& chestLabel = MakeLabel("LevelChest", {-300.0f, -460.0f}, {300.0f, -370.0f}, 48.0f);
    auto& chest = chestLabel.GetGameObject().AddComponent<LevelRewardView>();
    chest.Setup(&chestLabel);
    AddStorage(chestLabel.GetGameObject());
    // The unlocked chest opens the reward screen; once the main screen is back, that chest counts
    // as opened for the run.
    auto* chests = container.TryResolve<RewardChestService>();
    // The chest service is optional: without it the screen still opens, but the level is 0 and
    // nothing is marked.
    chest.SetOpenAction([this, chests, &progress](int) {
        // The unlocked chest is the one due at the next level.
        const int chestLevel = chests != nullptr ? chests->GetLevelRewardNextLevel(progress.CurrentLevel() + 1).value_or(0) : 0;
        // The chest level is worked out before the transition and captured, so later progress
        // cannot change which chest is marked. If the transition is refused, no listener is added
        // and the chest stays unopened.
        if (!mainScreen_.PerformTransitionWithIdentifier("Metagame->Reward")) return;
        // The listener has to remove itself, but its id is known only after AddListener returns.
        // Both sides therefore share a holder that starts at 0 and is filled in right after.
        auto id = std::make_shared<::ui::Event<fw::BaseCanvasController&>::ListenerId>(0);
        *id = mainScreen_.OnDidAppear.AddListener([this, chests, chestLevel, id](fw::BaseCanvasController&) {
            // Without the removal, each later appearance of the main screen would mark the chest
            // again.
            mainScreen_.OnDidAppear.RemoveListener(*id);
            if (chests != nullptr) chests->MarkLevelChestOpened(chestLevel);
            engine::Log::Info("Village: the level chest of level " + std::to_string(chestLevel) + " is opened");
        });
    });
    seq::IChapterProgressView& chapterBar = MakeChapterBar();

    // The builder of this return.
    const bool wonMainLevel = progress.LevelResultsSignal().has_value() && selection.ProgressProvider() == &progress;
    std::unique_ptr<seq::VillageSequenceBuilderBase> builder;
    // The win builder needs both a stored level result and the main progress as the selected
    // provider. A visit with no result, or one after a level of another progression, takes the
    // lose builder.
    if (wonMainLevel) {
        builder = std::make_unique<seq::VillageWinStateSequenceBuilder>(*services_, sequence_.Input());
    } else {
        builder = std::make_unique<seq::VillageLoseStateSequenceBuilder>(*services_, sequence_.Input());
    }
    builder->Setup(seq::VillageViews{screen_, playButton, overlay_, chapterBar, *this, chest, stars});
    engine::Log::Info(std::string("Village: return sequence by the ") + (wonMainLevel ? "win" : "lose") + " builder");
    // If the build fails there is no machine to listen to or to modify, so the rest is skipped.
    if (!sequence_.Build(std::move(builder), &panel_)) return;
    // The exit state can only become current through a transition, so checking after each one is
    // enough to catch the end.
    StateMachine()->Transitioned().Add([this](const lib::fsm::Transition&) { LogInputAtExit(); });
    // The tutorial changes a finished machine, so it has to come after Build. Where none is bound,
    // the machine runs unchanged.
    if (auto* tutorial = container.TryResolve<FTUEManagerVillageCanvasFSM>()) {
        tutorial->ApplyModules(*StateMachine(), container, panel_);
    }
}

VillageReturnSequence::~VillageReturnSequence() { End(); }

// Called on every transition, but writes a single line: the first time the exit state is current.
// The two counts show whether requests to disable input are still held at that point.
void VillageReturnSequence::LogInputAtExit() {
    auto* machine = StateMachine();
    if (machine == nullptr || input_ == nullptr) return;
    if (exitLogged_ || machine->GetCurrentState<seq::ReturnSequenceExitState>() == nullptr) return;
    exitLogged_ = true;
    engine::Log::Info("Return sequence: finished; input locks ui " + std::to_string(input_->UiDisableRequests()) +
                      ", gestures " + std::to_string(input_->GesturesDisableRequests()));
}

// Both anchors sit at the parent's centre, so the offsets are corners measured from there. For
// "Stars", (-300, 40) to (300, 140) gives a box 600 wide and 100 high whose middle is 90 above the
// centre.
ui::Label& VillageReturnSequence::MakeLabel(const char* name, engine::Vector2 offsetMin, engine::Vector2 offsetMax,
                                            float fontSize) {
    engine::GameObject& object = panel_.GetGameObject().Manager().CreateObject(name, panel_.GetTransform());
    auto& rect = object.AddComponent<ui::RectTransform>();
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetOffsetMin(offsetMin);
    rect.SetOffsetMax(offsetMax);
    auto& label = object.AddComponent<ui::Label>();
    label.fontSize = fontSize;
    label.SetColor({1.0f, 0.95f, 0.6f, 1.0f});
    return label;
}

void VillageReturnSequence::AddStorage(engine::GameObject& object) {
    object.AddComponent<::qb::ui::doobering::GameObjectDataStorage>().Construct(container_.Bus());
}

seq::IChapterProgressView& VillageReturnSequence::MakeChapterBar() {
    // The chapter character's bar above the panel's title, its data kept across scene loads; a panel
    // whose bar template cannot be made shows none.
    auto* assets = container_.TryResolve<lib::assetbundles::AssetFactory>();
    engine::GameObject* bar = assets != nullptr ? assets->Instantiate(kChapterBarTemplate, &panel_.GetTransform()) : nullptr;
    auto* view = bar != nullptr ? bar->GetComponent<metagame::ChapterProgressView>() : nullptr;
    // A missing asset factory, a template that fails to instantiate and a bar without the view
    // component all end here. The empty bar lets the caller have a valid reference in each case.
    if (view == nullptr) {
        engine::Log::Warning(std::string("Village: the chapter bar \"") + kChapterBarTemplate + "\" could not be made");
        chapterBar_ = std::make_unique<NoChapterBar>();
        return *chapterBar_;
    }
    bar->SetName(kChapterBarName);
    if (auto* rect = bar->GetComponent<ui::RectTransform>()) {
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        // This places a 520 by 200 box from 440 to 640 above the panel's centre.
        rect->SetOffsetMin({-260.0f, 440.0f});
        rect->SetOffsetMax({260.0f, 640.0f});
    }
    // The bar keeps its data across scene loads only while the player's chapter names a character:
    // without one nothing was ever shown, and the empty data restored would read as a completed
    // chapter.
    const auto& progress = services_->playerProgress;
    // Normally the chapter of the upcoming level counts: at current level 20, level 21 is looked
    // up. Once the funnel's end is reached, level 20 itself is used.
    const int level = progress.HasReachedFunnelEnd() ? progress.CurrentLevel() : progress.CurrentLevel() + 1;
    const auto* chapter = services_->chaptersService.GetChapterProgressionConfiguration(level);
    if (chapter != nullptr && chapter->Grulk != qb::bubbleshooter::GrulkCharacter::None) AddStorage(*bar);
    // The member owns only this adapter, while the view it wraps belongs to the bar object. The
    // returned reference holds until the member is replaced or destroyed.
    chapterBar_ = std::make_unique<seq::ChapterProgressViewAccess>(*view);
    return *chapterBar_;
}

void VillageReturnSequence::HideUI(bool instantly) { mainScreen_.HideUI(instantly); }

void VillageReturnSequence::ShowUI() { mainScreen_.ShowUI(); }

// The callback is never called, and false tells the sequence that no overview was opened.
bool VillageReturnSequence::OpenChaptersOverview(std::function<void(seq::IChapterOverview&)>) {
    engine::Log::Info("Village: the chapters overview is not built yet");
    return false;
}

// Returns null if there is no asset factory, the template cannot be made or the object has no
// renderer component, so callers must check. The local transform is reset, which overrides any
// placement stored in the template.
seq::IGrulk3DRenderer* VillageReturnSequence::InstantiateRenderer(const std::string& templateName) {
    auto* assets = container_.TryResolve<lib::assetbundles::AssetFactory>();
    engine::GameObject* made = assets != nullptr ? assets->Instantiate(templateName, &panel_.GetTransform()) : nullptr;
    if (made == nullptr) return nullptr;
    engine::Transform& transform = made->GetTransform();
    transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
    transform.SetLocalRotation(engine::Quaternion::Identity());
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    return made->GetComponent<seq::IGrulk3DRenderer>();
}

}  // namespace kq::standins
