#pragma once
// The call of a server function: its name, its argument (absent for a function called without
// one), whether it writes a play-stream event, and the script revision.
#include <optional>
#include <string>

#include "foundation/backend/CloudScriptAction.hpp"
#include "foundation/backend/JsonDocument.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::lib::backend {

struct ExecuteCloudScriptRequest {
    std::string FunctionName;
    JsonDocument FunctionParameter;
    std::optional<bool> GeneratePlayStreamEvent;
    std::optional<CloudScriptRevisionOption> RevisionSelection;
    std::optional<int> SpecificRevision;

    bool operator==(const ExecuteCloudScriptRequest&) const = default;
};
QB_JSON_RECORD(ExecuteCloudScriptRequest, FunctionName, FunctionParameter, GeneratePlayStreamEvent,
               RevisionSelection, SpecificRevision)

}  // namespace kq::lib::backend
