#pragma once
// A collection event, with a teaser window before its main one. Stands in for the event's class
// until the events are built: it keeps its event settings as JSON.
#include <optional>
#include <string>

#include "foundation/schedulables/ISchedulable.hpp"
#include "foundation/schedulables/ITeaser.hpp"
#include "foundation/serialization/JsonCodec.hpp"
#include "foundation/timeprovider/IServerClock.hpp"
#include "platform/di/Container.hpp"

namespace kq::qb::events {

class CollectionEvent final : public kq::lib::schedulables::SchedulableBase, public kq::lib::schedulables::ITeaser {
public:
    using Inject = di::Deps<kq::lib::timeprovider::IServerClock*>;
    explicit CollectionEvent(kq::lib::timeprovider::IServerClock* clock = nullptr) : clock_(clock) {}

    // An empty text gives false; otherwise the JSON object is kept as Config.
    bool ParseConfigurationData(const std::string& data) override;
    const std::optional<kq::lib::serialization::Json>& Config() const { return config_; }

    kq::lib::timeprovider::UtcTime TeaserStartDateUtc() const override { return teaserStart_; }
    void SetTeaserStartDateUtc(kq::lib::timeprovider::UtcTime value) override { teaserStart_ = value; }
    kq::lib::timeprovider::UtcTime TeaserEndDateUtc() const override { return teaserEnd_; }
    void SetTeaserEndDateUtc(kq::lib::timeprovider::UtcTime value) override { teaserEnd_ = value; }
    // Teaser start <= server time <= teaser end.
    bool IsTeasingActive() const override;

private:
    kq::lib::timeprovider::IServerClock* clock_;
    std::optional<kq::lib::serialization::Json> config_;
    kq::lib::timeprovider::UtcTime teaserStart_{};
    kq::lib::timeprovider::UtcTime teaserEnd_{};
};

}  // namespace kq::qb::events
