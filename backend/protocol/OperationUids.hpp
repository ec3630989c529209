#pragma once
// The operation ids of the mutating server-function requests. The forms with a GUID (fresh, 36
// lower-case characters) are new at every call; the others repeat for the same operation, so that
// the server recognises the same thing asked again.
#include <string>
#include <string_view>

#include "foundation/GrulkCharacter.hpp"

namespace kq::qb::playfab {

class OperationUids {
public:
    // "levelCompleted_{provider class}_{level id}_{provider's current level}"
    static std::string LevelCompleted(const std::string& providerClassName, const std::string& levelId,
                                      int currentLevel);
    static std::string ConsumeLives();                                    // "ConsumeLives_{GUID}"
    static std::string AdVideoWatchedAddLives(std::string_view placement);  // "AdVideoWatchedAddLives_{placement}_{GUID}"
    static std::string CollectionEventReward(std::string_view eventId, int rewardIndex);  // "CollectionEventReward_{id}_{index}"
    static std::string OpenStarChest(int currentLevel);                   // "OpenStarChest_{level}_{GUID}"
    static std::string OpenLevelChest(int currentLevel);                  // "OpenChapterProgressionChest_{level}"
    static std::string ClaimGrulk(bubbleshooter::GrulkCharacter character);  // "ClaimGrulk_{character name}"
    static std::string OpenGrulkSetChest();                               // "OpenGrulkSetChest_{GUID}"
    static std::string OpenDailyChest();                                  // "OpenDailyChest_{GUID}"
    static std::string CreateGroup(std::string_view teamName);            // "create_{name}"
    static std::string JoinGroup(std::string_view groupId);               // "join_{id}{GUID}"
    static std::string LeaveGroup(std::string_view ownGroupId);           // "leave_{id}{GUID}"
    static std::string RequestLives();                                    // "RequestLives_{GUID}"
    static std::string DonateLife();                                      // "DonateLife_{GUID}"
    static std::string GetPlayerQuestsData();                             // "GetPlayerQuestsData_{GUID}"
    static std::string SetQuestProgress();                                // "SetQuestProgress_{GUID}"
    static std::string CancelQuest(std::string_view questId);             // "CancelQuest_{id}"
    static std::string CollectQuestReward(std::string_view questId);      // "CollectQuestReward_{id}"
};

}  // namespace kq::qb::playfab
