#pragma once
// A feature that exists only between a start and an end date (UTC): the window is open while
// start <= now < end.
#include <string>

#include "foundation/timeprovider/UtcTime.hpp"

namespace kq::lib::schedulables {

using timeprovider::UtcTime;

class ISchedulable {
public:
    virtual ~ISchedulable() = default;
    virtual UtcTime StartDateUtc() const = 0;
    virtual void SetStartDateUtc(UtcTime value) = 0;
    virtual UtcTime EndDateUtc() const = 0;
    virtual void SetEndDateUtc(UtcTime value) = 0;
    virtual const std::string& Id() const = 0;
    virtual void SetId(std::string value) = 0;
    // Reads the feature's own settings from its schedule entry's data text; true when read.
    virtual bool ParseConfigurationData(const std::string& data) = 0;
};

// The storage of the window, shared by the feature classes.
class SchedulableBase : public ISchedulable {
public:
    UtcTime StartDateUtc() const override { return startDateUtc_; }
    void SetStartDateUtc(UtcTime value) override { startDateUtc_ = value; }
    UtcTime EndDateUtc() const override { return endDateUtc_; }
    void SetEndDateUtc(UtcTime value) override { endDateUtc_ = value; }
    const std::string& Id() const override { return id_; }
    void SetId(std::string value) override { id_ = std::move(value); }

private:
    UtcTime startDateUtc_{};
    UtcTime endDateUtc_{};
    std::string id_;
};

}  // namespace kq::lib::schedulables
