#pragma once
// The answer of a server function: its result as JSON text, or nothing when the function returned
// nothing or its script failed; a failed script names its error.
//
// On the wire FunctionResult is the function's JSON value itself (not a text holding it).
#include <optional>
#include <string>

#include "foundation/serialization/JsonRecord.hpp"

namespace kq::lib::backend {

struct ScriptExecutionError {
    std::string Error;    // the error's name, for example "UnknownCall"
    std::string Message;
    std::string StackTrace;

    bool operator==(const ScriptExecutionError&) const = default;
};
QB_JSON_RECORD(ScriptExecutionError, Error, Message, StackTrace)

struct ExecuteCloudScriptResult {
    std::string FunctionName;
    std::optional<std::string> FunctionResult;
    std::optional<ScriptExecutionError> Error;

    bool operator==(const ExecuteCloudScriptResult&) const = default;
};

}  // namespace kq::lib::backend

namespace kq::lib::serialization {

template <>
struct JsonCodec<backend::ExecuteCloudScriptResult> {
    static void Write(Json& j, const backend::ExecuteCloudScriptResult& v) {
        j = Json::object();
        j["FunctionName"] = v.FunctionName;
        if (v.FunctionResult) {
            Json value = Json::parse(*v.FunctionResult, nullptr, false);
            j["FunctionResult"] = value.is_discarded() ? Json(*v.FunctionResult) : std::move(value);
        } else {
            j["FunctionResult"] = nullptr;
        }
        JsonCodec<std::optional<backend::ScriptExecutionError>>::Write(j["Error"], v.Error);
    }
    static void Read(const Json& j, backend::ExecuteCloudScriptResult& v) {
        if (j.is_null()) {
            v = {};
            return;
        }
        if (!j.is_object()) detail::Fail(std::string("expected an object, found ") + detail::KindOf(j));
        if (const auto it = j.find("FunctionName"); it != j.end()) {
            try {
                JsonCodec<std::string>::Read(*it, v.FunctionName);
            } catch (const JsonReadError& e) {
                throw e.Within("FunctionName");
            }
        }
        if (const auto it = j.find("FunctionResult"); it != j.end()) {
            if (it->is_null()) v.FunctionResult.reset();
            else v.FunctionResult = it->dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        if (const auto it = j.find("Error"); it != j.end()) {
            try {
                JsonCodec<std::optional<backend::ScriptExecutionError>>::Read(*it, v.Error);
            } catch (const JsonReadError& e) {
                throw e.Within("Error");
            }
        }
    }
};

}  // namespace kq::lib::serialization
