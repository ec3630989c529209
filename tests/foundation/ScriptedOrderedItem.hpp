#pragma once
// Start-up items driven by the test: they keep the callbacks of each start and report only
// when told (or at once, when scripted so).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/startup/IOrderedInitItem.hpp"
#include "foundation/startup/IOrderedReinitItem.hpp"
#include "foundation/startup/IOrderedResetItem.hpp"

namespace test_support {

using kq::lib::startup::OnFailure;
using kq::lib::startup::OnSuccess;

class ScriptedInitItem : public kq::lib::startup::IOrderedInitItem {
public:
    explicit ScriptedInitItem(std::string message = {}) : message_(std::move(message)) {}

    float LoadingProgress() const override { return progress; }
    std::string LoadingMessage() const override { return message_; }
    void StartLoading(OnSuccess onSuccess, OnFailure onFailure) override {
        ++starts;
        Keep(std::move(onSuccess), std::move(onFailure));
    }

    // Reports with the callbacks of the latest start (or reset).
    void Succeed() { success(); }
    void Fail(const std::string& message) { failure(message); }

    float progress = 0.0f;
    int starts = 0;
    // When set, the item reports this outcome from inside the call: "" succeeds, else fails.
    std::optional<std::string> reportAtOnce;
    OnSuccess success;
    OnFailure failure;

protected:
    void Keep(OnSuccess onSuccess, OnFailure onFailure) {
        success = std::move(onSuccess);
        failure = std::move(onFailure);
        if (!reportAtOnce) return;
        if (reportAtOnce->empty()) {
            success();
        } else {
            failure(*reportAtOnce);
        }
    }

private:
    std::string message_;
};

class ScriptedResetItem : public ScriptedInitItem, public kq::lib::startup::IOrderedResetItem {
public:
    using ScriptedInitItem::ScriptedInitItem;
    void Reset(OnSuccess onSuccess, OnFailure onFailure) override {
        ++resets;
        Keep(std::move(onSuccess), std::move(onFailure));
    }
    int resets = 0;
};

class ScriptedReinitItem : public ScriptedInitItem, public kq::lib::startup::IOrderedReinitItem {
public:
    using ScriptedInitItem::ScriptedInitItem;
};

// Records the outcome a group or an item reports.
struct Outcome {
    int successes = 0;
    std::vector<std::string> failures;
    OnSuccess Success() {
        return [this] { ++successes; };
    }
    OnFailure Failure() {
        return [this](const std::string& message) { failures.push_back(message); };
    }
};

}  // namespace test_support
