// The main screen's lives label: it shows the lives when the screen starts and follows every lives
// record applied while it is up (a life spent, another one spent without a change of the lives
// state, a refill), and once the screen is gone a record reaches nothing of it.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/SystemLanguage.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/ui/Label.hpp"
#include "tests/foundation/MemoryAssetSource.hpp"
#include "tests/ui/metagame/MainScreenFixture.hpp"
#include "ui/framework/ChildPath.hpp"

namespace {

using namespace mainscreentest;
using namespace qb::ui::metagame;
using kq::lib::backend::GetLivesDataResult;

class MainScreenLivesLabelTest : public MainScreenFixture {
protected:
    MainScreenLivesLabelTest() {
        prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
        texts.Put("LocaMappingConfig", R"({"defaultLanguage": 1, "languages": [
            {"SystemLanguage": 10, "LocaLanguage": 1, "LanguageName": "English"}]})");
        texts.Put("loca_en", R"({"keys": ["metagame_hud_lives"], "values": ["Lives: {0}"]})");
        engine::DeviceLanguage::Set(engine::SystemLanguage::English);
        localisationService.StartLoading([] {}, [](const std::string&) {});
        localisation = &localisationService;
        lives.bus = &bus;
        lives.lives = GetLivesDataResult{5, 5, 0, 0, 0};
        auto baseBuild = build;
        build = [this, baseBuild](engine::GameObject& object) {
            baseBuild(object);
            if (object.Name() != "main") return;
            auto& hud = scenes.CreateObject("Hud", object.GetTransform());
            scenes.CreateObject("Lives", hud.GetTransform()).AddComponent<ui::Label>();
        };
    }
    ~MainScreenLivesLabelTest() override { engine::DeviceLanguage::Set(std::nullopt); }

    std::string Shown(MetagameCanvasController& main) {
        auto* label = qb::ui::framework::FindChildComponent<ui::Label>(main.GetGameObject(),
                                                                        MetagameCanvasController::kLivesPath);
        return label != nullptr ? label->Text() : "no label";
    }

    kq::test::MemoryAssetSource texts;
    kq::lib::localisation::LocalisationService localisationService{texts, bus};
};

TEST_F(MainScreenLivesLabelTest, TheLabelFollowsEverySpendAndRefill) {
    auto& main = ShowMainScreen();
    EXPECT_EQ(Shown(main), "Lives: 5");
    lives.UpdateLivesData({4, 5, 1800, 0, 1800});  // full to recharging
    EXPECT_EQ(Shown(main), "Lives: 4");
    lives.UpdateLivesData({3, 5, 1800, 0, 3600});  // still recharging: the lives state is the same
    EXPECT_EQ(Shown(main), "Lives: 3");
    EXPECT_EQ(lives.RefillLives(), 2);
    EXPECT_EQ(Shown(main), "Lives: 5");
    ExpectInputBackToNormal();
}

TEST_F(MainScreenLivesLabelTest, TheScreenStopsListeningWhenItGoes) {
    const std::size_t before = bus.SubscriberCount<kq::lib::backend::UpdatedLivesSignal>();
    auto& main = ShowMainScreen();
    EXPECT_EQ(bus.SubscriberCount<kq::lib::backend::UpdatedLivesSignal>(), before + 1);
    scenes.DestroyImmediate(main.GetGameObject());
    main_ = nullptr;
    EXPECT_EQ(bus.SubscriberCount<kq::lib::backend::UpdatedLivesSignal>(), before);
    lives.UpdateLivesData({2, 5, 1800, 0, 5400});  // reaches no destroyed screen
}

}  // namespace
