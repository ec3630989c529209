/*
 * Names the server functions the client can call, along with two choices that go with a call: how
 * it is scheduled and which script revision it runs. A caller passes a CloudScriptAction to
 * IPlayFabService::ExecuteCloudScript with an ActionExecutionType and an optional revision choice.
 * Each enum is followed by a name list, through which engine::EnumNames turns a value into text.
 */
#pragma once
// The backend's server functions. Each value's name is the function name sent to the backend.
#include <cstdint>

#include "platform/engine/EnumNames.hpp"

namespace kq::lib::backend {

enum class CloudScriptAction : std::int32_t {
    GetLivesData = 0,
    LevelCompleted = 1,
    // Its request record, LevelFailedRequest, has no fields, so the argument travels as the empty
    // object rather than being absent.
    LevelFailed = 2,
    ConsumeLives = 3,
    CheatAddLives = 4,
    CheatChangeCurrencyBalance = 5,
    CheatGiveItems = 6,
    OpenGachaChest = 7,
    OpenStarChest = 8,
    InitializePlayer = 9,
    AdVideoWatchedAddLives = 10,
    GetCollectionEventReward = 11,
    OpenLevelChest = 12,
    CheatChangeCurrentLevel = 13,
    CheatChangeCurrentEventLevel = 14,
    CheatClearUserCachedRequests = 15,
    SetAgeGroup = 16,
    SetPlayerName = 17,
    LinkSwrveUserId = 18,
    MigrateUserData = 19,
    ClaimGrulk = 20,
    OpenGrulkSetChest = 21,
    OpenDailyChest = 22,
    CreateGroup = 23,
    JoinGroup = 24,
    LeaveGroup = 25,
    GetGroupData = 26,
    DisableInfiniteLives = 27,
    SearchGroups = 28,
    GetTeammatesOnline = 29,
    UpdateOnlineStatus = 30,
    RequestLives = 31,
    DonateLife = 32,
    GetPlayerQuestsData = 33,
    SetQuestProgress = 34,
    CancelQuest = 35,
    CollectQuestReward = 36,
    CheatResetQuests = 37,
};
// Repeats the enumerators in declaration order. A value added above needs its name here too, and
// renaming one changes which server function is called.
QB_ENUM_NAMES(CloudScriptAction, GetLivesData, LevelCompleted, LevelFailed, ConsumeLives, CheatAddLives,
              CheatChangeCurrencyBalance, CheatGiveItems, OpenGachaChest, OpenStarChest, InitializePlayer,
              AdVideoWatchedAddLives, GetCollectionEventReward, OpenLevelChest, CheatChangeCurrentLevel,
              CheatChangeCurrentEventLevel, CheatClearUserCachedRequests, SetAgeGroup, SetPlayerName,
              LinkSwrveUserId, MigrateUserData, ClaimGrulk, OpenGrulkSetChest, OpenDailyChest, CreateGroup,
              JoinGroup, LeaveGroup, GetGroupData, DisableInfiniteLives, SearchGroups, GetTeammatesOnline,
              UpdateOnlineStatus, RequestLives, DonateLife, GetPlayerQuestsData, SetQuestProgress, CancelQuest,
              CollectQuestReward, CheatResetQuests)

// How a backend call is scheduled: behind earlier queued calls, or at once beside them.
enum class ActionExecutionType : std::int32_t { Queued = 0, Parallel = 1 };
QB_ENUM_NAMES(ActionExecutionType, Queued, Parallel)

// The backend's choice of script revision.
enum class CloudScriptRevisionOption : std::int32_t { Live = 0, Latest = 1, Specific = 2 };
// Specific does not say which revision; the number travels separately, in
// ExecuteCloudScriptRequest::SpecificRevision.
QB_ENUM_NAMES(CloudScriptRevisionOption, Live, Latest, Specific)

}  // namespace kq::lib::backend
