#include "apps/standins/StandIn.hpp"

#include "platform/engine/Log.hpp"

namespace kq::standins {

void AnnounceStandIn(std::string_view name, std::string_view what) {
    engine::Log::Info("Stand-in " + std::string(name) + ": " + std::string(what));
}

}  // namespace kq::standins
