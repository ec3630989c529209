#pragma once
// What the level's purchase popups are given in tests: a catalogue and phrases from maps, a
// purchase that waits for the test's answer and a spinner that records whether it is shown.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/spinner/ISpinner.hpp"
#include "level_ui/popups/CoinPurchase.hpp"
#include "level_ui/popups/PhraseLookup.hpp"

namespace popuptest {

namespace lb = kq::lib::backend;
using kq::qb::playfab::PurchaseItemResultType;

class RecordingSpinner final : public kq::lib::spinner::ISpinner {
public:
    void ShowSpinner() override { shown = true; }
    void HideSpinner() override { shown = false; }
    bool shown = false;
};

struct Shop {
    kq::qb::level_ui::CatalogItemLookup Lookup() {
        return [this](const std::string& id) -> const lb::CatalogItem* {
            const auto it = catalogue.find(id);
            return it != catalogue.end() ? &it->second : nullptr;
        };
    }
    // Records each purchase; an item the catalogue lacks is refused at once, as the purchase
    // service does, any other waits for Answer.
    kq::qb::level_ui::CoinPurchase Purchase() {
        return [this](const lb::CatalogItem* item, std::function<void(PurchaseItemResultType)> done) {
            bought.push_back(item != nullptr ? item->ItemId : "");
            if (item == nullptr) {
                done(PurchaseItemResultType::Error);
                return;
            }
            pending = std::move(done);
        };
    }
    kq::qb::level_ui::PhraseLookup Phrases() {
        return [this](const std::string& key) -> std::optional<std::string> {
            const auto it = phrases.find(key);
            return it != phrases.end() ? std::optional<std::string>(it->second) : std::nullopt;
        };
    }
    void Answer(PurchaseItemResultType result) {
        auto done = std::exchange(pending, {});
        ASSERT_TRUE(done) << "a purchase is waiting";
        done(result);
    }

    std::map<std::string, lb::CatalogItem> catalogue;
    std::map<std::string, std::string> phrases;
    std::vector<std::string> bought;
    std::function<void(PurchaseItemResultType)> pending;
};

}  // namespace popuptest
