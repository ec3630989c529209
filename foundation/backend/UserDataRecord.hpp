#pragma once
// One entry of the player's data on the backend (player data or read-only data) and the answer
// that lists them. LastUpdated is in Unix milliseconds, so two writes in one second differ.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "foundation/serialization/JsonRecord.hpp"
#include "platform/engine/EnumNames.hpp"

namespace kq::lib::backend {

enum class UserDataPermission : std::int32_t { Private = 0, Public = 1 };
QB_ENUM_NAMES(UserDataPermission, Private, Public)

struct UserDataRecord {
    std::string Value;
    std::int64_t LastUpdated = 0;
    std::optional<UserDataPermission> Permission;

    bool operator==(const UserDataRecord&) const = default;
};
QB_JSON_RECORD(UserDataRecord, Value, LastUpdated, Permission)

struct GetUserDataResult {
    std::map<std::string, UserDataRecord> Data;
    std::uint32_t DataVersion = 0;

    bool operator==(const GetUserDataResult&) const = default;
};
QB_JSON_RECORD(GetUserDataResult, Data, DataVersion)

}  // namespace kq::lib::backend
