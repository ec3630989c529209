#pragma once
// The answer of a server function: its result as JSON text, or nothing when the function returned
// nothing or its script failed.
#include <optional>
#include <string>

namespace kq::lib::backend {

struct ExecuteCloudScriptResult {
    std::string FunctionName;
    std::optional<std::string> FunctionResult;
};

}  // namespace kq::lib::backend
