/*
 * Builds each operation id from a fixed prefix and the parts that tell one operation from another,
 * with a fresh GUID where every call counts as a new operation. An id without a GUID depends on
 * its arguments alone, so asking again with the same arguments gives the same text. For a GUID
 * form, a caller that repeats a request must keep the first id, since a second call here makes a
 * different one.
 */
#include "backend/protocol/OperationUids.hpp"

#include "level/endlevel/GameWonState.hpp"
#include "platform/crypto/SecureRandom.hpp"

namespace kq::qb::playfab {
namespace {

std::string Guid() { return crypto::SecureRandom::NewGuid(); }

// Both views are copied into strings first, because a string and a string_view have no common
// operator+ before C++26.
std::string Join(std::string_view prefix, std::string_view part) { return std::string(prefix) + std::string(part); }

}  // namespace

std::string OperationUids::LevelCompleted(const std::string& providerClassName, const std::string& levelId,
                                          int currentLevel) {
    // The format stays in one place, with the level code.
    return bubbleshooter::GameWonState::OperationUid(providerClassName, levelId, currentLevel);
}

std::string OperationUids::ConsumeLives() { return Join("ConsumeLives_", Guid()); }

std::string OperationUids::AdVideoWatchedAddLives(std::string_view placement) {
    return Join("AdVideoWatchedAddLives_", placement) + "_" + Guid();
}

std::string OperationUids::CollectionEventReward(std::string_view eventId, int rewardIndex) {
    // The index keeps the rewards of one event apart: event "spring" with index 2 gives
    // "CollectionEventReward_spring_2".
    return Join("CollectionEventReward_", eventId) + "_" + std::to_string(rewardIndex);
}

std::string OperationUids::OpenStarChest(int currentLevel) {
    return "OpenStarChest_" + std::to_string(currentLevel) + "_" + Guid();
}

std::string OperationUids::OpenLevelChest(int currentLevel) {
    return "OpenChapterProgressionChest_" + std::to_string(currentLevel);
}

std::string OperationUids::ClaimGrulk(bubbleshooter::GrulkCharacter character) {
    const auto name = engine::EnumNames<bubbleshooter::GrulkCharacter>::Name(character);
    // A value without a name falls back to its number, so 99 would give "ClaimGrulk_99" rather
    // than a bare prefix.
    return Join("ClaimGrulk_", name.empty() ? std::to_string(static_cast<int>(character)) : std::string(name));
}

std::string OperationUids::OpenGrulkSetChest() { return Join("OpenGrulkSetChest_", Guid()); }
std::string OperationUids::OpenDailyChest() { return Join("OpenDailyChest_", Guid()); }
std::string OperationUids::CreateGroup(std::string_view teamName) { return Join("create_", teamName); }
// No separator stands before the GUID; its fixed 36 characters still mark where the group id ends.
std::string OperationUids::JoinGroup(std::string_view groupId) { return Join("join_", groupId) + Guid(); }
std::string OperationUids::LeaveGroup(std::string_view ownGroupId) { return Join("leave_", ownGroupId) + Guid(); }
std::string OperationUids::RequestLives() { return Join("RequestLives_", Guid()); }
std::string OperationUids::DonateLife() { return Join("DonateLife_", Guid()); }
std::string OperationUids::GetPlayerQuestsData() { return Join("GetPlayerQuestsData_", Guid()); }
std::string OperationUids::SetQuestProgress() { return Join("SetQuestProgress_", Guid()); }
std::string OperationUids::CancelQuest(std::string_view questId) { return Join("CancelQuest_", questId); }
std::string OperationUids::CollectQuestReward(std::string_view questId) { return Join("CollectQuestReward_", questId); }

}  // namespace kq::qb::playfab
