#include "game/analytics/facade/game_state.h"

namespace karvex::analytics {

void FollowCurrentGame() {
    // TODO(analytics): subscribe to level-ups, energy, the selected level and bought items (first-time steps); log the
    // first connection; send the user properties at late start.
}

const campaign::LevelData* SelectedLevel() {
    // TODO(analytics): answer the application's selected level.
    return nullptr;
}

bool IsConnectedToGameServer() {
    // TODO(analytics): ask the application's connection status.
    return false;
}

std::optional<std::int64_t> CurrencyBalance(std::string_view currencyType) {
    // TODO(analytics): read the profile or the currency service.
    return std::nullopt;
}

std::vector<std::string> GenericCurrencyTypes() {
    // TODO(analytics): list the currency service's currencies.
    return {};
}

std::int64_t MoneyNeededFor(const weapons::WeaponData& offer) {
    // TODO(analytics): subtract the balance from the offer's price.
    return 0;
}

void AddStoreItemDetails(Parameters& parameters, const store::IBuyable& item) {
    // TODO(analytics): describe the item and the player's energy.
}

}  // namespace karvex::analytics
