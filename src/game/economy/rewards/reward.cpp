/*
 * Maps a reward's fields to the names they are described under and answers two look-ups in its map
 * of generic currencies.
 */
#include "game/economy/rewards/reward.h"

#include <algorithm>

#include "base/fields.h"

namespace karvex::economy {

void Reward::Mod::Describe(Fields& fields) {
    fields("id", id);
    fields("level", level);
}

void Reward::Describe(Fields& fields) {
    fields("gears", gears);
    fields("weapons", weapons);
    fields("temporaryBoosts", temporaryBoosts);
    fields("gold", gold);
    fields("gems", gems);
    fields("tokens", tokens);
    fields("mods", mods);
    fields("currencies", currencies);
}

// Being listed is not enough: {"a": 0, "b": 3} gives true, while {"a": 0} or an empty map gives
// false.
bool Reward::HasGenericCurrenciesRewards() const {
    return std::ranges::any_of(currencies, [](const auto& currency) { return currency.second > 0; });
}

std::pair<std::string, int> Reward::GetCurrency(std::string_view currencyName) const {
    const auto found = currencies.find(currencyName);
    if (found == currencies.end()) return {};
    return *found;
}

}  // namespace karvex::economy
