/*
 * Maps each continue offer to its two localisation keys and gives none for the other types, so
 * callers test the result first. The views point at string literals and stay valid for the whole
 * run.
 */
#include "backend/protocol/BackendData.hpp"

namespace kq::qb::playfab {

std::optional<std::string_view> ToDescriptionLocaKey(bubbleshooter::DesperateBuyType type) {
    switch (type) {
        case bubbleshooter::DesperateBuyType::ExtraBubbles: return "bs_levelextender_getextrabubbles_name";
        case bubbleshooter::DesperateBuyType::TimeExtender: return "bs_timeextender_getextratime_name";
        default: return std::nullopt;
    }
}

std::optional<std::string_view> ToHeadlineLocaKey(bubbleshooter::DesperateBuyType type) {
    switch (type) {
        case bubbleshooter::DesperateBuyType::ExtraBubbles: return "bs_levelextender_getextrabubbles_headline";
        case bubbleshooter::DesperateBuyType::TimeExtender: return "bs_timeextender_getextratime_headline";
        // An offer added to one switch must be added to both.
        default: return std::nullopt;
    }
}

}  // namespace kq::qb::playfab
