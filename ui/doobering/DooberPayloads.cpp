/*
 * Builds the log text of the payload classes, converts counted rewards into backend items and
 * enters the payload classes in the class registry. The two ToString templates are defined here
 * rather than in the header, so they rely on the explicit instantiations below. Text and item
 * lists both walk a payload's map in the map's own order.
 */
#include "ui/doobering/DooberPayloads.hpp"

#include "foundation/text/Format.hpp"
#include "level/enums/Extensions.hpp"
#include "platform/engine/EnumNames.hpp"

namespace qb::ui::doobering {

namespace lb = kq::lib::backend;
using kq::lib::Format;

namespace {

// A value without a name in the enum table prints as its number, so an unnamed value 7 becomes "7"
// instead of an empty key.
template <class E>
std::string KeyText(E key) {
    const auto name = engine::EnumNames<E>::Name(key);
    return name.empty() ? std::to_string(static_cast<long long>(key)) : std::string(name);
}

// The name is passed in rather than derived from T, so renaming a C++ class does not change the
// registered name that data refers to.
template <class T>
void RegisterPayload(kq::lib::registry::ClassRegistry& registry, const char* name) {
    registry.Register<T, IDooberPayload>(std::string("KQ.QB.UI.Doobering.") + name,
                                         kq::lib::registry::ClassBinding<IDooberPayload>{});
}

}  // namespace

template <class Self>
std::string AmountDooberPayload<Self>::ToString() const {
    return Format(Self::TextForm, Amount);
}

template <class Self, class Key>
std::string CountsDooberPayload<Self, Key>::ToString() const {
    std::string text = Self::Prefix;
    // Each entry form ends with its own separator, so the text does too: two power-ups A and B
    // counted 2 and 1 give "PowerUpDooberPayload->A: 2,B: 1,". An empty map leaves the prefix
    // alone.
    for (const auto& [key, count] : Entries()) text += Format(Self::EntryForm, KeyText(key), count);
    return text;
}

// A new class derived from either base needs a line here, or its ToString has no definition to
// link against.
template class AmountDooberPayload<CoinDooberPayload>;
template class AmountDooberPayload<CollectiblesDooberPayload>;
template class AmountDooberPayload<LifeDooberPayload>;
template class AmountDooberPayload<XPDooberPayload>;
template class CountsDooberPayload<PowerUpDooberPayload, kq::lib::rack::PowerUpType>;
template class CountsDooberPayload<GrulkStickerDooberPayload, kq::qb::bubbleshooter::GrulkCharacter>;

std::vector<std::shared_ptr<lb::GachaItem>> PowerUpDooberPayload::ToGachaItemList() const {
    std::vector<std::shared_ptr<lb::GachaItem>> items;
    for (const auto& [type, count] : PowerUps) {
        // The lookup may yield no item, so the list can be shorter than the map.
        const auto item = kq::qb::bubbleshooter::enums::Extensions::ToConsumableItem(type);
        if (!item) continue;  // None has no inventory item
        items.push_back(std::make_shared<lb::GachaConsumableItem>(*item, count));
    }
    return items;
}

std::vector<std::shared_ptr<lb::GachaItem>> GrulkStickerDooberPayload::ToGachaItemList() const {
    std::vector<std::shared_ptr<lb::GachaItem>> items;
    for (const auto& [character, count] : Stickers) items.push_back(std::make_shared<lb::GachaGrulkItem>(character, count));
    return items;
}

std::string TransformDooberPayload::ToString() const {
    return Format("TransformDooberPayload->Amount: {0}", static_cast<int>(Transforms.size()));
}

void RegisterDooberPayloads(kq::lib::registry::ClassRegistry& registry) {
    RegisterPayload<CoinDooberPayload>(registry, "CoinDooberPayload");
    RegisterPayload<CollectiblesDooberPayload>(registry, "CollectiblesDooberPayload");
    RegisterPayload<LifeDooberPayload>(registry, "LifeDooberPayload");
    RegisterPayload<XPDooberPayload>(registry, "XPDooberPayload");
    RegisterPayload<PowerUpDooberPayload>(registry, "PowerUpDooberPayload");
    RegisterPayload<GrulkStickerDooberPayload>(registry, "GrulkStickerDooberPayload");
    RegisterPayload<TransformDooberPayload>(registry, "TransformDooberPayload");
}

}  // namespace qb::ui::doobering
