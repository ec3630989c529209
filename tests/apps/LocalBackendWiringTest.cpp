// The project context serves the backend through the local stand-in and starts the client caches
// and the main sequence's progress from the progress it keeps.
#include <gtest/gtest.h>

#include "apps/contexts/ProjectContext.hpp"
#include "apps/standins/BackendStandIns.hpp"
#include "apps/standins/LevelStandIns.hpp"
#include "apps/standins/LevelUiStandIns.hpp"
#include "apps/standins/MetaStandIns.hpp"
#include "foundation/backend/ICurrencyInventory.hpp"
#include "foundation/backend/ILivesService.hpp"
#include "foundation/backend/IPlayFabService.hpp"
#include "foundation/backend/IPlayerStatisticsService.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "services/backend/LocalBackendProgress.hpp"

namespace {

namespace lb = kq::lib::backend;

TEST(LocalBackendWiring, TheCachesAndTheCurrentLevelStartFromTheStoredProgress) {
    engine::CaptureLogSink log;
    prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
    kq::services::backend::LocalBackendProgress stored;
    stored.TitleLevelNumber = 6;
    stored.BestStars = {{"l0", 3}, {"l1", 2}};
    stored.StarsTotal = 5;
    stored.Save();

    engine::FrameLoop loop;
    kq::contexts::ProjectContext project{loop};
    auto& c = project.Container();
    EXPECT_NE(dynamic_cast<kq::standins::LocalPlayFabService*>(&c.Resolve<lb::IPlayFabService>()), nullptr);
    EXPECT_EQ(c.Resolve<lb::IPlayerStatisticsService>().GetStatisticValue(lb::PlayerStatistic::TitleLevelNumber), 6);
    EXPECT_EQ(c.Resolve<lb::ICurrencyInventory>().GetCurrencyBalance(lb::Currency::ST), 5);
    EXPECT_EQ(c.Resolve<lb::ILivesService>().LivesData(), kq::standins::LocalPlayFabService::FullLivesData());
    EXPECT_EQ(&c.Resolve<lb::ILivesService>(),
              static_cast<lb::ILivesService*>(&c.Resolve<kq::standins::LivesService>()));
    EXPECT_EQ(c.Resolve<kq::standins::PlayerProgressService>().CurrentLevel(), 6);
    EXPECT_FALSE(c.Resolve<kq::standins::AppStart>().IsActive()) << "level 6 is past the first-levels start";
    prefs::PlayerPrefs::Use(nullptr);
}

}  // namespace
