#pragma once
// The end of a reset run (done or failed); reset runs announce no progress on the way.
#include <string>
#include <utility>

namespace kq::lib::startup {

class OrderedResetStatusSignal {
public:
    OrderedResetStatusSignal(float percentageProgress, std::string statusMessage, bool isComplete, bool hasError)
        : percentageProgress_(percentageProgress),
          statusMessage_(std::move(statusMessage)),
          isComplete_(isComplete),
          hasError_(hasError) {}

    float PercentageProgress() const { return percentageProgress_; }
    const std::string& StatusMessage() const { return statusMessage_; }
    bool IsComplete() const { return isComplete_; }
    bool HasError() const { return hasError_; }

private:
    float percentageProgress_;
    std::string statusMessage_;
    bool isComplete_;
    bool hasError_;
};

}  // namespace kq::lib::startup
