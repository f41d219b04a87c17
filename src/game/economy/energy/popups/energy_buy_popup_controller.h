#pragma once

#include <memory>
#include <string>

#include "base/ref.h"

namespace karvex::ui {
class PopupFactory;
class PopupView;
}  // namespace karvex::ui

namespace karvex::economy {

class EnergyBuyPopup;
class IEnergy;
struct SubscribeCardInfo;
struct WatchVideoCardInfo;

/// Picks the popup that sells an energy, and answers what the player does in it. Keep it while the popup may be up.
class EnergyBuyPopupController : public Tracked {
public:
    explicit EnergyBuyPopupController(ui::PopupFactory& popupFactory);

    /// An unknown type leaves it without a popup.
    void Setup(const std::string& energyType, bool notEnoughEnergy);
    void Show();
    void DismissPopups();

private:
    void SetupRefillPopup(IEnergy& energy, bool useRevampedPopup);
    WatchVideoCardInfo CreateWatchVideoInfo() const;
    SubscribeCardInfo CreateSubscribeInfo() const;

    void OnRefillClicked();
    void OnWatchVideoClicked(const WatchVideoCardInfo& info);
    void OnVideoEnded(const WatchVideoCardInfo& info, bool success);
    void GrantHardCurrency(const WatchVideoCardInfo& info);
    void OnSubscribeClicked(const SubscribeCardInfo& info);

    Ref<ui::PopupFactory> _popupFactory;
    Ref<ui::PopupView> _popupView;
    Ref<IEnergy> _energy;
    bool _notEnoughEnergy = false;
    /// The owner of the subscriptions of one set-up, which end with it.
    std::unique_ptr<Tracked> _listening;
};

}  // namespace karvex::economy
