// The parse rules of the two scheduled feature stand-ins.
#include "foundation/schedulables/standins/CollectionEvent.hpp"
#include "foundation/schedulables/standins/GlitterFeverChallenge.hpp"
#include "platform/engine/Log.hpp"

namespace {

using kq::lib::serialization::Json;

// The JSON object of a feature's settings, or none (logged) for anything else.
std::optional<Json> SettingsObject(const std::string& data, const char* feature) {
    // The false argument turns exceptions off: a syntax error gives a discarded value, which the
    // next test catches.
    Json j = Json::parse(data, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Error(std::string(feature) + ": the schedule data is not a JSON object");
        return std::nullopt;
    }
    return j;
}

}  // namespace

namespace kq::qb::events {

bool CollectionEvent::ParseConfigurationData(const std::string& data) {
    if (data.empty()) return false;
    // A text that fails here also drops the settings held before, while an empty text returns
    // earlier and keeps them.
    config_ = SettingsObject(data, "CollectionEvent");
    return config_.has_value();
}

bool CollectionEvent::IsTeasingActive() const {
    // Without a clock the teaser is never active, whatever its window.
    if (clock_ == nullptr) return false;
    const auto now = clock_->ServerTimeUtc();
    return teaserStart_ <= now && now <= teaserEnd_;
}

}  // namespace kq::qb::events

namespace kq::qb::bubbleshooter::challenges {

bool GlitterFeverChallenge::ParseConfigurationData(const std::string& data) {
    if (data.empty()) return false;
    config_ = SettingsObject(data, "GlitterFeverChallenge");
    if (!config_) return false;
    const auto read = kq::lib::serialization::JsonRecord::FromJsonValue<GlitterFeverConfiguration>(*config_);
    // Unknown members are ignored, so {"other":1} equals the default and gives false, while
    // {"progressionLevels":3} gives true. Config keeps the object in both cases.
    return read.has_value() && !(*read == GlitterFeverConfiguration{});
}

}  // namespace kq::qb::bubbleshooter::challenges
