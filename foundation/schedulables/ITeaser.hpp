#pragma once
#include "foundation/timeprovider/UtcTime.hpp"

namespace kq::lib::schedulables {

// A feature announced in an earlier teaser window.
class ITeaser {
public:
    virtual ~ITeaser() = default;
    virtual timeprovider::UtcTime TeaserStartDateUtc() const = 0;
    virtual void SetTeaserStartDateUtc(timeprovider::UtcTime value) = 0;
    virtual timeprovider::UtcTime TeaserEndDateUtc() const = 0;
    virtual void SetTeaserEndDateUtc(timeprovider::UtcTime value) = 0;
    virtual bool IsTeasingActive() const = 0;
};

}  // namespace kq::lib::schedulables
