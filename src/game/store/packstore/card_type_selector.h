#pragma once

#include "game/store/currency.h"
#include "game/store/packstore/pack_store_types.h"

namespace karvex::store {

class StoreItemPackBuyable;

/// Which card shows a pack, and in which currency.
namespace CardTypeSelector {

/// By the pack's title tag; NotSupportedError, this code's error for a case not implemented, for a tag that names
/// no card.
CardType SelectCardType(const StoreItemPackBuyable& item);
/// The first of soft, hard and PvP that the pack costs; else real money with a premade pack, soft without.
Currency SelectCardCurrencyType(const StoreItemPackBuyable& item);

}  // namespace CardTypeSelector

}  // namespace karvex::store
