// The level's stand-ins for services not built yet: the empty power-up inventory warns (a level
// that shoots a scripted power-up expects this) instead of logging an error, and changes nothing.
#include <gtest/gtest.h>

#include "apps/standins/LevelServiceStandIns.hpp"
#include "platform/engine/Log.hpp"

namespace {

TEST(LevelServiceStandIns, TheEmptyPowerUpInventoryWarnsWhenAPowerUpIsConsumed) {
    engine::CaptureLogSink log;
    kq::standins::PowerUpsInventory inventory;
    inventory.ConsumePowerUp(kq::lib::rack::PowerUpType::ColorRemover);
    EXPECT_EQ(inventory.GetPowerUpAmount(kq::lib::rack::PowerUpType::ColorRemover), 0);
    EXPECT_FALSE(inventory.IsPowerupUnlimited(kq::lib::rack::PowerUpType::ColorRemover));
    EXPECT_TRUE(log.Contains("No ColorRemover left to consume: the power-up inventory stands in empty",
                             engine::LogLevel::Warning));
    EXPECT_FALSE(log.Contains("No ColorRemover left to consume", engine::LogLevel::Error));
}

}  // namespace
