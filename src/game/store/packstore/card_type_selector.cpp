/*
 * Maps a store pack to the kind of card that shows it, by a table lookup on its title tag, and
 * separately to a currency, by testing its costs in a fixed order.
 */
#include "game/store/packstore/card_type_selector.h"

#include <string_view>
#include <utility>

#include "base/errors.h"
#include "game/store/packstore/store_item_pack_buyable.h"

namespace karvex::store {
namespace {

// Scanned from the top with an exact, case-sensitive match, so a new title tag needs its own row
// here or its pack throws.
constexpr std::pair<std::string_view, CardType> CardsByTitleTag[] = {
    {"gemPack", CardType::HardCurrency},
    {"goldPack", CardType::SoftCurrency},
    {"tokenPack", CardType::PvPCurrency},
    {"currentTierPistol", CardType::Weapon},
    {"nextTierPistol", CardType::Weapon},
    {"currentTierShotgun", CardType::Weapon},
    {"nextTierShotgun", CardType::Weapon},
    {"currentTierDezive", CardType::Weapon},
    {"nextTierDezive", CardType::Weapon},
    {"currentTierAssault", CardType::Weapon},
    {"nextTierAssault", CardType::Weapon},
    {"gear", CardType::Gear},
    {"permanentMods", CardType::Mods},
    {"temporaryBoosts", CardType::TemporaryBoosts},
    {"bigBoxOfWonders", CardType::WonderPackDeal},
    {"freePack", CardType::FreeReward},
    {"specialBullet", CardType::SpecialBullets},
};

}  // namespace

CardType CardTypeSelector::SelectCardType(const StoreItemPackBuyable& item) {
    for (const auto& [tag, type] : CardsByTitleTag) {
        if (tag == item.TitleTag) return type;
    }
    throw NotSupportedError("No pack-store card for the title tag '" + item.TitleTag + "'");
}

Currency CardTypeSelector::SelectCardCurrencyType(const StoreItemPackBuyable& item) {
    // An absent cost counts as zero: soft 0 with hard 50 gives Hard, while soft 100 with hard 5
    // gives Soft.
    if (item.SoftCurrencyCost().value_or(0) > 0) return Currency::Soft;
    if (item.HardCurrencyCost().value_or(0) > 0) return Currency::Hard;
    if (item.PVPCurrencyCost().value_or(0) > 0) return Currency::PVP;
    // Reached only when no cost is above zero, so a free pack without a premade pack also reports
    // Soft.
    return item.PremadePack ? Currency::Iap : Currency::Soft;
}

}  // namespace karvex::store
