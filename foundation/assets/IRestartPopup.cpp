/*
 * Stands in for a popup by logging the reason as a warning and returning.
 */
#include "foundation/assets/IRestartPopup.hpp"

#include "platform/engine/Log.hpp"

namespace kq::lib::assetbundles {

void LoggingRestartPopup::ShowRestartPopup(const std::string& reason) {
    engine::Log::Warning("Restart popup: " + reason + ". Please restart the game.");
}

}  // namespace kq::lib::assetbundles
