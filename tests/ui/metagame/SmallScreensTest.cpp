// The shell's small screens: the daily bonus screen's sequence and back button (and its close
// when no builder is bound), the hook button that locks its screen before its edge fires, and the
// language popup.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/fsm/SequenceableState.hpp"
#include "foundation/localisation/LocaChangeSignal.hpp"
#include "foundation/prefs/PlayerPrefsKeys.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SystemLanguage.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/ui/Label.hpp"
#include "tests/foundation/MemoryAssetSource.hpp"
#include "ui/metagame/LanguageSelectPopupCanvasController.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "tests/platform/storyboard/NavigationFixture.hpp"
#include "ui/metagame/DailyBonusCanvasController.hpp"
#include "ui/metagame/StoryboardHookButton.hpp"

namespace {

using namespace qb::ui::metagame;
using kq::lib::fsm::ISequenceableState;
using kq::lib::fsm::SequenceableState;

// A daily bonus sequence as the bonus feature builds it: show the ready text and the continue
// button, on continue play the reward flights, then end the presentation.
class TwoStepBuilder final : public IDailyBonusSequenceBuilder {
public:
    // Entering shows the button and returns; the state then stays current until the button's
    // callback calls TakeFinished, which moves the sequence on to Finish. The callback holds a
    // plain `this`, so the sequence must keep the state alive while the button waits.
    struct ShowContinue final : SequenceableState {
        DailyBonusCanvasController* screen = nullptr;
        std::vector<std::string>* log = nullptr;
        void Enter() override {
            log->push_back("continue shown");
            screen->Setup(true);
            screen->AnimateContinueButton([this] {
                log->push_back("continued");
                TakeFinished();
            });
        }
    };
    struct Finish final : SequenceableState {
        DailyBonusCanvasController* screen = nullptr;
        void Enter() override {
            // With no flights to play, the callback runs at once and FinishSequence calls what was
            // passed to Initialize. No frame is needed between the press and the end.
            screen->StartDoobering([this] { screen->FinishSequence(); });
        }
    };
    // Has to run before BuildSequence, which copies this pointer into both states.
    void Setup(DailyBonusCanvasController& screen) override { screen_ = &screen; }
    std::vector<std::shared_ptr<ISequenceableState>> BuildSequence() override {
        auto first = std::make_shared<ShowContinue>();
        first->screen = screen_;
        first->log = &log;
        auto second = std::make_shared<Finish>();
        second->screen = screen_;
        return {first, second};
    }
    DailyBonusCanvasController* screen_ = nullptr;
    // The first state writes here through a pointer, so the builder must outlive the sequence it
    // returned.
    std::vector<std::string> log;
};

class SmallScreensTest : public ::testing::Test, protected navtest::Navigation {
protected:
    // Passing null gives a screen with no sequence to run. The children take their names from the
    // controller's own path constants, so the screen's lookups and the fixture cannot drift apart.
    DailyBonusCanvasController& MakeDailyBonus(IDailyBonusSequenceBuilder* builder) {
        auto& object = scenes.CreateObject("DailyBonus");
        auto& screen = object.AddComponent<DailyBonusCanvasController>();
        screen.Construct(builder, nullptr);
        for (const char* name : {DailyBonusCanvasController::kRewardReadyPath, DailyBonusCanvasController::kNextRewardPath}) {
            scenes.CreateObject(name, object.GetTransform());
        }
        auto& button = scenes.CreateObject(DailyBonusCanvasController::kContinuePath, object.GetTransform());
        button.AddComponent<ui::Button>();
        // The button starts hidden, so finding it active later proves that the sequence showed it,
        // and a back press before that has nothing to press.
        button.SetActive(false);
        return screen;
    }
    static bool Active(DailyBonusCanvasController& screen, const char* name) {
        // Reads the object's own flag, whatever its parents' state. The name must be that of a
        // child made in MakeDailyBonus, as the result of Find is used unchecked.
        return screen.GetGameObject().GetTransform().Find(name)->GetGameObject().ActiveSelf();
    }
};

TEST_F(SmallScreensTest, TheDailyBonusBackButtonWaitsForTheContinueButtonThenPressesIt) {
    TwoStepBuilder builder;
    auto& screen = MakeDailyBonus(&builder);
    int finished = 0;
    screen.Dismiss();  // before anything is shown: nothing
    EXPECT_TRUE(builder.log.empty());
    // The first state is entered inside this call, so the log and the active children can be
    // checked without running a frame.
    screen.Initialize([&finished] { ++finished; });
    ASSERT_NE(screen.StateMachine(), nullptr);
    EXPECT_EQ(screen.StateMachine()->CanvasController(), &screen);
    EXPECT_EQ(builder.log, std::vector<std::string>{"continue shown"});
    EXPECT_TRUE(Active(screen, DailyBonusCanvasController::kRewardReadyPath));
    EXPECT_FALSE(Active(screen, DailyBonusCanvasController::kNextRewardPath));
    EXPECT_TRUE(Active(screen, DailyBonusCanvasController::kContinuePath));
    EXPECT_EQ(finished, 0);
    engine::CaptureLogSink log;  // the edge has no storyboard here: refused and logged
    // The back press acts as a press on the visible continue button: it logs "continued", ends the
    // first state, enters Finish and brings `finished` to 1, all within the call.
    screen.Dismiss();
    EXPECT_EQ(builder.log, (std::vector<std::string>{"continue shown", "continued"}));
    EXPECT_EQ(finished, 1) << "the flights (none here) end the presentation";
}

TEST_F(SmallScreensTest, WithoutABuilderTheDailyBonusLogsClosesAndLetsTheSequenceGoOn) {
    engine::CaptureLogSink log;
    auto& screen = MakeDailyBonus(nullptr);
    int finished = 0;
    // The completion callback must run even though there is nothing to show; otherwise whatever
    // waits for the daily bonus would stay stuck.
    screen.Initialize([&finished] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(log.Contains(DailyBonusCanvasController::NoBuilderError, engine::LogLevel::Error));
    EXPECT_EQ(screen.StateMachine(), nullptr);
    screen.Dismiss();
    EXPECT_EQ(finished, 1) << "no continue button: the back button does nothing";
}

TEST_F(SmallScreensTest, AHookButtonLocksItsScreenBeforeItsEdgeFires) {
    auto& object = scenes.CreateObject("Screen");
    auto& screen = object.AddComponent<qb::ui::framework::BaseCanvasController>();
    auto& group = object.AddComponent<ui::CanvasGroup>();
    screen.SetContentCanvasGroup(&group);
    // Set explicitly, so that the false seen later can come only from the hook.
    group.interactable = true;
    // The extra level puts the button two steps below the screen, so the hook has to search up
    // through its parents and not just look at the nearest one.
    auto& row = scenes.CreateObject("Row", object.GetTransform());
    auto& buttonObject = scenes.CreateObject("Hook", row.GetTransform());
    auto& button = buttonObject.AddComponent<ui::Button>();
    auto& hook = buttonObject.AddComponent<StoryboardHookButton>();
    std::vector<bool> interactableWhenFired;
    // The value is taken at the moment of the callback, as the order is what counts: a lock
    // applied after it would record true. The single entry expected also shows that one click
    // fires once.
    hook.Connect([&] { interactableWhenFired.push_back(group.interactable); });
    button.Click();
    EXPECT_EQ(interactableWhenFired, std::vector<bool>{false});
}

}  // namespace


namespace {

using kq::lib::localisation::Languages;

// The language popup over a localisation with German, English and French.
class LanguagePopupTest : public SmallScreensTest {
protected:
    LanguagePopupTest() {
        // A fresh store in memory keeps the stored language of one test out of the next. It must
        // be in place before the localisation service starts loading.
        prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
        bus.DeclareSignal<kq::lib::localisation::LocaChangeSignal>();
        bus.Subscribe<kq::lib::localisation::LocaChangeSignal>(
            this, [this](const kq::lib::localisation::LocaChangeSignal& s) { changes.push_back(s.language); });
        // The toggles follow the order of this list, not the LocaLanguage numbers: French is
        // language 3 but the toggle at index 2. The default, 1, is English.
        assets.Put("LocaMappingConfig", R"({"defaultLanguage": 1, "languages": [
            {"SystemLanguage": 15, "LocaLanguage": 0, "LanguageName": "Deutsch"},
            {"SystemLanguage": 10, "LocaLanguage": 1, "LanguageName": "English"},
            {"SystemLanguage": 14, "LocaLanguage": 3, "LanguageName": "Francais"}]})");
        for (const char* code : {"de", "en", "fr"}) assets.Put(std::string("loca_") + code, R"({"keys": [], "values": []})");
        // The device speaks English, so when the popup shows German as on, that can come only from
        // the stored preference. This setting is global, and the destructor clears it for the
        // tests that follow.
        engine::DeviceLanguage::Set(engine::SystemLanguage::English);
        service.StartLoading([] {}, [](const std::string&) {});
        auto& object = scenes.CreateObject("LanguageSelect");
        popup = &object.AddComponent<qb::ui::metagame::LanguageSelectPopupCanvasController>();
        popup->Construct(nullptr, service);
        // The popup asks this for one object per language and needs a toggle on it and a label
        // below it, which it fills with the language's name. The scene owns the object; the
        // returned pointer only refers to it.
        popup->SetToggleFactory([this](engine::Transform& parent) {
            auto& toggle = scenes.CreateObject("Toggle", parent);
            toggle.AddComponent<ui::Toggle>();
            scenes.CreateObject("Label", toggle.GetTransform()).AddComponent<ui::Label>();
            return &toggle;
        });
    }
    ~LanguagePopupTest() override { engine::DeviceLanguage::Set(std::nullopt); }

    // Gives one line per toggle in list order, such as "Deutsch on", so a single comparison covers
    // names, order and state.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const auto& ref : popup->LanguageToggles()) {
            auto* toggle = ref.Get();
            const auto* label = toggle->GetGameObject().GetComponentInChildren<ui::Label>();
            shown.push_back(label->Text() + (toggle->IsOn() ? " on" : " off"));
        }
        return shown;
    }

    di::SignalBus bus;
    kq::test::MemoryAssetSource assets;
    kq::lib::localisation::LocalisationService service{assets, bus};
    qb::ui::metagame::LanguageSelectPopupCanvasController* popup = nullptr;
    std::vector<Languages> changes;
};

TEST_F(LanguagePopupTest, TheStoredLanguageIsOnAChoiceIsStoredAndSelectedAndReopeningBuildsNewToggles) {
    // Stored before the popup appears, since that is when the toggles are built and set. Switching
    // the German one on then must not count as a choice, hence no change signal.
    prefs::PlayerPrefs::SetString(kq::lib::PlayerPrefsKeys::LOCALIZATION, "de");
    popup->CanvasWillAppear();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Deutsch on", "English off", "Francais off"}));
    EXPECT_TRUE(changes.empty()) << "opening the popup changes nothing";
    ui::Toggle* first = popup->LanguageToggles()[0].Get();

    // Switching French on also switches German off, yet a single change is expected: a toggle
    // going off must not select anything.
    popup->LanguageToggles()[2].Get()->SetIsOn(true);
    EXPECT_EQ(prefs::PlayerPrefs::GetString(kq::lib::PlayerPrefsKeys::LOCALIZATION), "fr");
    EXPECT_EQ(changes, std::vector<Languages>{Languages::fr});
    EXPECT_EQ(service.SelectedLanguage(), Languages::fr);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Deutsch off", "English off", "Francais on"}));

    // The list is emptied at once, while the toggle objects last until the frame ends.
    popup->CanvasDidDisappear();
    EXPECT_TRUE(popup->LanguageToggles().empty());
    loop.RunFrame();  // the old toggles are freed at the frame's end
    popup->CanvasWillAppear();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Deutsch off", "English off", "Francais on"}));
    EXPECT_NE(popup->LanguageToggles()[0].Get(), first) << "new toggle objects";
    // Still the one change from the choice of French: building the toggles again with French on
    // sends no second signal.
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(LanguagePopupTest, AStoredNameOfNoLanguageLeavesEveryToggleOff) {
    // No code matches "xx", and the popup does not fall back to English, though that is both the
    // device's language and the default. A choice made afterwards still works as usual.
    prefs::PlayerPrefs::SetString(kq::lib::PlayerPrefsKeys::LOCALIZATION, "xx");
    popup->CanvasWillAppear();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Deutsch off", "English off", "Francais off"}));
    popup->LanguageToggles()[0].Get()->SetIsOn(true);
    EXPECT_EQ(changes, std::vector<Languages>{Languages::de});
}

}  // namespace
