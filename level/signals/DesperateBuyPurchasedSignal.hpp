#pragma once
// Level bus: a continue was bought (or earned by a rewarded video): the catalogue item and
// what it gives.
#include <string>

#include "level/signals/DesperateBuyItemData.hpp"

namespace kq::lib::bubbleshooter::signals {

struct DesperateBuyPurchasedSignal {
    std::string CatalogItem{};
    bubbleshooter::DesperateBuyItemData DesperateBuyItemData{};
};

}  // namespace kq::lib::bubbleshooter::signals
