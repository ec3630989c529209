/*
 * Provides the surroundings in which return sequence tests run: the fakes answer with plain fields
 * a case can set, and they write the calls of interest as text lines into one shared Journal.
 * SequenceFixture wires them to a real signal bus, input manager, coroutine service and frame
 * loop, and loads the two shipped sequence configurations. A case adjusts the fakes or calls
 * Configure, then Run lets a builder turn services and views into a chain of states and starts it
 * in a CanvasStateMachine. From there the case advances time with RunSeconds, fires held
 * callbacks, and compares Current() and the journal with what it expects.
 */
#pragma once
// A metagame scene in small for the return sequences: a real input manager whose counters every
// case checks at its end, the fly-to service, the configurations, and recording fixtures of the
// services, screens and views the states drive.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "backend/protocol/BackendConfigurations.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/backend/InventoryUpdatedSignal.hpp"
#include "foundation/backend/RewardsReceivedSignal.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/coroutines/CoroutineService.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "foundation/fsm/ClassName.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "level/grulk/GrulkPresentedOnscreenSignal.hpp"
#include "level/input/InputManager.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/tween/TweenManager.hpp"
#include "ui/framework/signals/NoGameObjectDataFoundSignal.hpp"
#include "ui/framework/signals/RewardsFailedSignal.hpp"
#include "ui/framework/signals/StarsCollectedSignal.hpp"
#include "ui/metagame/CanvasStateMachine.hpp"
#include "ui/sequences/ReturnSequenceBuilders.hpp"

namespace seqtest {

using namespace qb::ui::sequences;
namespace meta = qb::ui::metagame;
using kq::qb::bubbleshooter::GrulkCharacter;

// Dereferencing inside typeid yields the dynamic class of the state, not IState. A null state
// gives "none", so Current() can be compared as text even before a machine exists.
inline std::string Short(const kq::lib::fsm::IState* state) {
    return state == nullptr ? "none" : kq::lib::fsm::ShortClassName(kq::lib::fsm::QualifiedClassName(typeid(*state)));
}
// Keeps one name per entry in chain order; a null entry shows up as "none" and does not shift the
// others.
inline std::vector<std::string> Names(const StateList& states) {
    std::vector<std::string> names;
    for (const auto& s : states) names.push_back(Short(s.get()));
    return names;
}
// The path is built from QB_SOURCE_DIR, so it does not depend on the working directory. A file
// that cannot be opened yields an empty string and no error; callers that care must test for it.
inline std::string ReadContent(const std::string& relative) {
    std::ifstream in(std::string(QB_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fakes hold it by reference and append in call order, so positions in lines show which of two
// calls came first, even across different fakes. Has compares whole lines: "chest" does not find
// "chest shown".
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

// Offers no level model and no modifiers; only the level number and the funnel flag can be varied
// by a case.
struct FakeProgress final : kq::qb::level::IFunnelProgressProvider {
    int CurrentLevel() const override { return level; }
    std::shared_ptr<const kq::qb::level::LevelModel> CurrentLevelModel() const override { return nullptr; }
    bool HasReachedFunnelEnd() const override { return funnelEnd; }
    Modifiers GetLevelModifiers(const Modifiers&) const override { return {}; }
    // Starts at 4 because the fixture sets up chapters for 3, 4 and 5, so the levels just before
    // and just after also have a chapter.
    int level = 4;
    bool funnelEnd = false;
};

struct FakeChests final : meta::IRewardChestService {
    bool HasReward() const override { return false; }
    std::optional<int> GetLevelRewardNextLevel(int) const override { return nextChest; }
    meta::RewardChestType LastOpenChestType() const override { return lastOpen; }
    // Left empty it means that there is no next chest level. The level passed to
    // GetLevelRewardNextLevel is ignored, so a case sets the answer directly.
    std::optional<int> nextChest;
    meta::RewardChestType lastOpen = meta::RewardChestType::None;
};

struct FakeChapters final : meta::IChaptersService {
    // Uses find and not operator[], so asking for an unknown level returns null and adds no entry.
    // The pointer refers into the map: it stays valid when other levels are added, but not after
    // its own entry is erased.
    const meta::ChapterProgressionConfiguration* GetChapterProgressionConfiguration(int level) const override {
        const auto it = chapters.find(level);
        return it == chapters.end() ? nullptr : &it->second;
    }
    bool WasChapterJustUnlocked() const override { return unlocked; }
    std::map<int, meta::ChapterProgressionConfiguration> chapters;
    bool unlocked = false;
};

struct FakeCollection final : meta::IGrulksCollectionService {
    // Follows the same rule as the chapters: null for a character without an entry, otherwise a
    // pointer into the map that the fake keeps owning.
    const meta::Grulk* GetGrulk(GrulkCharacter character) const override {
        const auto it = grulks.find(character);
        return it == grulks.end() ? nullptr : &it->second;
    }
    std::map<GrulkCharacter, meta::Grulk> grulks;
};

struct FakeBonus final : meta::IDailyBonusService {
    bool HasDailyBonus() const override { return ready; }
    bool ready = false;
};

// Holds a single balance and ignores the currency argument, so setting one currency changes what
// is read for each other one.
struct FakeCurrency final : kq::lib::backend::ICurrencyInventory {
    int GetCurrencyBalance(kq::lib::backend::Currency) const override { return stars; }
    void SetCurrencyBalance(kq::lib::backend::Currency, int balance) override { stars = balance; }
    int stars = 0;
};

struct FakeAssets final : kq::lib::configuration::IAssetSource {
    // An unlisted name gives null. The caller shares ownership of the result, so replacing the map
    // entry later leaves an already fetched configuration alive and unchanged.
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string& name) override {
        const auto it = assets.find(name);
        return it == assets.end() ? nullptr : it->second;
    }
    std::map<std::string, std::shared_ptr<kq::lib::configuration::IConfiguration>> assets;
};

// The main screen and the reward screen (both real screens, so their events are real).
class FakeScreen final : public qb::ui::framework::BaseCanvasController {};

class FakeMain final : public IMetagameScreen {
public:
    explicit FakeMain(Journal& journal) : journal_(journal) {}
    void SetHUDInteractable(bool on) override { journal_.Add(std::string("hud ") + (on ? "on" : "off")); }
    void HideUI(bool instantly) override { journal_.Add(std::string("main hide") + (instantly ? " instantly" : "")); }
    void HideTopUI(bool instantly) override { journal_.Add(std::string("main hide top") + (instantly ? " instantly" : "")); }
    void ShowUI() override { journal_.Add("main show"); }
    // Dereferences screen, which is null until the fixture's constructor has created the scene
    // objects.
    qb::ui::framework::BaseCanvasController& Canvas() override { return *screen; }
    // Compares addresses, so only the one object stored in reward counts as the reward screen;
    // while reward is null, no destination matches.
    bool IsRewardScreen(const storyboard::CanvasController& destination) const override { return &destination == reward; }
    // Stores the callback without calling it, so the daily bonus stays open until the case calls
    // bonusFinish() itself.
    void OpenDailyBonus(std::function<void()> onFinish) override {
        journal_.Add("daily bonus opened");
        bonusFinish = std::move(onFinish);
    }
    // Both pointers are borrowed: the components are created through the scene manager and are not
    // deleted here.
    FakeScreen* screen = nullptr;
    FakeScreen* reward = nullptr;
    std::function<void()> bonusFinish;

private:
    Journal& journal_;
};

class FakeOverview final : public IChapterOverview {
public:
    explicit FakeOverview(Journal& journal) : journal_(journal) {}
    void ChapterJustGotUnlocked() override { journal_.Add("overview unlock"); }
    qb::ui::framework::BaseCanvasController& Canvas() override { return *screen; }
    FakeScreen* screen = nullptr;

private:
    Journal& journal_;
};

// Writes characters and animation parameters as their enum numbers, so character 5 with parameter
// 2 gives "spawn 5 2". Reordering either enum changes the expected lines.
class FakeRenderer final : public IGrulk3DRenderer {
public:
    explicit FakeRenderer(Journal& journal) : journal_(journal) {}
    void Spawn(GrulkCharacter character, kq::qb::bubbleshooter::GrulkAnimationParameters trigger) override {
        journal_.Add("spawn " + std::to_string(static_cast<int>(character)) + " " + std::to_string(static_cast<int>(trigger)));
    }
    engine::Transform& RendererTransform() override { return *transform; }
    void SetAnimationTrigger(kq::qb::bubbleshooter::GrulkAnimationParameters parameter) override {
        journal_.Add("trigger " + std::to_string(static_cast<int>(parameter)));
    }
    engine::Transform* transform = nullptr;

private:
    Journal& journal_;
};

class FakeVillage final : public IVillageCanvas {
public:
    FakeVillage(Journal& journal, FakeOverview& overview, FakeRenderer& renderer)
        : journal_(journal), overview_(overview), renderer_(renderer) {}
    void HideUI(bool instantly) override { journal_.Add(std::string("village hide") + (instantly ? " instantly" : "")); }
    void ShowUI() override { journal_.Add("village show"); }
    // When overviewOpens is false it returns before the journal line and the callback, so the
    // caller sees a refusal with no trace. Otherwise onConfigure runs inside the call, and
    // whatever it journals comes after "overview opened".
    bool OpenChaptersOverview(std::function<void(IChapterOverview&)> onConfigure) override {
        if (!overviewOpens) return false;
        journal_.Add("overview opened");
        onConfigure(overview_);
        return true;
    }
    bool overviewOpens = true;
    // Hands out the same renderer whatever the name, so the requested name can be checked only
    // through the journal. The caller gets a borrowed pointer.
    IGrulk3DRenderer* InstantiateRenderer(const std::string& name) override {
        journal_.Add("instantiate " + name);
        return &renderer_;
    }

private:
    Journal& journal_;
    FakeOverview& overview_;
    FakeRenderer& renderer_;
};

// Plays both the platform and its grulk container: GrulkViewContainer returns this object, so
// lines from both roles carry the same prefix. The fixture makes two, "old" and "new", and the
// prefix tells which one was driven, as in "new grulk intro".
class FakePlatform final : public meta::IChapterPlatformView, public meta::IChapterPlatformGrulkViewContainer {
public:
    FakePlatform(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    engine::Transform* CameraPosition() override { return nullptr; }
    void Initialize(const meta::ChapterProgressionConfiguration&, GrulkCharacter) override {}
    // Neither writes a line nor calls the callback it is given, so a caller that waits for it gets
    // no answer from this fake.
    void PlayChapterUnlockIntroAnimation(std::function<void()>) override {}
    void PlayChapterUnlockOutroAnimation() override {}
    void PrepareForChapterUnlockTransition() override { journal_.Add(name_ + " prepared"); }
    IChapterPlatformGrulkViewContainer* GrulkViewContainer() override { return this; }
    engine::Transform& PlatformTransform() override { return *transform; }
    void PlayGrulkIntroAnimation() override { journal_.Add(name_ + " grulk intro"); }
    void HideGrulk() override { journal_.Add(name_ + " grulk hidden"); }
    engine::Transform* transform = nullptr;

private:
    Journal& journal_;
    std::string name_;
};

// Swaps platforms synchronously: ChapterPlatformView returns the old one until
// TriggerChapterUnlockTransition has been called and the new one from then on. A pointer fetched
// before the transition still refers to the old platform. Further transitions only add journal
// lines.
class FakeEnvironment final : public IChapterEnvironment {
public:
    FakeEnvironment(Journal& journal, FakePlatform& oldPlatform, FakePlatform& newPlatform)
        : journal_(journal), current_(&oldPlatform), next_(&newPlatform) {}
    meta::IChapterPlatformView* ChapterPlatformView() override { return current_; }
    void TriggerChapterUnlockTransition(int level) override {
        journal_.Add("transition to " + std::to_string(level));
        current_ = next_;
    }

private:
    Journal& journal_;
    FakePlatform* current_;
    FakePlatform* next_;
};

// Both setters store the level, so LevelNumber alone cannot tell them apart; the journal can, with
// "button set 5" for a plain change and "button bump 5" for the animated one.
struct FakePlayButton final : IPlayButtonView {
    explicit FakePlayButton(Journal& j) : journal(j) {}
    int LevelNumber() const override { return number; }
    void SetLevelNumber(int level) override {
        number = level;
        journal.Add("button set " + std::to_string(level));
    }
    void PlayLevelUpdateAnimation(int level) override {
        number = level;
        journal.Add("button bump " + std::to_string(level));
    }
    Journal& journal;
    int number = 0;
};

// Only the chest level is remembered. Whether the chest is shown or unlocked exists solely as
// journal lines, so a case checks those by text.
struct FakeLevelReward final : ILevelRewardView {
    explicit FakeLevelReward(Journal& j) : journal(j) {}
    int ChestLevel() const override { return level; }
    void SetChestLevel(int l) override {
        level = l;
        journal.Add("chest level " + std::to_string(l));
    }
    void SetLevelChestActive(bool active) override { journal.Add(std::string("chest ") + (active ? "shown" : "hidden")); }
    void UnlockChest(bool unlock) override { journal.Add(std::string("chest ") + (unlock ? "unlocked" : "locked")); }
    Journal& journal;
    int level = 0;
};

struct FakeStarReward final : IStarRewardView {
    explicit FakeStarReward(Journal& j) : journal(j) {}
    // Records the numbers as balance/needed: 12 of 30 gives "stars 12/30", with " at once" added
    // when the update is immediate.
    void UpdateView(int balance, int needed, bool immediate) override {
        data = {balance, needed};
        journal.Add("stars " + std::to_string(balance) + "/" + std::to_string(needed) + (immediate ? " at once" : ""));
    }
    // The view data takes the final numbers before any callback runs, so onFinished already reads
    // them. The first callback is ignored. With finishAtOnce set, onFinished runs inside this
    // call; otherwise it waits in finish for the case to call. Unlike Animated, finish is not
    // cleared after use, so calling it again repeats the callback.
    void AnimateStars(int balance, int needed, std::function<void()>, std::function<void()> onFinished) override {
        data = {balance, needed};
        journal.Add("stars animate " + std::to_string(balance) + "/" + std::to_string(needed));
        finish = std::move(onFinished);
        if (finishAtOnce && finish) finish();
    }
    const StarRewardViewData& ViewData() const override { return data; }
    Journal& journal;
    StarRewardViewData data;
    std::function<void()> finish;
    bool finishAtOnce = true;
};

// Stateless; a call such as character 5 with 0 collected of 6 is visible only as "bar 5 0/6".
struct FakeChapterBar final : IChapterProgressView {
    explicit FakeChapterBar(Journal& j) : journal(j) {}
    void UpdateView(GrulkCharacter c, int collected, int toOpen) override {
        journal.Add("bar " + std::to_string(static_cast<int>(c)) + " " + std::to_string(collected) + "/" + std::to_string(toOpen));
    }
    void TriggerChapterUnlockedAnimation() override { journal.Add("bar unlock animation"); }
    Journal& journal;
};

// A view that calls back when told to (or at once).
struct Animated {
    Animated(Journal& j, std::string n) : journal(j), name(std::move(n)) {}
    // Journals the name first, so anything the callback writes comes after it. With atOnce set,
    // the callback runs before Run returns; otherwise it is held until Finish. A second Run before
    // that replaces the held callback.
    void Run(std::function<void()> done) {
        journal.Add(name);
        pending = std::move(done);
        if (atOnce && pending) {
            // The callback is copied out and pending cleared before the call, so a callback that
            // starts the same view again can store a new pending without having it wiped
            // afterwards.
            auto call = pending;
            pending = nullptr;
            call();
        }
    }
    // Safe to call with nothing pending, and a second call does nothing. The explicit null is
    // needed because a moved-from std::function is left in an unspecified state.
    void Finish() {
        auto call = std::move(pending);
        pending = nullptr;
        if (call) call();
    }
    Journal& journal;
    std::string name;
    bool atOnce = true;
    std::function<void()> pending;
};

// The interface supplies the type the states see and Animated supplies the behaviour; the
// inherited constructor takes the journal and the line to write. Initialize leaves no line, so
// only Animate shows up.
struct FakeOverlay final : meta::IGlitterFeverOverlay, Animated {
    using Animated::Animated;
    void Initialize(bool) override {}
    void Animate(std::function<void()> done) override { Run(std::move(done)); }
};
struct FakeEventButton final : IEventPlayButton, Animated {
    using Animated::Animated;
    void Animate(std::function<void()> done) override { Run(std::move(done)); }
};
struct FakeEventStars final : IEventStarReward, Animated {
    using Animated::Animated;
    void Animate(std::function<void()> done) override { Run(std::move(done)); }
};
// Like the other animated views, it forwards its callback to Run, so setting atOnce to false
// before the sequence reaches it holds the sequence at that point until Finish().
struct FakeCollectButton final : IEventCollectButton, Animated {
    using Animated::Animated;
    void Animate(std::function<void()> done) override { Run(std::move(done)); }
};
struct FakeRewardProgress final : IEventRewardProgress {
    explicit FakeRewardProgress(Journal& j) : journal(j) {}
    void Hide() override { journal.Add("progress hidden"); }
    Journal& journal;
};
// Answers from plain fields. RewardPrices returns a copy, so a list already fetched does not
// follow a later change to prices.
struct FakeEvent final : ISequenceCollectionEvent {
    int CurrentRewardIndex() const override { return rewardIndex; }
    int CollectiblesCount() const override { return collectibles; }
    std::vector<int> RewardPrices() const override { return prices; }
    bool HasReachedFunnelEnd() const override { return funnelEnd; }
    int rewardIndex = 0;
    int collectibles = 0;
    std::vector<int> prices{10, 20};
    bool funnelEnd = false;
};

// Members are built in declaration order and many initialisers bind references to earlier ones:
// the loop precedes the tweens and coroutines, the bus precedes the input manager and ledger, and
// the journal precedes the fakes. Keep that order when adding members.
class SequenceFixture : public ::testing::Test {
protected:
    SequenceFixture() {
        // All declarations come before the first Subscribe and the first Fire in this constructor;
        // a new signal that a state uses belongs in this block.
        bus.DeclareSignal<kq::lib::signals::ChangeInputStateSignal>();
        bus.DeclareSignal<qb::ui::framework::NoGameObjectDataFoundSignal>();
        bus.DeclareSignal<kq::lib::backend::InventoryUpdatedSignal>();
        bus.DeclareSignal<qb::ui::framework::StarsCollectedSignal>();
        bus.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
        bus.DeclareSignal<kq::qb::bubbleshooter::GrulkPresentedOnscreenSignal>();
        bus.DeclareSignal<kq::lib::backend::RewardsReceivedSignal>();
        bus.DeclareSignal<qb::ui::framework::RewardsFailedSignal>();
        bus.DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
        bus.DeclareSignal<kq::lib::AppWentToBackgroundSignal>();
        // Sounds go into the same journal as the view calls, so a case can check that a sound came
        // before or after a visible change.
        bus.Subscribe<kq::lib::audio::PlayAudioEventSignal>(this, [this](const kq::lib::audio::PlayAudioEventSignal& s) {
            journal.Add("sound " + s.AudioEventId());
        });
        bus.Subscribe<kq::qb::bubbleshooter::GrulkPresentedOnscreenSignal>(
            this, [this](const kq::qb::bubbleshooter::GrulkPresentedOnscreenSignal& s) {
                journal.Add("presented " + std::to_string(static_cast<int>(s.GrulkCharacter)) + " variation " +
                            std::to_string(s.GrulkAnimationVariationIndex));
            });
        input.Initialize();
        // Both registrations must precede FeedTitleData, which looks up the registered name of
        // RewardChestsConfiguration and dereferences the result, and LoadContentConfiguration,
        // which reads elements with this registry.
        RegisterSequenceClasses(classes);
        kq::qb::playfab::RegisterBackendConfigurations(classes);
        configs = std::make_unique<kq::lib::configuration::ConfigsProvider>(assets, bus, classes);
        FeedTitleData();
        LoadContentConfiguration<VillageFSMSequenceConfiguration>("VillageFSMSequenceConfiguration");
        LoadContentConfiguration<ChallengeFSMSequenceConfiguration>("ChallengeFSMSequenceConfiguration");
        scenes.RegisterScene("meta", 0, {});
        scenes.LoadScene("meta", engine::LoadSceneMode::Additive);
        // Runs one frame between loading the scene and creating the first objects in it.
        loop.RunFrame();
        coroutines.Initialize();
        // Fills in the borrowed pointers that the fakes dereference; until this block is done,
        // Canvas(), RendererTransform() and PlatformTransform() must not be called.
        mainScreen.screen = &scenes.CreateObject("Main").AddComponent<FakeScreen>();
        mainScreen.reward = &scenes.CreateObject("Reward").AddComponent<FakeScreen>();
        overview.screen = &scenes.CreateObject("Overview").AddComponent<FakeScreen>();
        renderer.transform = &scenes.CreateObject("Renderer").GetTransform();
        oldPlatform.transform = &scenes.CreateObject("OldPlatform").GetTransform();
        newPlatform.transform = &scenes.CreateObject("NewPlatform").GetTransform();
        // Gives each chapter the character with the same number as its level, so a 5 in a journal
        // line fits level 5. Levels outside 3 to 5 have no chapter and give null.
        for (int level : {3, 4, 5}) chapters.chapters[level].Grulk = static_cast<GrulkCharacter>(level);
        // Only characters 4 and 5 get a collection entry. Character 3 has a chapter but none here,
        // so GetGrulk returns null for it unless a case adds one.
        collection.grulks[static_cast<GrulkCharacter>(4)] = {static_cast<GrulkCharacter>(4), 5, 5};
        collection.grulks[static_cast<GrulkCharacter>(5)] = {static_cast<GrulkCharacter>(5), 0, 6};
    }
    // The body runs before any member is destroyed, so the machine, chain and ledger still exist:
    // a lock that only their destruction would release counts as left over. EXPECT is used because
    // googletest does not allow fatal assertions in a destructor.
    ~SequenceFixture() override {
        // Every case ends with no input lock left over.
        EXPECT_EQ(input.UiDisableRequests(), 0) << "UI input left locked";
        EXPECT_EQ(input.GesturesDisableRequests(), 0) << "gestures left locked";
        // Pairs with Initialize in the constructor and comes after the checks, so they read the
        // counters as the case left them.
        input.Dispose();
    }

    // The name serves twice, as the file name in commons_config and as the key under which
    // FakeAssets hands the configuration out.
    template <class Config>
    void LoadContentConfiguration(const std::string& name) {
        const std::string text = ReadContent("content/commons_config/" + name + ".json");
        auto config = std::make_shared<Config>();
        ReadSequenceElements(kq::lib::serialization::Json::parse(text), config->sequenceElements, classes);
        assets.assets[name] = config;
    }
    // Replaces a panel configuration by one listing these classes with these delays.
    template <class Config>
    void Configure(const std::vector<std::tuple<TypeId, float, float>>& elements) {
        // Builds a new object and leaves the old one untouched, because others may still share it.
        // The elements keep the order of the argument, which is the order of the sequence.
        auto config = std::make_shared<Config>();
        for (const auto& [type, pre, post] : elements) {
            typename Config::ElementType element;
            element.stateType = type;
            element.preDelay = pre;
            element.postDelay = post;
            config->sequenceElements.push_back(element);
        }
        // Takes the key from the provider itself, so the entry is stored under the provider's own
        // short name for the class.
        assets.assets[configs->ShortNameOf(kq::lib::registry::TypeIdOf<Config>())] = config;
        // The reset follows the swap of the asset, and the title data is fired again after the
        // reset because the chest settings come through that signal and not from assets.
        configs->Reset();
        FeedTitleData();
    }
    // The chests' settings arrive as title data, as after a login.
    void FeedTitleData() {
        // The key is the registered class name and the value is JSON text, here setting 30 stars
        // to open the star chest. NameOf is dereferenced unchecked, so the class has to be
        // registered first.
        kq::lib::OrderedMap<std::string, std::string> data;
        data.Set(*classes.NameOf(kq::lib::registry::TypeIdOf<kq::qb::playfab::RewardChestsConfiguration>()),
                 R"({"starsToOpenStarChest": 30})");
        bus.Fire(kq::lib::backend::TitleDataReceivedSignal(std::move(data)));
    }

    // The lambdas capture the fixture, so changing mainFunnel or glitterFever after Run still
    // takes effect at the next call. Resetting the result only adds the line "result reset".
    ReturnSequenceServices Services() {
        return ReturnSequenceServices{bus,         *configs,      progress,    [this] { journal.Add("result reset"); },
                                      [this] { return mainFunnel; }, chests, chapters, collection,
                                      bonus,       currency,      dooberingService, environment,
                                      [this] { return glitterFever; }, {}};
    }
    // Shares mainScreen and overlay with Challenge(), so the lines "main hide" and "crown" look
    // the same for both panels.
    VillageViews Village() {
        return VillageViews{mainScreen, playButton, overlay, chapterBar, village, levelReward, starReward};
    }
    ChallengeViews Challenge() {
        return ChallengeViews{mainScreen, event, eventButton, rewardProgress, overlay, eventStars, collectButton};
    }
    // Builds with the builder, injects the chain into a panel machine and starts it.
    template <class Builder, class Views>
    void Run(const Views& views) {
        // The services live in a member and not in a local, because the builder receives *services
        // and is kept after this function returns.
        services.emplace(Services());
        auto built = std::make_unique<Builder>(*services, ledger);
        // The views go in before BuildSequence, which takes no arguments and so has only the
        // builder's own state to work from.
        built->Setup(views);
        // Kept as a member so that a case can compare Names(chain) with the expected list, apart
        // from what the machine is currently running.
        chain = built->BuildSequence();
        builder = std::move(built);
        machine = std::make_unique<qb::ui::metagame::CanvasStateMachine>(nullptr);
        // The chain is injected before Start, so the machine already has its sequence when it
        // begins.
        machine->InjectSequence(kq::lib::fsm::Transition(), chain, kq::lib::fsm::Mode::PushPop);
        machine->Start();
    }
    std::string Current() const { return Short(machine ? machine->CurrentState() : nullptr); }
    // Counts 60 frames per second and rounds to the nearest: 0.25 gives 15 frames, 0.01 gives 0.6
    // and so 1 frame, 0.005 gives 0.3 and so none. Use at least one frame's length when something
    // has to advance.
    void RunSeconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    // Declared first, so it exists before the other members are built and until they are all
    // destroyed.
    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    di::SignalBus bus;
    input::TouchInput touch;
    kq::lib::input::InputManager input{bus, touch};
    kq::lib::coroutines::CoroutineService coroutines{loop.Routines()};
    qb::ui::doobering::DooberingService dooberingService{bus, coroutines};
    kq::lib::registry::ClassRegistry classes;
    FakeAssets assets;
    std::unique_ptr<kq::lib::configuration::ConfigsProvider> configs;
    Journal journal;
    FakeProgress progress;
    FakeChests chests;
    FakeChapters chapters;
    FakeCollection collection;
    FakeBonus bonus;
    FakeCurrency currency;
    bool mainFunnel = true;
    bool glitterFever = false;
    FakeMain mainScreen{journal};
    FakeOverview overview{journal};
    FakeRenderer renderer{journal};
    FakeVillage village{journal, overview, renderer};
    FakePlatform oldPlatform{journal, "old"};
    FakePlatform newPlatform{journal, "new"};
    FakeEnvironment environment{journal, oldPlatform, newPlatform};
    FakePlayButton playButton{journal};
    FakeLevelReward levelReward{journal};
    FakeStarReward starReward{journal};
    FakeChapterBar chapterBar{journal};
    FakeOverlay overlay{journal, "crown"};
    FakeEventButton eventButton{journal, "event button"};
    FakeEventStars eventStars{journal, "event stars"};
    FakeCollectButton collectButton{journal, "collect button"};
    FakeRewardProgress rewardProgress{journal};
    FakeEvent event;
    // One ledger on the same bus as the input manager, passed to the builder in Run; the
    // destructor's checks read the manager's counters, not this object.
    SequenceInputLedger ledger{bus};
    std::optional<ReturnSequenceServices> services;
    // Declared before chain and machine, so on teardown the machine goes first, then the chain,
    // then the builder, and only afterwards the services it was given.
    std::unique_ptr<BaseStateSequenceBuilder> builder;
    StateList chain;
    std::unique_ptr<qb::ui::metagame::CanvasStateMachine> machine;
    // Declared last, so it is the first member destroyed; destructors of states and builders run
    // after it and must not rely on scene objects.
    engine::SceneManager scenes{loop};
};

}  // namespace seqtest
