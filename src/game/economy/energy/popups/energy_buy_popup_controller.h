#pragma once

#include <memory>
#include <string>

#include "base/ref.h"
#include "game/economy/energy/popups/energy_buy_popup.h"

namespace karvex::ui {
class PopupFactory;
class PopupView;
}  // namespace karvex::ui

namespace karvex::store {
class IBuyable;
}

namespace karvex::subscriptions {
class SubscriptionInteractor;
}

namespace karvex::economy {

class IEnergy;

/// Picks the popup that sells an energy, and answers what the player does in it. Keep it while the popup may be up.
class EnergyBuyPopupController : public Tracked {
public:
    explicit EnergyBuyPopupController(ui::PopupFactory& popupFactory);

    /// An unknown type leaves it without a popup.
    void Setup(const std::string& energyType, bool notEnoughEnergy);
    void Show();
    /// Both refill popups.
    void DismissPopups();

private:
    void SetupRefillPopup(IEnergy& energy, bool useRevampedPopup);
    EnergyBuyPopupWatchVideo::SetupInfo CreateWatchVideoInfo() const;
    EnergyBuyPopupSubscribe::SetupInfo CreateSubscribeInfo() const;

    void OnRefillClicked();
    void OnWatchVideoClicked(const EnergyBuyPopupWatchVideo::SetupInfo& info);
    void OnVideoEnded(const EnergyBuyPopupWatchVideo::SetupInfo& info, bool success);
    void GrantHardCurrency(const EnergyBuyPopupWatchVideo::SetupInfo& info);
    void OnSubscribeClicked(const EnergyBuyPopupSubscribe::SetupInfo& info);

    Ref<ui::PopupFactory> _popupFactory;
    /// Made from their templates on the first set-up that needs them, and the same ones after.
    Ref<EnergyBuyPopup> _energyBuyPopup;
    Ref<EnergyBuyPopupRevamped> _energyBuyPopupRevamped;
    /// The one that the last set-up chose.
    Ref<ui::PopupView> _popupView;
    bool _notEnoughEnergy = false;
    bool _useRevampedEnergyPopup = false;
    Ref<IEnergy> _energy;
    Ref<store::IBuyable> _buyable;
    /// That of the plan which boosts the energy; null for none.
    subscriptions::SubscriptionInteractor* _subscriptionInteractor = nullptr;
    /// The owner of the subscriptions of one set-up, which end with it.
    std::unique_ptr<Tracked> _listening;
};

}  // namespace karvex::economy
