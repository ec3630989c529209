#pragma once
// A service that needs asynchronous preparation before the game can use it.
#include <functional>
#include <string>

namespace kq::lib::startup {

// Reported once by an item when its work has succeeded.
using OnSuccess = std::function<void()>;
// Reported once by an item when its work has failed, with the failure message.
using OnFailure = std::function<void(const std::string& message)>;

class IOrderedInitItem {
public:
    virtual ~IOrderedInitItem() = default;
    // The item's own progress, 0 to 1.
    virtual float LoadingProgress() const = 0;
    // What the item is doing now, as the boot screen shows it.
    virtual std::string LoadingMessage() const = 0;
    // Begins the work; the item later calls exactly one of the two, once.
    virtual void StartLoading(OnSuccess onSuccess, OnFailure onFailure) = 0;
};

}  // namespace kq::lib::startup
