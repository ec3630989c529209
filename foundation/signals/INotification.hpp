#pragma once
// A badge notification on a scene's bus: its id, and whether this firing withdraws it. Each
// notification class is also the signal class of its kind; `ToRemove` is never stored.
// Notifications travel by value, so each one made carries a serial that its copies share: two
// copies are the same notification, two notifications with equal ids are not.
#include <cstdint>
#include <string>

namespace kq::lib::signals {

class INotification {
public:
    INotification() : serial_(NextSerial()) {}
    virtual ~INotification() = default;
    INotification(const INotification&) = default;
    INotification& operator=(const INotification&) = default;

    std::string Id;
    bool ToRemove = false;

    bool IsSameAs(const INotification& other) const { return serial_ == other.serial_; }

private:
    static std::uint64_t NextSerial() {
        static std::uint64_t next = 0;
        return ++next;
    }
    std::uint64_t serial_;
};

}  // namespace kq::lib::signals
