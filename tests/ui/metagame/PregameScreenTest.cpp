// The pregame screen: what it shows of the level, the character choice that gates its play button,
// and Play spending one life on the backend under the spinner with all input off, retrying on the
// game clock with growing pauses, before the level scene loads; the back and close paths in and
// out of retry mode; no lives in either scene.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/signals/LevelCompleteSignal.hpp"
#include "foundation/backend/UpdatedLivesStateSignal.hpp"
#include "foundation/scenes/SceneLoadedSignal.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "foundation/scenes/UnloadSceneStartSignal.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Label.hpp"
#include "tests/board/LevelBoardFixture.hpp"
#include "tests/level/LevelSelectionFixture.hpp"
#include "tests/platform/storyboard/NavigationFixture.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/ScreenClassFields.hpp"
#include "ui/metagame/IGrulkPowerInfoPopup.hpp"
#include "ui/metagame/PregameCanvasController.hpp"
#include "ui/popups/OutOfLivesCanvasController.hpp"

namespace {

using namespace qb::ui::metagame;
namespace level = kq::qb::level;
namespace lb = kq::lib::backend;
using kq::qb::bubbleshooter::GrulkCharacter;

// A backend's lives as the pregame reaches them: each ConsumeLives is answered at once from a
// script (true: spent, false: refused); an unscripted call is refused. It keeps the operation ids
// as the backend does: a repeated id gets its first stored answer back and spends nothing more,
// and a refusal is not stored. `garbleFirst` drops the first answer on its way to the client (the
// life is spent, the client reads a failure).
class Lives final : public lb::ILivesService {
public:
    const lb::GetLivesDataResult& LivesData() const override { return record; }
    void UpdateLivesData(const lb::GetLivesDataResult& data) override { record = data; }
    // The call is logged before anything is decided, so refused attempts and repeats count in
    // `calls` too. The stored answers are looked up before the script: a repeated id uses up no
    // script entry, and the next entry stays for the next new id.
    void ConsumeLives(int amount, const std::string& operationUid, ConsumeCallback onComplete) override {
        calls.push_back({engine::Time::GameTime(), operationUid});
        if (const auto it = stored.find(operationUid); it != stored.end()) {
            onComplete(it->second);
            return;
        }
        // An empty script yields false, so a test that gives no answers sees refusals, not spent
        // lives. With {false, true} the first new id is refused, and the same id sent again takes
        // the true, because a refusal left nothing in `stored`.
        const bool spent = !script.empty() && script.front();
        if (!script.empty()) script.erase(script.begin());
        if (spent) {
            record.amount -= amount;
            ++livesSpent;
            stored[operationUid] = true;
        }
        // The entry above has already put this attempt in `calls`, so size 1 means the first one.
        // By now the life is taken and the true answer stored, which is what lets a retry under
        // the same id succeed.
        if (spent && garbleFirst && calls.size() == 1) {
            onComplete(false);
            return;
        }
        onComplete(spent);
    }
    struct Call {
        double time;
        std::string operationUid;
    };
    // The first value is `amount`, the one ConsumeLives reduces. The tests with no life left put 0
    // there, and the one about unlimited lives differs from them in the fourth value alone: 3600
    // in place of 0.
    lb::GetLivesDataResult record{5, 5, 0, 0, 0};
    std::vector<bool> script;
    bool garbleFirst = false;
    std::vector<Call> calls;
    // Nothing clears this between presses, so a press that reused the id of an earlier successful
    // one would be granted at once from here, whatever the script says.
    std::map<std::string, bool> stored;
    int livesSpent = 0;
};

class Spinner final : public kq::lib::spinner::ISpinner {
public:
    void ShowSpinner() override { shown = true; }
    void HideSpinner() override { shown = false; }
    bool shown = false;
};

class RestartPopup final : public kq::qb::bubbleshooter::IRestartPopup {
public:
    // The popup is reduced to the game time of each request, which lets a test check both how
    // often it was asked for and that it came in the same frame as the last failed attempt.
    void ShowRestartPopup() override { times.push_back(engine::Time::GameTime()); }
    std::vector<double> times;
};

// A scene switch asked for is held until the test lets the loading screen appear.
class HeldLoadingScreen final : public kq::lib::scenes::ILoadingScreen {
public:
    // Holding the callback freezes the switch at its start, so a test can count the requests in
    // `shows` while the pregame screen still exists. There is room for one callback: a second
    // request before the first is released replaces it.
    void ShowLoadingScreen(std::function<void()> didAppear) override {
        shows.push_back(engine::Time::GameTime());
        pending = std::move(didAppear);
    }
    void HideLoadingScreen() override {}
    bool IsShown() const override { return false; }
    std::vector<double> shows;
    std::function<void()> pending;
};

class Provider final : public level::IFunnelProgressProvider {
public:
    int CurrentLevel() const override { return currentLevel; }
    std::shared_ptr<const level::LevelModel> CurrentLevelModel() const override { return model; }
    bool HasReachedFunnelEnd() const override { return false; }
    Modifiers GetLevelModifiers(const Modifiers&) const override { return {}; }
    // The index counts from zero and the screen shows it plus one, so 3 appears as "4".
    int currentLevel = 3;
    std::shared_ptr<level::LevelModel> model = std::make_shared<level::LevelModel>();
};

class Challenge final : public ActiveChallengeLookup {
public:
    bool IsChallengeActive() const override { return active; }
    bool active = false;
};

class Collection final : public IGrulksCollectionService {
public:
    const Grulk* GetGrulk(GrulkCharacter) const override { return nullptr; }
    bool IsGrulkClaimed(GrulkCharacter character) const override { return character != kUnclaimed; }
    static constexpr GrulkCharacter kUnclaimed{7};
};

// The character choice as the screen's template holds it: it offers the level it was given and
// selects `instant` when the screen appears (None: nothing).
class Selection final : public engine::Component, public IGrulkSelectionController {
public:
    void Initialize(std::shared_ptr<const level::LevelModel> level) override { initialized = level; }
    // The screen calls this as it appears. The choice goes through the same handler as a later one
    // made by a test, so the handler has to be registered by then; without one, Choose does
    // nothing.
    void InstantGrulkSelectionOnCanvasAppear() override {
        if (instant != GrulkCharacter::None) Choose(instant);
    }
    void OnGrulkSelected(GrulkSelectedHandler handler) override { selected = std::move(handler); }
    void Choose(GrulkCharacter character) {
        if (selected) selected(character);
    }
    // Static because the storyboard creates the component while the screen is being opened: a test
    // has to set the value before there is an object to set it on. It outlives the test, so the
    // fixture's constructor puts it back to 1.
    static inline GrulkCharacter instant{1};
    std::shared_ptr<const level::LevelModel> initialized;
    GrulkSelectedHandler selected;
};

class Overlay final : public engine::Component, public IGlitterFeverOverlay {
public:
    // The times come from the real-time clock, not the game clock, because the pause between this
    // call and Animate is measured in real seconds. The log keeps the forced flag as part of the
    // text.
    void Initialize(bool forceUpdate) override {
        log.push_back(forceUpdate ? "init forced" : "init");
        initializedAt = engine::Time::RealtimeSinceStartup();
    }
    void Animate(std::function<void()> done) override {
        log.push_back("animate");
        animatedAt = engine::Time::RealtimeSinceStartup();
        // The animation ends within the call, so whatever waits for it goes on in the same frame.
        if (done) done();
    }
    static inline std::vector<std::string> log;
    static inline double animatedAt = 0.0, initializedAt = 0.0;
};

class PowerInfo final : public storyboard::CanvasController, public IGrulkPowerInfoPopup {
public:
    // The storyboard builds this controller from its registered name, so the test holds no pointer
    // to it; the static list is how the passed character gets out. The fixture empties it before
    // each test.
    void Setup(GrulkCharacter character) override { setUpWith.push_back(character); }
    static inline std::vector<GrulkCharacter> setUpWith;
};

// The controller names must match those registered in the fixture's constructor, and the template
// name "pregame" is what its build hook looks for. Pregame->Metagame is marked upstream and leads
// to Main, the screen that presented the pregame, so following it closes the pregame instead of
// opening another screen.
constexpr const char* kStoryboard = R"({
  "name": "Meta", "initial": "Main",
  "screens": [
    {"name": "Main", "controller": "Test.RecordingScreen", "template": "main"},
    {"name": "Pregame", "controller": "KQ.QB.UI.PregameCanvasController", "template": "pregame"},
    {"name": "OutOfLives", "controller": "KQ.QB.UI.OutOfLivesCanvasController", "template": "outoflives"},
    {"name": "Info", "controller": "Test.PowerInfo", "template": "info"}
  ],
  "edges": [
    {"id": "Main->Pregame", "from": "Main", "to": "Pregame"},
    {"id": "Pregame->Metagame", "from": "Pregame", "to": "Main", "upstream": true},
    {"id": "Pregame->OutOfLives", "from": "Pregame", "to": "OutOfLives"},
    {"id": "Pregame->Info", "from": "Pregame", "to": "Info"}
  ]
})";

class NoPurchases final : public qb::ui::popups::ILivesPurchaseService {
public:
    int GetRefillLivesHcPrice() const override { return 0; }
    void RefillLivesWithHc() override {}
    void WatchAdForLives() override {}
    bool WatchAdForLivesAvailable() const override { return false; }
};

// The work is in the constructor so that it can run as a member initialiser: Services places this
// member right after the bus, and the signals are declared before the level selection service,
// which takes the bus, is built and before the constructor body subscribes.
struct Declarations {
    explicit Declarations(di::SignalBus& bus) {
        bus.DeclareSignal<kq::lib::signals::ChangeInputStateSignal>();
        bus.DeclareSignal<lb::UpdatedLivesStateSignal>();
        bus.DeclareSignal<kq::lib::scenes::SceneLoadedSignal>();
        bus.DeclareSignal<kq::lib::scenes::UnloadSceneStartSignal>();
        bus.DeclareSignal<level::LevelCompleteSignal>();
    }
};

struct Services {
    Services() {
        bus.Subscribe<kq::lib::scenes::SceneLoadedSignal>(this, [this](const kq::lib::scenes::SceneLoadedSignal& s) {
            lastLoaded = s.Scene().Name();
        });
        bus.Subscribe<kq::lib::signals::ChangeInputStateSignal>(this, [this](const kq::lib::signals::ChangeInputStateSignal& s) {
            // A signal that leaves the UI state unset counts as input on. Off adds one and on
            // takes one away, so a matched pair ends at 0, a missing "on" leaves 1 and an extra
            // "on" shows up as -1.
            inputOff += s.UiEnabled().value_or(true) ? -1 : 1;
            inputChanges.push_back(engine::Time::GameTime());
        });
        selection.ProgressProvider(&provider);
        // The screen finds its mode text and icon through this entry by the mode of the level
        // model, set just below. The description is a text key, and as no texts are loaded the
        // label shows the key itself.
        configs.data["KQ.QB.BubbleShooter.GameModesConfiguration"] =
            R"({"gameModeConfigurations": [{"gameModeType": 2, "descriptionLocaKey": "gamemode_critterrescue_desc",
                                             "icon": "icon_gamemode_critterrescue"}]})";
        provider.model->GameModeModel.GameModeType = kq::qb::GameModeType::CritterRescue;
    }
    // Members are built in this order, and later ones hold references to earlier ones: the
    // selection service takes the funnels, the assets and the bus. Moving the bus or the funnels
    // below it would hand it objects that do not exist yet.
    di::SignalBus bus;
    Declarations declarations{bus};
    leveltest::FakeAssets assets;
    boardtest::FakeConfigurationSource configs;
    level::FunnelService funnels{configs, assets, leveltest::Classes(), [] { return kq::lib::BuildEnvironment::Store; }};
    level::LevelSelectionService selection{funnels, assets, bus};
    Provider provider;
    Lives lives;
    Spinner spinner;
    RestartPopup restart;
    HeldLoadingScreen loadingScreen;
    Challenge challenge;
    Collection collection;
    NoPurchases purchases;
    kq::lib::ads::IAdsService ads;
    int inputOff = 0;  // input-off signals less input-on ones
    std::vector<double> inputChanges;
    std::string lastLoaded;
};

// Services stands before Navigation in the base list, so it is built first and destroyed last. The
// bus, the lives and the other doubles whose addresses go into the screens thus outlast what
// Navigation owns.
class PregameScreenTest : public ::testing::Test, protected Services, protected navtest::Navigation {
protected:
    PregameScreenTest() {
        Selection::instant = GrulkCharacter{1};
        Overlay::log.clear();
        PowerInfo::setUpWith.clear();
        // Both scenes that the pregame can switch to must be known under these names:
        // "bubbleshooter" is what a successful play loads, "metagame" what going back in retry
        // mode loads.
        scenes.RegisterScene("bubbleshooter", 2, {});
        scenes.RegisterScene("metagame", 3, {});
        sceneService = std::make_unique<kq::lib::scenes::SceneService>(bus, loadingScreen, scenes);
        qb::ui::framework::RegisterScreenClass<PregameCanvasController>(registry, PregameCanvasController::FullName);
        qb::ui::framework::RegisterScreenClass<qb::ui::popups::OutOfLivesCanvasController>(
            registry, qb::ui::popups::OutOfLivesCanvasController::FullName);
        registry.Register<PowerInfo>("Test.PowerInfo");
        // Builds the children that the pregame screen finds by path, such as Frame/LevelText and
        // Frame/Play, so names and nesting must stay as they are. Objects of other templates are
        // left bare. The selection and the overlay share one object, where the screen finds them
        // by their interfaces.
        build = [this](engine::GameObject& object) {
            if (object.Name() != "pregame") return;
            auto& frame = scenes.CreateObject("Frame", object.GetTransform());
            for (const char* name : {"GameModeText", "LevelText"}) scenes.CreateObject(name, frame.GetTransform()).AddComponent<ui::Label>();
            scenes.CreateObject("GameMode", frame.GetTransform()).AddComponent<ui::Image>();
            for (const char* name : {"Play", "Close"}) scenes.CreateObject(name, frame.GetTransform()).AddComponent<ui::Button>();
            auto& choice = scenes.CreateObject("GrulkSelection", frame.GetTransform());
            choice.AddComponent<Selection>();
            choice.AddComponent<Overlay>();
        };
        inject = [this](engine::Component& added) {
            if (auto* pregame = dynamic_cast<PregameCanvasController*>(&added)) {
                pregame->Construct(PregameCanvasController::Services{&lives, &bus, sceneService.get(), &selection, nullptr,
                                                                     &configs, &challenge, &collection, &spinner, &restart,
                                                                     &leveltest::Classes()});
                // The flag is read when the component is added, so a test must set `retryMode`
                // before it calls OpenPregame; a later change does not reach a screen that is
                // already open.
                pregame->Setup(retryMode);
            }
            if (auto* popup = dynamic_cast<qb::ui::popups::OutOfLivesCanvasController*>(&added)) {
                popup->Construct(bus, lives, purchases, nullptr, nullptr, ads, &spinner);
            }
        };
    }

    // The storyboard's main screen with the pregame screen over it.
    PregameCanvasController& OpenPregame() {
        // Each call makes a new storyboard and points `main` at its first screen, so a test may
        // open the pregame several times. The frames after each step let the screen finish
        // appearing, and with that the instant character choice is made.
        board = &MakeStoryboard(kStoryboard);
        board->PresentInitial();
        loop.RunFrames(2);
        main = board->InitialController();
        EXPECT_TRUE(main->PerformTransition("Main->Pregame"));
        loop.RunFrames(2);
        auto* pregame = dynamic_cast<PregameCanvasController*>(main->PresentedController());
        EXPECT_NE(pregame, nullptr);
        return *pregame;
    }
    // A wrong path gives a text that matches no expected value, so the comparison fails with a
    // readable message instead of a null access.
    static std::string TextAt(PregameCanvasController& screen, const char* path) {
        auto* label = qb::ui::framework::FindChildComponent<ui::Label>(screen.GetGameObject(), path);
        return label != nullptr ? label->Text() : "(no label)";
    }
    // Runs frames until `seconds` of game time have passed since `from`.
    void RunUntil(double from, double seconds) {
        while (engine::Time::GameTime() < from + seconds) loop.RunFrame();
    }
    // Lets the held scene switch go on and answers the scene it loaded.
    std::string FinishSceneSwitch() {
        // An empty result means that no switch was waiting.
        if (!loadingScreen.pending) return "";
        lastLoaded.clear();
        // The held callback is taken out before it runs, so a request made from inside it is kept
        // as the new pending one. `lastLoaded` was cleared first, so the name returned belongs to
        // a scene loaded during these four frames.
        std::exchange(loadingScreen.pending, {})();
        loop.RunFrames(4);
        return lastLoaded;
    }

    std::unique_ptr<kq::lib::scenes::SceneService> sceneService;
    storyboard::CanvasController* main = nullptr;
    bool retryMode = false;
};

TEST_F(PregameScreenTest, ItNamesTheLevelAndItsModeAndTheChosenCharacterEnablesPlay) {
    auto& pregame = OpenPregame();
    EXPECT_EQ(TextAt(pregame, "Frame/LevelText"), "4") << "CurrentLevel 3 is level number 4 (no texts loaded: the number)";
    EXPECT_EQ(TextAt(pregame, "Frame/GameModeText"), "gamemode_critterrescue_desc");
    auto* icon = qb::ui::framework::FindChildComponent<ui::Image>(pregame.GetGameObject(), "Frame/GameMode");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->SpriteName(), "icon_gamemode_critterrescue");
    // This local name hides the fixture's level selection service; here it is the character choice
    // on the screen.
    auto* selection = pregame.GetGameObject().GetComponentInChildren<Selection>();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->initialized, provider.model) << "the choice offers the current level";
    EXPECT_EQ(pregame.SelectedGrulk(), GrulkCharacter{1}) << "selected when the screen appeared";
    ASSERT_NE(pregame.PlayButton(), nullptr);
    EXPECT_TRUE(pregame.PlayButton()->interactable);

    // Clearing the choice turns play off again; the power's information popup gets the choice.
    selection->Choose(GrulkCharacter::None);
    EXPECT_FALSE(pregame.PlayButton()->interactable);
    selection->Choose(GrulkCharacter{2});
    EXPECT_TRUE(pregame.PlayButton()->interactable);
    // The popup must get the character chosen last, 2, and not the 1 that was selected on
    // appearing: the choice is read when the edge is followed.
    EXPECT_TRUE(pregame.PerformTransitionWithIdentifier("Pregame->Info"));
    EXPECT_EQ(PowerInfo::setUpWith, std::vector<GrulkCharacter>{GrulkCharacter{2}});
}

TEST_F(PregameScreenTest, WithoutAChoiceThePlayButtonStaysOff) {
    Selection::instant = GrulkCharacter::None;
    auto& pregame = OpenPregame();
    EXPECT_EQ(pregame.SelectedGrulk(), GrulkCharacter::None);
    EXPECT_FALSE(pregame.PlayButton()->interactable);
    // Click goes through the button, which ignores it while not interactable. The tests that call
    // OnPlayClicked directly skip that check, so they could not show this.
    pregame.PlayButton()->Click();
    loop.RunFrames(3);
    EXPECT_TRUE(lives.calls.empty()) << "a disabled button spends nothing";
}

TEST_F(PregameScreenTest, AnEventLevelShowsTheEventFunnelsOwnNumber) {
    Provider eventProvider;
    eventProvider.currentLevel = 11;  // the event funnel's own index, whatever the main funnel's
    // The provider is swapped before the screen opens, since the level number is read while it is
    // being set up. The default provider would give "4".
    selection.ProgressProvider(&eventProvider);
    auto& pregame = OpenPregame();
    EXPECT_EQ(TextAt(pregame, "Frame/LevelText"), "12");
}

TEST_F(PregameScreenTest, AnUnclaimedCharacterSendsThePlayerBackToTheMainScreen) {
    auto& pregame = OpenPregame();
    auto* selection = pregame.GetGameObject().GetComponentInChildren<Selection>();
    selection->Choose(GrulkCharacter{2});
    loop.RunFrames(3);
    EXPECT_EQ(main->PresentedController(), &pregame) << "a claimed character stays";
    // The button is checked before a frame runs because the way back has not completed yet: the
    // choice itself counts as made, and the screen is gone a few frames later.
    selection->Choose(Collection::kUnclaimed);
    EXPECT_TRUE(pregame.PlayButton()->interactable) << "a character is chosen";
    loop.RunFrames(3);
    EXPECT_EQ(main->PresentedController(), nullptr) << "Pregame->Metagame went back to the main screen";
}

// The consume routine on the game clock: each row is the backend's answers to the attempts of one
// press, with the times (after the press, in seconds) at which the attempts come, and how it ends.
TEST_F(PregameScreenTest, PlaySpendsALifeWithRetriesOnTheGameClock) {
    const double frame = 1.0 / 60.0;
    const struct {
        const char* name;
        std::vector<bool> answers;
        // The pauses grow by half a second: 0.5, 1, 1.5 and 2. Added up from the press they give
        // 0.5, 1.5, 3 and 5, so five failures take about five seconds in all.
        std::vector<double> attemptsAfter;  // seconds after the press
        bool loads;
    } cases[] = {
        {"at once", {true}, {0.0}, true},
        {"fail, fail, success", {false, false, true}, {0.0, 0.5, 1.5}, true},
        {"a refusal then a success", {false, true}, {0.0, 0.5}, true},
        {"five failures", {false, false, false, false, false}, {0.0, 0.5, 1.5, 3.0, 5.0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored answers are not reset here, so the rows also need a new operation id for
        // every press. If the second row reused the id granted in the first, its first attempt
        // would succeed at once and the expected refusals would not come.
        lives.script = c.answers;
        lives.calls.clear();
        restart.times.clear();
        loadingScreen.shows.clear();
        inputOff = 0;
        auto& pregame = OpenPregame();
        const double pressed = engine::Time::GameTime();
        pregame.OnPlayClicked();
        EXPECT_TRUE(spinner.shown);
        EXPECT_EQ(inputOff, 1) << "all input off at the press";
        // The last attempt, and the spinner and input held until it is answered.
        while (lives.calls.size() < c.attemptsAfter.size() && engine::Time::GameTime() < pressed + 10.0) {
            // The ten-second limit lies well past the last attempt at five seconds, so a retry
            // that does not come ends in a failed count below, not in an endless loop.
            loop.RunFrame();
            // Checked only while attempts are outstanding: the fake answers inside the call, so in
            // the frame of the last attempt the spinner and the input block may already be gone.
            if (lives.calls.size() < c.attemptsAfter.size()) {
                EXPECT_TRUE(spinner.shown);
                EXPECT_EQ(inputOff, 1);
            }
        }
        ASSERT_EQ(lives.calls.size(), c.attemptsAfter.size());
        // For the second attempt the expected time is 0.5 s plus one frame, about 0.517 s, give or
        // take 0.025 s, which leaves room for a pause that ends between two frames.
        for (size_t i = 0; i < c.attemptsAfter.size(); ++i) {
            // The first attempt comes one frame after the press; each retry waits its pause.
            EXPECT_NEAR(lives.calls[i].time - pressed, c.attemptsAfter[i] + frame, 1.5 * frame) << "attempt " << i;
            EXPECT_EQ(lives.calls[i].operationUid, lives.calls[0].operationUid) << "one operation id per press";
        }
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // prefix and leaves the rest of the id open.
        EXPECT_EQ(lives.calls[0].operationUid.rfind("ConsumeLives_", 0), 0u);
        EXPECT_FALSE(spinner.shown);
        EXPECT_EQ(inputOff, 0) << "input back on";
        // 200 frames are about 3.3 seconds, longer than the 2.5 that a further growing pause would
        // take, so a sixth attempt would show up here.
        loop.RunFrames(200);
        EXPECT_EQ(lives.calls.size(), c.attemptsAfter.size()) << "no attempt after the end";
        if (c.loads) {
            EXPECT_EQ(loadingScreen.shows.size(), 1u);
            EXPECT_TRUE(restart.times.empty());
            EXPECT_EQ(FinishSceneSwitch(), "bubbleshooter");
        } else {
            EXPECT_TRUE(loadingScreen.shows.empty());
            ASSERT_EQ(restart.times.size(), 1u);
            EXPECT_NEAR(restart.times[0] - lives.calls.back().time, 0.0, 1e-9) << "right after the fifth failure";
            // The first attempt is not a retry: five calls make four retries.
            EXPECT_EQ(pregame.LifeConsumeRetries(), 4);
        }
        // The switch unloaded the test scene, or the row's screens are dropped: start afresh.
        scenes.LoadScene("s", engine::LoadSceneMode::Single);
        loop.RunFrames(3);
    }
}

TEST_F(PregameScreenTest, ALifeSpentWhoseAnswerWasLostIsNotSpentAgain) {
    lives.script = {true};  // only the first attempt would be granted anew
    // The first attempt takes the amount from 5 to 4 and stores true, but the client reads false.
    // Half a second later the same id gets the stored true. A new id would meet the now empty
    // script and be refused, and the level would not load.
    lives.garbleFirst = true;
    auto& pregame = OpenPregame();
    pregame.OnPlayClicked();
    // One second covers the retry at 0.5 s and stops short of a third attempt at 1.5 s.
    loop.RunFrames(60);
    ASSERT_EQ(lives.calls.size(), 2u) << "the lost answer is retried once";
    EXPECT_EQ(lives.calls[1].operationUid, lives.calls[0].operationUid);
    EXPECT_EQ(lives.livesSpent, 1);
    EXPECT_EQ(lives.record.amount, 4);
    EXPECT_EQ(loadingScreen.shows.size(), 1u) << "the retry's stored answer loads the level";
    EXPECT_FALSE(spinner.shown);
    EXPECT_EQ(inputOff, 0);
}

TEST_F(PregameScreenTest, UnlimitedLivesPlayWithNoLifeLeft) {
    // The amount is 0, yet the press must reach the backend. The fake does not check the amount
    // and takes it to -1, so the test looks at the call and the scene switch instead.
    lives.record = {0, 5, 600, 3600, 3000};
    lives.script = {true};
    auto& pregame = OpenPregame();
    pregame.OnPlayClicked();
    loop.RunFrames(3);
    EXPECT_EQ(lives.calls.size(), 1u);
    EXPECT_EQ(loadingScreen.shows.size(), 1u);
}

TEST_F(PregameScreenTest, NoLivesInTheMetagameSceneLogsAndDoesNothing) {
    lives.record = {0, 5, 600, 0, 3000};
    // The scene is switched before the storyboard is made, because a single-mode load would remove
    // a screen opened earlier.
    scenes.LoadScene("metagame", engine::LoadSceneMode::Single);
    loop.RunFrames(3);
    ASSERT_EQ(scenes.GetActiveScene().Name(), "metagame");
    auto& pregame = OpenPregame();
    // Set up just before the press, so an error found in it comes from the press and not from
    // opening the screen.
    engine::CaptureLogSink log;
    pregame.OnPlayClicked();
    loop.RunFrames(3);
    EXPECT_TRUE(log.Contains(PregameCanvasController::NoLivesInMetagameError, engine::LogLevel::Error));
    EXPECT_EQ(pregame.PresentedController(), nullptr);
    EXPECT_TRUE(lives.calls.empty());
    EXPECT_FALSE(spinner.shown);
    EXPECT_EQ(inputOff, 0);
}

TEST_F(PregameScreenTest, NoLivesInTheLevelSceneOpensTheOutOfLivesPopupWhichPlaysOnWithALife) {
    lives.record = {0, 5, 600, 0, 3000};
    lives.script = {true};
    // The same empty record as in the metagame test, but with the retry flag set: here the press
    // presents a popup instead of logging an error.
    retryMode = true;
    auto& pregame = OpenPregame();
    pregame.OnPlayClicked();
    loop.RunFrames(3);
    auto* popup = dynamic_cast<qb::ui::popups::OutOfLivesCanvasController*>(pregame.PresentedController());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(lives.calls.empty());
    // A life arrives: the popup runs the pregame's play action, which spends it and loads the level.
    lives.record = {1, 5, 600, 0, 2400};
    // The record is changed before the signal goes out because the popup reacts inside Fire: the
    // spinner is already on in the next line, without a frame in between. With the old record the
    // play action would still find no life.
    bus.Fire(lb::UpdatedLivesStateSignal(lb::LivesState::Recharging));
    EXPECT_TRUE(spinner.shown);
    loop.RunFrames(3);
    EXPECT_EQ(lives.calls.size(), 1u);
    EXPECT_EQ(loadingScreen.shows.size(), 1u);
    EXPECT_EQ(inputOff, 0);
}

TEST_F(PregameScreenTest, BackInRetryModeLoadsTheMetagameSceneAndOutsideItReturnsToTheMainScreen) {
    retryMode = true;
    auto& retry = OpenPregame();
    retry.Dismiss();
    loop.RunFrames(3);
    EXPECT_EQ(loadingScreen.shows.size(), 1u);
    EXPECT_EQ(main->PresentedController(), &retry) << "no edge in retry mode: the scene switch leaves it";
    EXPECT_EQ(FinishSceneSwitch(), "metagame");
    // The metagame scene has replaced the test scene, so that one is loaded again before the
    // second half opens its own storyboard.
    scenes.LoadScene("s", engine::LoadSceneMode::Single);
    loop.RunFrames(3);

    // Must come before OpenPregame, which passes the flag on to the new screen.
    retryMode = false;
    loadingScreen.shows.clear();
    auto& pregame = OpenPregame();
    pregame.Dismiss();
    loop.RunFrames(3);
    EXPECT_TRUE(loadingScreen.shows.empty());
    EXPECT_EQ(main->PresentedController(), nullptr) << "Pregame->Metagame went back";
}

TEST_F(PregameScreenTest, WhileAChallengeRunsTheOverlayAnimatesOneRealSecondAfterAppearing) {
    OpenPregame();
    // 90 frames are 1.5 seconds, longer than the one-second delay, so an overlay wrongly started
    // without a challenge would have been logged by now.
    loop.RunFrames(90);
    EXPECT_TRUE(Overlay::log.empty()) << "no challenge: no overlay";

    challenge.active = true;
    // The first storyboard is switched off so that its screens take no part while the second one
    // is opened.
    board->GetGameObject().SetActive(false);
    OpenPregame();
    const double appeared = Overlay::initializedAt;
    ASSERT_EQ(Overlay::log.size(), 1u);
    EXPECT_EQ(Overlay::log[0], "init") << "not presented by the main screen: not forced";
    loop.RunFrames(90);
    ASSERT_EQ(Overlay::log.size(), 2u);
    // The lower bound allows for rounding; the upper one gives two frames, about 0.033 s, for the
    // delay to end on a frame boundary.
    EXPECT_GE(Overlay::animatedAt - appeared, 1.0 - 1e-9);
    EXPECT_LT(Overlay::animatedAt - appeared, 1.0 + 2.0 / 60.0);
}

}  // namespace
