// The tutorial's content as the source tree holds it: every text key a lesson asks for, in every
// language, and every template a lesson or tutorial screen names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "level_ui/tutorial/GuidedSteps.hpp"
#include "level_ui/tutorial/LessonStates.hpp"
#include "level_ui/tutorial/VillageTutorial.hpp"
#include "level_ui/tutorial/PowerUpLesson.hpp"
#include "level_ui/tutorial/TutorialScreenRegistration.hpp"

namespace {

namespace fs = std::filesystem;
namespace ftue = kq::qb::ftue;
namespace states = kq::qb::ftue::states;
using Base = ftue::BaseFTUEState;

// The root comes from the QB_SOURCE_DIR macro fixed at compile time, and the paths to the
// settings, texts and templates are all built from it.
fs::path Content() { return fs::path(QB_SOURCE_DIR) / "content"; }

// Every key has a text in each of the seven languages.
void ExpectInEveryLanguage(const std::vector<std::string>& keys);

// The keys a lesson at level index i asks for.
std::vector<std::string> KeysOf(const states::Lesson& lesson, int i) {
    // The level index counts from zero while the key counts from one, so index 109 asks for
    // ftue_lvl_0110. Two lessons share index 4, and popupIndex is the only argument that can keep
    // their popup keys apart.
    std::vector<std::string> keys{Base::LocalizedKey(Base::LOCA_KEY_BUBBLESHOOTER_POPUP_HEAD, i, lesson.popupIndex),
                                  Base::LocalizedKey(Base::LOCA_KEY_BUBBLESHOOTER_POPUP_DESCRIPTION, i, lesson.popupIndex)};
    if (lesson.dialogStep) keys.push_back(Base::LocalizedKey(Base::LOCA_KEY_BUBBLESHOOTER_DIALOG_DESCRIPTION, i, 0));
    return keys;
}

TEST(TutorialContent, EveryKeyTheLessonsAskForIsInEveryLanguage) {
    std::vector<std::string> keys{Base::LOCA_KEY_FTUE_DIALOG_CONTINUE};
    // The list is kept by hand: a new lesson is checked only once it is added here with its
    // zero-based level, and the count below must then grow by two, or by three if it has a dialog
    // step.
    const std::pair<const states::Lesson*, int> lessons[] = {
        {&states::AimingState::kLesson, 0},          {&states::BouncingState::kLesson, 1},
        {&states::SwappingPopupState::kLesson, 2},   {&states::RescueGamemodeState::kLesson, 3},
        {&states::ChargebarState::kLesson, 4},       {&states::GrulkPowerState::kLesson, 4},
        {&states::EscortGamemodeState::kLesson, 9},  {&states::StaticBlockerState::kLesson, 10},
        {&states::Grulkpower2State::kLesson, 14},    {&states::TimeAttackGamemodeState::kLesson, 109},
    };
    for (const auto& [lesson, index] : lessons) {
        for (auto& key : KeysOf(*lesson, index)) keys.push_back(key);
    }
    // The power-up lessons' dialogs.
    for (int index : {7, 12, 25, 47}) keys.push_back(Base::LocalizedKey(Base::LOCA_KEY_BUBBLESHOOTER_DIALOG_DESCRIPTION, index, 0));
    // Traced: 1 continue hint, 20 popup texts for ten lessons (written as 9 * 2 and 2), 7 dialog
    // steps and 4 power-up dialogs give 32. A lesson that gains or loses its dialog step changes
    // the sum.
    EXPECT_EQ(keys.size(), 1u + 9u * 2u + 7u + 2u + 4u);
    ExpectInEveryLanguage(keys);
}

TEST(TutorialContent, EveryMetagameDialogIsInEveryLanguage) {
    // The welcome, chest and guided dialogs at main level index 4, by their dialog indexes.
    std::vector<std::string> keys;
    for (int index : {0, ftue::MetaIntroOpenChestState::DialogIndex, ftue::MetaIntroGotoGrulkCollectionState::DialogIndex,
                      ftue::MetaIntroGrulkClaimState::DialogIndex, ftue::MetaIntroGotoPregameState::DialogIndex,
                      ftue::MetaIntroPressPlayButtonState::DialogIndex}) {
        keys.push_back(Base::LocalizedKey(Base::LOCA_KEY_METAGAME_DIALOG_DESCRIPTION, 4, index));
    }
    // The full unlock at the authored events' unlock level.
    std::ifstream configuration(Content() / "commons_config" / "FTUEConfiguration.json");
    ASSERT_TRUE(configuration.good());
    // A missing unlock level reads as -1, which fails the next check instead of passing unnoticed.
    const int unlockLevel = nlohmann::json::parse(configuration).value("eventsUnlockLevel", -1);
    EXPECT_EQ(unlockLevel, 14);
    keys.push_back(Base::LocalizedKey(Base::LOCA_KEY_METAGAME_DIALOG_DESCRIPTION, unlockLevel, 0));
    // Level index 14 becomes 0015 and dialog index 0 becomes 01, since both are raised by one.
    EXPECT_EQ(keys.back(), "ftue_lvl_0015_mg_dialog_01_desc");
    ExpectInEveryLanguage(keys);
}

void ExpectInEveryLanguage(const std::vector<std::string>& keys) {
    int languages = 0;
    for (const auto& entry : fs::directory_iterator(Content() / "commons_loca")) {
        // rfind with position 0 matches only at the start of the name, so other files in the
        // folder are passed over and not counted.
        if (entry.path().filename().string().rfind("loca_", 0) != 0) continue;
        ++languages;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path());
        const auto texts = nlohmann::json::parse(in);
        std::set<std::string> present;
        for (size_t i = 0; i < texts["keys"].size(); ++i) {
            // The two arrays are parallel: entry i of the values is the text of key i. An empty
            // text counts as missing, so a key without a translation fails.
            if (!texts["values"][i].get<std::string>().empty()) present.insert(texts["keys"][i].get<std::string>());
        }
        for (const auto& key : keys) EXPECT_TRUE(present.count(key)) << key;
    }
    // Without this count a folder with no language files would pass, as the loop would check
    // nothing.
    EXPECT_EQ(languages, 7);
}

TEST(TutorialContent, EveryTemplateALessonOrScreenNamesExists) {
    std::vector<std::string> templates{ftue::states::PowerUpState::PresentTemplate};
    for (const auto* lesson : {&states::AimingState::kLesson, &states::BouncingState::kLesson, &states::SwappingPopupState::kLesson,
                               &states::RescueGamemodeState::kLesson, &states::ChargebarState::kLesson, &states::EscortGamemodeState::kLesson,
                               &states::StaticBlockerState::kLesson, &states::Grulkpower2State::kLesson,
                               &states::TimeAttackGamemodeState::kLesson, &states::GrulkPowerState::kLesson}) {
        templates.emplace_back(lesson->contentTemplate);
    }
    for (const auto& [screen, name] : ftue::TutorialScreenTemplates()) templates.push_back(name);
    // One power-up template, ten lesson templates and three screens make 14.
    EXPECT_EQ(templates.size(), 14u);
    for (const auto& name : templates) {
        const fs::path path = Content() / "commons_ui" / (name + ".json");
        // The assertion ends the test at the first missing file, because parsing an unopened
        // stream would throw and hide which path was wrong.
        ASSERT_TRUE(fs::exists(path)) << path;
        std::ifstream in(path);
        // The name inside the template must equal its file name; an absent field reads as empty
        // and fails.
        EXPECT_EQ(nlohmann::json::parse(in).value("name", ""), name);
    }
}

}  // namespace
