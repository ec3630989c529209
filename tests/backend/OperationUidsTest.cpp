/*
 * Checks the operation ids built for backend calls, form by form. A table pairs each builder with
 * the pattern its whole id must match and a flag saying whether the id carries a GUID. One loop
 * then calls each builder repeatedly, matching every id and collecting the results in a set, so a
 * single pass covers both the text and the repeat behaviour. An id without a GUID is the same for
 * the same arguments, while one with a GUID differs at every call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>

#include "backend/protocol/OperationUids.hpp"

namespace kq::qb::playfab {
namespace {

// Lower-case hex in groups of 8-4-4-4-12. Upper-case digits or surrounding braces would fail the
// match.
const std::string kGuid = "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}";

struct Form {
    const char* name;
    std::function<std::string()> build;
    std::string pattern;  // the whole id
    bool fresh;           // holds a GUID, so differs at every call
};

TEST(OperationUidsTest, EveryFormAndWhichOnesRepeat) {
    using bubbleshooter::GrulkCharacter;
    // The fixed text has to agree to the letter: OpenLevelChest yields an
    // OpenChapterProgressionChest id, and the join and leave ids run straight from the group id
    // into the GUID with no underscore between them.
    const std::vector<Form> forms = {
        {"LevelCompleted", [] { return OperationUids::LevelCompleted("StandardFunnelProvider", "L7", 6); },
         "levelCompleted_StandardFunnelProvider_L7_6", false},
        {"ConsumeLives", [] { return OperationUids::ConsumeLives(); }, "ConsumeLives_" + kGuid, true},
        {"AdVideoWatchedAddLives", [] { return OperationUids::AdVideoWatchedAddLives("Quillaby_Rewarded_OutOfLives"); },
         "AdVideoWatchedAddLives_Quillaby_Rewarded_OutOfLives_" + kGuid, true},
        {"CollectionEventReward", [] { return OperationUids::CollectionEventReward("cupcakes", 2); },
         "CollectionEventReward_cupcakes_2", false},
        {"OpenStarChest", [] { return OperationUids::OpenStarChest(12); }, "OpenStarChest_12_" + kGuid, true},
        {"OpenLevelChest", [] { return OperationUids::OpenLevelChest(12); }, "OpenChapterProgressionChest_12", false},
        {"ClaimGrulk", [] { return OperationUids::ClaimGrulk(GrulkCharacter::None); }, "ClaimGrulk_None", false},
        {"OpenGrulkSetChest", [] { return OperationUids::OpenGrulkSetChest(); }, "OpenGrulkSetChest_" + kGuid, true},
        {"OpenDailyChest", [] { return OperationUids::OpenDailyChest(); }, "OpenDailyChest_" + kGuid, true},
        {"CreateGroup", [] { return OperationUids::CreateGroup("Bees"); }, "create_Bees", false},
        {"JoinGroup", [] { return OperationUids::JoinGroup("g1"); }, "join_g1" + kGuid, true},
        {"LeaveGroup", [] { return OperationUids::LeaveGroup("g1"); }, "leave_g1" + kGuid, true},
        {"RequestLives", [] { return OperationUids::RequestLives(); }, "RequestLives_" + kGuid, true},
        {"DonateLife", [] { return OperationUids::DonateLife(); }, "DonateLife_" + kGuid, true},
        {"GetPlayerQuestsData", [] { return OperationUids::GetPlayerQuestsData(); }, "GetPlayerQuestsData_" + kGuid, true},
        {"SetQuestProgress", [] { return OperationUids::SetQuestProgress(); }, "SetQuestProgress_" + kGuid, true},
        {"CancelQuest", [] { return OperationUids::CancelQuest("q5"); }, "CancelQuest_q5", false},
        {"CollectQuestReward", [] { return OperationUids::CollectQuestReward("q5"); }, "CollectQuestReward_q5", false},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        std::set<std::string> ids;
        // Patterns are compiled as regular expressions, so a new form whose text holds a dot or
        // bracket must escape it.
        const std::regex pattern(form.pattern);
        for (int i = 0; i < 20; ++i) {
            const std::string id = form.build();
            EXPECT_TRUE(std::regex_match(id, pattern)) << id;
            ids.insert(id);
        }
        // Twenty calls leave twenty entries when each id is new, and one entry when the id is
        // repeatable.
        EXPECT_EQ(ids.size(), form.fresh ? 20u : 1u);
    }
}

}  // namespace
}  // namespace kq::qb::playfab
