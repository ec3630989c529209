#pragma once
// The game's gateway to the backend's server functions.
#include <functional>
#include <optional>
#include <string>

#include "foundation/backend/CloudScriptAction.hpp"
#include "foundation/backend/ExecuteCloudScriptResult.hpp"

namespace kq::lib::backend {

// A request record as sent to a server function: the record's full type name (which keys its
// stored copy, e.g. "KQ.QB.PlayFab.LevelCompletedRequest") and its JSON text (an object).
struct CloudScriptParameter {
    std::string TypeName;
    std::string Json;
};

class IPlayFabService {
public:
    using Callback = std::function<void(const std::optional<ExecuteCloudScriptResult>&)>;

    virtual ~IPlayFabService() = default;

    // Calls the server function named after action with the parameter (or none). Queued calls wait
    // behind earlier queued calls. callback (may be empty) gets the answer, or nothing when the call
    // failed for good or was dropped (a locked gateway drops it at once, inside this call); it runs
    // on the main thread. With storeRequestLocally the request is kept in the prefs store under its
    // type name from this call until an answer with a function result arrives.
    virtual void ExecuteCloudScript(CloudScriptAction action, std::optional<CloudScriptParameter> parameter,
                                    std::optional<bool> generatePlayStreamEvent,
                                    std::optional<CloudScriptRevisionOption> revision,
                                    std::optional<int> revisionNumber, Callback callback, bool storeRequestLocally,
                                    ActionExecutionType executionType) = 0;
};

}  // namespace kq::lib::backend
