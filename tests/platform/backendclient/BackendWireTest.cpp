/*
 * Checks the translation between HTTP responses and backend results in both directions, together
 * with call addresses, error code names and the process-wide client settings. Decoding is
 * table-driven: each response must give either data or an error with a code and a message,
 * whatever the body looks like. Encoded answers are compared as exact text and then decoded again,
 * so both sides of the format are held to the same shape.
 */
#include <gtest/gtest.h>

#include "platform/backendclient/BackendSettings.hpp"
#include "platform/backendclient/BackendWire.hpp"
#include "platform/engine/Log.hpp"

namespace backendclient {
namespace {

// A status of 0 with an error text stands for a request that got no HTTP answer.
net::Response Answer(int status, std::string body, std::string error = {}) {
    net::Response response;
    response.status = status;
    response.body = std::move(body);
    response.error = std::move(error);
    return response;
}

TEST(BackendWireTest, EveryResponseDecodesToDataOrAnError) {
    // httpCode and code are compared only for failing cases, so successful rows leave them at
    // zero.
    struct Case {
        const char* name;
        net::Response response;
        bool succeeds;
        int httpCode;
        BackendErrorCode code;
    };
    // The rows fall into three kinds. A body with a "data" key succeeds, even when its value is
    // null. A well-formed "error" keeps its numeric code, known or not, but takes the HTTP status
    // from the response: 401 outside and 400 inside gives 401. Everything else, such as broken
    // JSON, a list or a code that is text or too large for an int, becomes ConnectionError with
    // the status kept.
    const std::vector<Case> cases = {
        {"data object", Answer(200, R"({"data":{"a":1}})"), true, 0, {}},
        {"data null", Answer(200, R"({"data":null})"), true, 0, {}},
        {"backend error", Answer(400, R"({"error":{"HttpCode":400,"Error":1000,"ErrorMessage":"bad"}})"), false, 400,
         BackendErrorCode::InvalidParams},
        {"status wins over the body's code", Answer(401, R"({"error":{"HttpCode":400,"Error":9002,"ErrorMessage":"x"}})"),
         false, 401, BackendErrorCode::NotAuthenticated},
        {"unknown code kept", Answer(400, R"({"error":{"HttpCode":400,"Error":4321,"ErrorMessage":"x"}})"), false, 400,
         static_cast<BackendErrorCode>(4321)},
        {"refused connection", Answer(0, "", "Connection"), false, 0, BackendErrorCode::ConnectionError},
        {"aborted", Answer(0, "", std::string(net::kAbortedError)), false, 0, BackendErrorCode::RequestDropped},
        {"not json", Answer(200, "<html>"), false, 200, BackendErrorCode::ConnectionError},
        {"json but no data", Answer(200, R"({"other":1})"), false, 200, BackendErrorCode::ConnectionError},
        {"a list", Answer(200, R"([1,2])"), false, 200, BackendErrorCode::ConnectionError},
        {"error without code", Answer(500, R"({"error":{"ErrorMessage":"x"}})"), false, 500,
         BackendErrorCode::ConnectionError},
        {"error code as text", Answer(500, R"({"error":{"Error":"1000","ErrorMessage":"x"}})"), false, 500,
         BackendErrorCode::ConnectionError},
        {"error code out of range", Answer(500, R"({"error":{"Error":99999999999,"ErrorMessage":"x"}})"), false, 500,
         BackendErrorCode::ConnectionError},
        {"empty body on 502", Answer(502, ""), false, 502, BackendErrorCode::ConnectionError},
        {"truncated", Answer(200, R"({"data":{"a":)"), false, 200, BackendErrorCode::ConnectionError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BackendResult result = BackendWire::Decode(c.response);
        ASSERT_EQ(result.Succeeded(), c.succeeds);
        if (c.succeeds) {
            // The null row passes here too: data that is JSON null still counts as present.
            EXPECT_TRUE(result.Data.has_value());
            continue;
        }
        EXPECT_FALSE(result.Data.has_value());
        EXPECT_EQ(result.Error->HttpCode, c.httpCode);
        EXPECT_EQ(result.Error->Error, c.code);
        // Holds also for rows whose response carries no message, such as the empty 502, so the
        // decoder has to supply a text itself.
        EXPECT_FALSE(result.Error->ErrorMessage.empty());
    }
}

TEST(BackendWireTest, ServerAnswersReadBackAsTheyWereMeant) {
    const BackendError error{409, BackendErrorCode::ServiceBusy, "Too many waiting requests"};
    const net::Response failure = BackendWire::ErrorResponse(error);
    EXPECT_EQ(failure.status, 409);
    // Pins the key order as well as the values: HttpCode comes first, which is not alphabetical.
    EXPECT_EQ(failure.body, R"({"error":{"HttpCode":409,"Error":9006,"ErrorMessage":"Too many waiting requests"}})");
    EXPECT_EQ(BackendWire::Decode(failure).Error, error);

    const net::Response success = BackendWire::SuccessResponse(Json{{"PlayFabId", "P1"}});
    EXPECT_EQ(success.status, 200);
    EXPECT_EQ(success.body, R"({"data":{"PlayFabId":"P1"}})");
    EXPECT_EQ(BackendWire::Decode(success).Data, (Json{{"PlayFabId", "P1"}}));
}

TEST(BackendWireTest, CallAddressesAndTheirNames) {
    EXPECT_EQ(BackendWire::CallUrl("http://127.0.0.1:8787", "GetTime"), "http://127.0.0.1:8787/Client/GetTime");
    // A trailing slash on the base address must not be doubled.
    EXPECT_EQ(BackendWire::CallUrl("backend://local/", "GetTime"), "backend://local/Client/GetTime");
    EXPECT_EQ(BackendWire::CallNameOf("/Client/GetTime"), "GetTime");
    // The query is cut off before the name is taken. An empty name is the answer for a path that
    // is no call: nothing after the prefix, a further slash, or another prefix.
    EXPECT_EQ(BackendWire::CallNameOf("/Client/GetTime?x=1"), "GetTime");
    EXPECT_EQ(BackendWire::CallNameOf("/Client/"), "");
    EXPECT_EQ(BackendWire::CallNameOf("/Client/a/b"), "");
    EXPECT_EQ(BackendWire::CallNameOf("/Server/GetTime"), "");
}

TEST(BackendWireTest, ErrorCodesAreNamedOrNumbered) {
    EXPECT_EQ(ErrorCodeText(BackendErrorCode::LinkedIdentifierAlreadyClaimed), "LinkedIdentifierAlreadyClaimed");
    EXPECT_EQ(static_cast<int>(BackendErrorCode::LinkedIdentifierAlreadyClaimed), 1184);
    EXPECT_EQ(static_cast<int>(BackendErrorCode::NoMatchingCatalogItemForReceipt), 1178);
    // A code without a name is shown as its decimal number, so an unknown backend error stays
    // identifiable in text.
    EXPECT_EQ(ErrorCodeText(static_cast<BackendErrorCode>(77)), "77");
}

TEST(BackendWireTest, SettingsAreWrittenOncePerStart) {
    engine::CaptureLogSink log;
    // The settings are static and outlive a test, so they are reset here and again at the end to
    // keep other tests independent.
    BackendClientSettings::Reset();
    EXPECT_FALSE(BackendClientSettings::Current().has_value());
    const BackendSettings first{"QB", "http://127.0.0.1:1", 5};
    EXPECT_TRUE(BackendClientSettings::Set(first));
    EXPECT_TRUE(BackendClientSettings::Set(first)) << "the same values again are no change";
    // A differing second write returns false, logs an error and leaves the first values in force.
    EXPECT_FALSE(BackendClientSettings::Set(BackendSettings{"Other", "http://127.0.0.1:1", 5}));
    EXPECT_EQ(BackendClientSettings::Current(), first);
    EXPECT_TRUE(log.Contains("written once per start", engine::LogLevel::Error));
    BackendClientSettings::Reset();
}

}  // namespace
}  // namespace backendclient
