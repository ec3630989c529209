/*
 * Carries one status of an Init run from OrderedItemService to listeners on the bus, fixed when it
 * is built.
 */
#pragma once
// Progress of a start-up run: rising percentages, then its end (done or failed).
#include <string>
#include <utility>

namespace kq::lib::startup {

class OrderedInitStatusSignal {
public:
    OrderedInitStatusSignal(float percentageProgress, std::string statusMessage, bool isLoadingCompleted, bool hasError)
        : percentageProgress_(percentageProgress),
          statusMessage_(std::move(statusMessage)),
          isLoadingCompleted_(isLoadingCompleted),
          hasError_(hasError) {}

    float PercentageProgress() const { return percentageProgress_; }
    const std::string& StatusMessage() const { return statusMessage_; }
    bool IsLoadingCompleted() const { return isLoadingCompleted_; }
    bool HasError() const { return hasError_; }

private:
    // Holds the last announced value on failure, so it is -1 if no progress was announced first.
    float percentageProgress_;
    std::string statusMessage_;
    // OrderedItemService sends true with hasError_ false at the end, and the reverse on failure.
    bool isLoadingCompleted_;
    bool hasError_;
};

}  // namespace kq::lib::startup
