// The project context serves the backend through the one gateway and the client's real backend
// state: every contract of a service is the same object, and nothing is filled before a login.
#include <gtest/gtest.h>

#include "apps/contexts/ProjectContext.hpp"
#include "apps/standins/MetaStandIns.hpp"
#include "backend/account/PlayerAccountService.hpp"
#include "backend/gateway/PlayFabService.hpp"
#include "backend/gateway/PlayerDataService.hpp"
#include "backend/inventory/CurrencyInventory.hpp"
#include "backend/inventory/PlayerStatisticsService.hpp"
#include "backend/inventory/PowerUpsService.hpp"
#include "foundation/backend/IBackendTimeService.hpp"
#include "foundation/backend/ICurrencyInventory.hpp"
#include "foundation/backend/ILivesService.hpp"
#include "foundation/backend/IPlayFabService.hpp"
#include "foundation/backend/IPlayerDataService.hpp"
#include "foundation/backend/IPlayerStatisticsService.hpp"
#include "level/progress/PlayerProgressService.hpp"
#include "level/services/IPowerUpsService.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace {

namespace lb = kq::lib::backend;
namespace playfab = kq::qb::playfab;

template <class Contract, class Service>
bool Serves(di::Container& c) {
    return &c.Resolve<Contract>() == static_cast<Contract*>(&c.Resolve<Service>());
}

TEST(LocalBackendWiring, EachContractIsServedByTheOneRealServiceAndNothingIsSeeded) {
    prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
    {
        engine::FrameLoop loop;
        kq::contexts::ProjectContext project{loop};
        auto& c = project.Container();
        EXPECT_TRUE((Serves<lb::IPlayFabService, playfab::PlayFabService>(c)));
        EXPECT_TRUE((Serves<lb::IBackendTimeService, playfab::PlayFabService>(c)));
        EXPECT_TRUE((Serves<lb::IPlayerDataService, playfab::PlayerDataService>(c)));
        EXPECT_TRUE((Serves<lb::ICurrencyInventory, playfab::CurrencyInventory>(c)));
        EXPECT_TRUE((Serves<lb::IPlayerStatisticsService, playfab::PlayerStatisticsService>(c)));
        EXPECT_TRUE((Serves<kq::qb::bubbleshooter::IPowerUpsService, playfab::PowerUpsService>(c)));
        EXPECT_TRUE((Serves<lb::ILivesService, kq::standins::LivesService>(c)));
        // The account is built over the same gateway and starts with no backend id.
        EXPECT_TRUE(c.Resolve<kq::qb::account::PlayerAccountService>().PlayFabId().empty());
        // Until a login brings the player's state, the caches are empty.
        EXPECT_EQ(c.Resolve<lb::IPlayerStatisticsService>().GetStatisticValue(lb::PlayerStatistic::TitleLevelNumber), 0);
        EXPECT_EQ(c.Resolve<lb::ICurrencyInventory>().GetCurrencyBalance(lb::Currency::ST), 0);
        EXPECT_EQ(c.Resolve<lb::ILivesService>().LivesData(), lb::GetLivesDataResult{});
        EXPECT_EQ(c.Resolve<kq::qb::level::PlayerProgressService>().CurrentLevel(), 0);
    }
    prefs::PlayerPrefs::Use(nullptr);
}

}  // namespace
