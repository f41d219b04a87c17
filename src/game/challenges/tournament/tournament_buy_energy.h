#pragma once

#include <string>

#include "game/economy/energy/popups/buy_energy.h"

namespace karvex::menus {
class GiftConfirmationPopup;
}

namespace karvex::store {
class CurrencyItemData;
}

namespace karvex::challenges {

/// The tournament's energy popup: it follows the skulls instead of the campaign's energy, closes once they are full,
/// and its video pays a diamond.
class TournamentBuyEnergy : public economy::BuyEnergy {
public:
    void Describe(Fields& fields) override;

    void SetTitle(const std::string& title);
    void WatchVideo() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateVideoCard();
    void OnVideoEnded(bool watched);
    void OnTournamentEnergyChanged(int oldValue, int newValue);
    void ShowVideoButton(bool canWatch);
    Ref<menus::GiftConfirmationPopup> GiftConfirmation() const;

    Ref<store::CurrencyItemData> _hardCurrencyData;
    Ref<menus::GiftConfirmationPopup> _giftConfirmationPopup;
    std::string _title;
};

}  // namespace karvex::challenges
