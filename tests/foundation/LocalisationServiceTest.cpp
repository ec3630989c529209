/*
 * Runs the localisation service on dictionaries held in memory and follows a language choice from
 * the device, through the mapping configuration and the dictionaries, to change signals and labels
 * on screen. Starting loads the mapping and the default dictionary, then the device's own language
 * if it is a different one that is mapped. A lookup tries the selected language before the default
 * one. Labels subscribe to the signal and fetch their phrase again when it fires. The device
 * language is a process-wide setting that tests must clear, and the last test repeats the loading
 * with the real content files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/localisation/LocaChangeSignal.hpp"
#include "foundation/localisation/LocaDictionary.hpp"
#include "foundation/localisation/LocaText.hpp"
#include "foundation/localisation/LocalisationService.hpp"
#include "foundation/text/Duration.hpp"
#include "MemoryAssetSource.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RichTextLabel.hpp"

namespace {

using engine::SystemLanguage;
using kq::lib::localisation::Languages;
using kq::lib::localisation::LocaChangeSignal;
using kq::lib::localisation::LocaDictionary;
using kq::lib::localisation::LocalisationService;
using kq::lib::localisation::LocaText;

// English default; German and French mapped; Spanish listed but its device language not.
constexpr const char* kMapping = R"({"defaultLanguage": 1, "languages": [
    {"SystemLanguage": 10, "LocaLanguage": 1, "LanguageName": "English"},
    {"SystemLanguage": 15, "LocaLanguage": 0, "LanguageName": "Deutsch"},
    {"SystemLanguage": 14, "LocaLanguage": 3, "LanguageName": "Francais"}]})";

// Counts on two recorders: changes lists the announced languages in order, and the asset source
// counts how often each asset was requested. Together they tell a real language change from one
// that was skipped.
class LocalisationFixture : public ::testing::Test {
protected:
    kq::test::MemoryAssetSource assets;
    di::SignalBus bus;
    // Refers to assets and bus, so it is declared after them and destroyed before them.
    LocalisationService service{assets, bus};
    std::vector<Languages> changes;
    engine::CaptureLogSink log;

    void SetUp() override {
        // The signal is declared on the bus before anything subscribes to it or a service can fire
        // it.
        bus.DeclareSignal<LocaChangeSignal>();
        bus.Subscribe<LocaChangeSignal>(this, [this](const LocaChangeSignal& s) { changes.push_back(s.language); });
        assets.Put("LocaMappingConfig", kMapping);
        // "only_en" is absent from the other dictionaries to exercise the fallback, and "empty"
        // exists but has no text.
        assets.Put("loca_en", R"({"keys": ["hello", "only_en", "empty"], "values": ["Hello", "English only", ""]})");
        assets.Put("loca_de", R"({"keys": ["hello"], "values": ["Hallo"]})");
        assets.Put("loca_fr", R"({"keys": ["hello"], "values": ["Bonjour"]})");
    }
    // The override outlives the fixture, so it is cleared for the tests that follow.
    void TearDown() override { engine::DeviceLanguage::Set(std::nullopt); }

    // Starts the service on a device in `device`; returns the failure message, empty on success.
    std::string Start(SystemLanguage device) {
        engine::DeviceLanguage::Set(device);
        // Success clears the text and failure replaces it. If neither callback runs, this text
        // remains and the test fails instead of passing unnoticed.
        std::string failure = "(no report)";
        // The callbacks capture a local by reference, which works because the in-memory source
        // lets loading finish before StartLoading returns.
        service.StartLoading([&] { failure.clear(); }, [&](const std::string& message) { failure = message; });
        return failure;
    }
};

TEST_F(LocalisationFixture, StartsInTheDeviceLanguageMappedByTheConfiguration) {
    const struct {
        SystemLanguage device;
        Languages expected;
        const char* hello;
        int signals;
        int germanLoads;
    } cases[] = {
        // The default language's device: its dictionary is loaded once and nothing is announced.
        {SystemLanguage::English, Languages::en, "Hello", 0, 0},
        {SystemLanguage::German, Languages::de, "Hallo", 1, 1},
        // Not in the configuration: the default language.
        {SystemLanguage::Japanese, Languages::en, "Hello", 0, 0},
        {SystemLanguage::Unknown, Languages::en, "Hello", 0, 0},
    };
    for (const auto& c : cases) {
        // Each case needs a service that has never been started. The bus and the assets are
        // shared, so their records are cleared to make the counts belong to this case alone.
        LocalisationService fresh{assets, bus};
        changes.clear();
        assets.ClearRequests();
        engine::DeviceLanguage::Set(c.device);
        bool ok = false;
        fresh.StartLoading([&] { ok = true; }, [](const std::string&) {});
        ASSERT_TRUE(ok);
        EXPECT_TRUE(fresh.Initialized());
        EXPECT_EQ(fresh.LoadingProgress(), 1.0f);
        EXPECT_EQ(fresh.SelectedLanguage(), c.expected);
        // True for the English device and for both devices that fell back to the default.
        EXPECT_EQ(fresh.IsUsingDefaultLanguage(), c.expected == Languages::en);
        EXPECT_EQ(fresh.GetPhrase("hello"), c.hello);
        EXPECT_EQ(changes.size(), size_t(c.signals));
        // The default dictionary is loaded once in every case because it serves as the fallback
        // too. A German device therefore makes two dictionary requests, one for English and one
        // for German, and announces one change.
        EXPECT_EQ(assets.Requests("loca_en"), 1);
        EXPECT_EQ(assets.Requests("loca_de"), c.germanLoads);
    }
}

TEST_F(LocalisationFixture, TheStoredLanguageChoiceIsNotRead) {
    // The player picked German earlier; an English device starts in English all the same.
    ASSERT_EQ(Start(SystemLanguage::English), "");
    service.SetLanguage(Languages::de);
    // A second service on the same assets stands for the next start of the game. It has to work
    // out the language from the device alone.
    LocalisationService nextRun{assets, bus};
    engine::DeviceLanguage::Set(SystemLanguage::English);
    nextRun.StartLoading([] {}, [](const std::string&) {});
    EXPECT_EQ(nextRun.SelectedLanguage(), Languages::en);
}

TEST_F(LocalisationFixture, LooksUpTheSelectedLanguageThenTheDefault) {
    ASSERT_EQ(Start(SystemLanguage::German), "");
    EXPECT_EQ(service.GetPhrase("hello"), "Hallo");
    EXPECT_EQ(service.GetPhrase("only_en"), "English only");  // only in the default language
    // Skips the selected language, so the English text appears although German is active.
    EXPECT_EQ(service.GetPhraseFromFallbackDictionary("hello"), "Hello");
    EXPECT_FALSE(log.Contains("is not found", engine::LogLevel::Error));

    // On a miss the output argument must keep its old value, so callers can put their own default
    // in it first.
    std::string phrase = "unchanged";
    EXPECT_FALSE(service.TryGetPhrase("nowhere", phrase));
    EXPECT_EQ(phrase, "unchanged");
    // Checked before the GetPhrase call below, which logs this very key.
    EXPECT_FALSE(log.Contains("nowhere"));  // TryGetPhrase is silent

    EXPECT_EQ(service.GetPhrase("nowhere"), std::nullopt);
    EXPECT_TRUE(log.Contains("Localisation key 'nowhere' is not found!", engine::LogLevel::Error));
    // Uses a different key, so the error found in the log cannot be the one from the lookup
    // before.
    EXPECT_EQ(service.GetPhraseFromFallbackDictionary("nowhere_fb"), std::nullopt);
    EXPECT_TRUE(log.Contains("Localisation key 'nowhere_fb' is not found!", engine::LogLevel::Error));
}

TEST_F(LocalisationFixture, ChangingTheLanguage) {
    ASSERT_EQ(Start(SystemLanguage::English), "");
    // Drops the requests made while starting, so the later count of zero covers the language
    // changes alone.
    assets.ClearRequests();

    service.SetLanguage(Languages::en);  // already selected: no signal, no load
    EXPECT_TRUE(changes.empty());

    service.SetLanguage(Languages::fr);
    EXPECT_EQ(changes, std::vector<Languages>{Languages::fr});
    EXPECT_EQ(service.GetPhrase("hello"), "Bonjour");
    // Selecting French again must not add a second signal.
    service.SetLanguage(Languages::fr);
    EXPECT_EQ(changes.size(), 1u);

    // Back to the default: the kept fallback, no new load.
    service.SetLanguage(SystemLanguage::English);
    EXPECT_EQ(changes.back(), Languages::en);
    EXPECT_EQ(assets.Requests("loca_en"), 0);
    EXPECT_EQ(service.GetPhrase("hello"), "Hello");

    // A language without a dictionary is not selected.
    service.SetLanguage(Languages::ru);
    EXPECT_EQ(service.SelectedLanguage(), Languages::en);
    // The two signals are French and the return to English. The failed choice of Russian announces
    // nothing.
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_TRUE(log.Contains("'loca_ru'", engine::LogLevel::Error));
}

TEST_F(LocalisationFixture, SupportedLanguagesAndNamesFollowTheConfiguration) {
    ASSERT_EQ(Start(SystemLanguage::English), "");
    // Copied into a list of pairs so that the order is compared too: it follows the configuration.
    std::vector<std::pair<Languages, std::string>> listed(service.SupportedLanguages().begin(),
                                                          service.SupportedLanguages().end());
    const std::vector<std::pair<Languages, std::string>> expected{
        {Languages::en, "English"}, {Languages::de, "Deutsch"}, {Languages::fr, "Francais"}};
    EXPECT_EQ(listed, expected);
}

TEST_F(LocalisationFixture, AMissingAssetFailsTheStepNamingIt) {
    // On a German device all three assets are needed, so removing any one of them has to stop the
    // start.
    for (const char* missing : {"LocaMappingConfig", "loca_en", "loca_de"}) {
        kq::test::MemoryAssetSource partial;
        partial.Put("LocaMappingConfig", kMapping);
        partial.Put("loca_en", R"({"keys": [], "values": []})");
        partial.Put("loca_de", R"({"keys": [], "values": []})");
        partial.Remove(missing);
        LocalisationService broken{partial, bus};
        engine::DeviceLanguage::Set(SystemLanguage::German);
        std::string failure;
        bool succeeded = false;
        broken.StartLoading([&] { succeeded = true; }, [&](const std::string& message) { failure = message; });
        EXPECT_FALSE(succeeded) << missing;
        // The quotes are part of the search, so the message must name exactly this asset, for
        // instance 'loca_de'.
        EXPECT_NE(failure.find(std::string("'") + missing + "'"), std::string::npos) << failure;
        EXPECT_FALSE(broken.Initialized());
    }
}

TEST_F(LocalisationFixture, ResetOnlyMarksTheServiceUninitialised) {
    ASSERT_EQ(Start(SystemLanguage::German), "");
    bool reset = false;
    // Reset reports success through its first callback and sets the progress back to zero.
    // Dictionaries and selection stay, which is why the German phrase is still found afterwards.
    service.Reset([&] { reset = true; }, [](const std::string&) {});
    EXPECT_TRUE(reset);
    EXPECT_FALSE(service.Initialized());
    EXPECT_EQ(service.LoadingProgress(), 0.0f);
    EXPECT_EQ(service.GetPhrase("hello"), "Hallo");
    // A service that was reset can be started again.
    EXPECT_EQ(Start(SystemLanguage::German), "");
    EXPECT_TRUE(service.Initialized());
}

TEST(LocaDictionaryTest, AddKeepsTheFirstTextOfAKey) {
    LocaDictionary dictionary;
    dictionary.Add("a", "1");
    dictionary.Add("b", "2");
    // The repeated key is ignored altogether: its text stays "1", and it is not listed twice among
    // the keys.
    dictionary.Add("a", "3");
    EXPECT_EQ(dictionary.keys, (std::vector<std::string>{"a", "b"}));
    const auto map = dictionary.GetDictionary();
    EXPECT_EQ(map.at("a"), "1");
    EXPECT_EQ(map.size(), 2u);
}

// Adds a running scene, since the text component does its work as part of a game object's life in
// the frame loop.
class LocaTextFixture : public LocalisationFixture {
protected:
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};

    void SetUp() override {
        // Overriding SetUp hides the base version, so the signal and the dictionaries must be set
        // up by calling it explicitly.
        LocalisationFixture::SetUp();
        scenes.RegisterScene("ui", 0, {});
        scenes.LoadScene("ui", engine::LoadSceneMode::Additive);
        loop.RunFrame();
    }
    template <class TLabel = ui::Label>
    std::pair<TLabel*, LocaText*> Make(const std::string& name, const std::string& key) {
        auto& object = scenes.CreateObject(name);
        auto* label = &object.AddComponent<TLabel>();
        auto& text = object.AddComponent<LocaText>();
        // The key and the services are handed over before the first frame runs, because that frame
        // is when the label gets its text.
        text.locaKey = key;
        // Called by hand here to supply the bus and the service to the component.
        text.Constructor(bus, service);
        return {label, &text};
    }
};

TEST_F(LocaTextFixture, ShowsThePhraseAndFollowsLanguageChangesUntilDestroyed) {
    ASSERT_EQ(Start(SystemLanguage::English), "");
    auto [label, text] = Make("title", "hello");
    const engine::Color blue{0.0f, 0.0f, 1.0f, 1.0f};
    // A colour other than the default shows that a phrase that was found leaves the label's colour
    // alone.
    label->SetColor(blue);
    loop.RunFrame();
    EXPECT_EQ(label->Text(), "Hello");
    EXPECT_EQ(label->GetColor(), blue);

    service.SetLanguage(Languages::de);
    // No frame runs in between: the signal updates the label at once.
    EXPECT_EQ(label->Text(), "Hallo");

    scenes.Destroy(label->GetGameObject());
    // The frame lets the destruction take effect before subscribers are counted.
    loop.RunFrame();
    const size_t before = bus.SubscriberCount<LocaChangeSignal>();
    service.SetLanguage(Languages::fr);  // the destroyed label no longer listens
    EXPECT_EQ(bus.SubscriberCount<LocaChangeSignal>(), before);
    // A component that failed to unsubscribe would make this 2 and would be called on a destroyed
    // label.
    EXPECT_EQ(before, 1u);  // only the fixture's own handler
}

TEST_F(LocaTextFixture, AMissingOrEmptyPhraseShowsTheKeyInRed) {
    ASSERT_EQ(Start(SystemLanguage::English), "");
    // The first key is in no dictionary, the second has an empty text. Both are treated alike, so
    // a gap in the translations is visible on screen.
    for (const char* key : {"no_such_key", "empty"}) {
        auto [label, text] = Make(key, key);
        loop.RunFrame();
        EXPECT_EQ(label->Text(), key);
        EXPECT_EQ(label->GetColor(), engine::Color::Red()) << key;
    }
}

TEST_F(LocaTextFixture, PrefersTheRichTextLabelAndReportsAnObjectWithoutLabel) {
    ASSERT_EQ(Start(SystemLanguage::English), "");
    auto& object = scenes.CreateObject("both");
    auto& plain = object.AddComponent<ui::Label>();
    // With both kinds of label on one object just the rich one is filled, and the plain one stays
    // empty.
    auto& rich = object.AddComponent<ui::RichTextLabel>();
    auto& text = object.AddComponent<LocaText>();
    text.locaKey = "hello";
    text.Constructor(bus, service);

    // Has no label at all. The error must name the object so it can be found in the scene.
    auto& bare = scenes.CreateObject("Bare").AddComponent<LocaText>();
    bare.locaKey = "hello";
    bare.Constructor(bus, service);
    loop.RunFrame();

    EXPECT_EQ(rich.Text(), "Hello");
    EXPECT_EQ(plain.Text(), "");
    EXPECT_TRUE(log.Contains("GameObject 'Bare' with LocaText component don't have a text component.",
                             engine::LogLevel::Error));
}

TEST_F(LocaTextFixture, WhileTheServiceIsUninitialisedTheLabelKeepsItsText) {
    ASSERT_EQ(Start(SystemLanguage::English), "");
    auto [label, text] = Make("title", "hello");
    loop.RunFrame();
    service.Reset([] {}, [](const std::string&) {});
    // The label must not look up its phrase while the service is uninitialised, so it keeps the
    // English text.
    service.SetLanguage(Languages::de);
    EXPECT_EQ(label->Text(), "Hello");
}

// The shipped dictionaries: every language loads through the shipped mapping and carries the
// seven duration patterns with the placeholders the duration formatter fills.
TEST(ShippedLocalisationTest, EveryLanguageHasTheDurationPatterns) {
    // The source directory comes from the build, so the test does not depend on the working
    // directory.
    const std::filesystem::path folder = std::filesystem::path(QB_SOURCE_DIR) / "content/commons_loca";
    kq::test::MemoryAssetSource shipped;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The file name without its extension becomes the asset name the service asks for.
        shipped.Put(entry.path().stem().string(), text.str());
    }
    di::SignalBus bus;
    bus.DeclareSignal<LocaChangeSignal>();
    LocalisationService service{shipped, bus};
    engine::DeviceLanguage::Set(SystemLanguage::English);
    bool ok = false;
    service.StartLoading([&] { ok = true; }, [](const std::string&) {});
    ASSERT_TRUE(ok);
    EXPECT_EQ(service.SupportedLanguages().Count(), 7u);
    const char* keys[] = {"common_duration_format_days", "common_duration_format_days_no_zero_hours",
                          "common_duration_format_hours", "common_duration_format_hours_no_zero_minutes",
                          "common_duration_format_minutes", "common_duration_format_minutes_no_zero_seconds",
                          "common_duration_format_seconds"};
    // Runs parallel to the keys above: true where the pattern shows two units. The patterns that
    // leave out a zero unit and the seconds pattern have one placeholder. Both arrays must stay in
    // the same order.
    const bool twoParts[] = {true, false, true, false, true, false, false};
    for (const auto& [language, name] : service.SupportedLanguages()) {
        EXPECT_FALSE(name.empty());
        service.SetLanguage(language);
        // A language that fails to load leaves the previous one selected, and the checks below
        // would then test that one a second time. This stops the test instead.
        ASSERT_EQ(service.SelectedLanguage(), language);
        for (size_t i = 0; i < 7; ++i) {
            std::string phrase;
            ASSERT_TRUE(service.TryGetPhrase(keys[i], phrase)) << kq::lib::localisation::LanguageCode(language);
            EXPECT_NE(phrase.find("{0}"), std::string::npos) << phrase;
            // Checked in both directions: a missing second placeholder would lose a value, and a
            // surplus one in a one-part pattern would have no value to fill it.
            EXPECT_EQ(phrase.find("{1}") != std::string::npos, twoParts[i]) << phrase;
        }
    }
    engine::DeviceLanguage::Set(engine::SystemLanguage::German);
    // GetSystemLanguage translates the device language into one the service can select.
    service.SetLanguage(service.GetSystemLanguage());
    std::string days;
    service.TryGetPhrase("common_duration_format_days", days);
    EXPECT_EQ(days, "{0} T. {1} Std.");
    // There is no fixture here to clear the device language.
    engine::DeviceLanguage::Set(std::nullopt);
}

}  // namespace
