#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "base/ref.h"
#include "game/metagame/records/rewards.h"
#include "game/store/buy_result.h"
#include "game/store/currency.h"
#include "game/store/panel/buy_options.h"

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::store {

class IBuyable;

/// The one place where a pack-store purchase touches the screen: each step asks it for a popup. A trigger whose
/// popup is not there ends the purchase without calling back. Each popup comes from the factory's one typed getter of
/// preloaded popups, which stands for a getter per popup.
class PurchaseEventHub {
public:
    using Action = std::function<void()>;

    explicit PurchaseEventHub(ui::PopupFactory& popups) : _popupFactory(&popups) {}

    void TriggerBuyConfirmation(IBuyable& items, int quantity, BuyOptions purchaseType,
                                std::function<void(bool)> action);
    /// Only soft, hard and PvP prices have a shortfall flow; `gotCurrency` runs once the player has bought more.
    /// `didNotGetCurrency` is taken and not used: offers left without buying end the purchase there.
    void TriggerNotEnoughCurrency(IBuyable& items, Currency currencyType, Action gotCurrency, Action didNotGetCurrency);
    /// The rewards in the collect-rewards sequence; loot boxes among them are opened there, from the boxes that the
    /// purchase left waiting to be opened in this run.
    void TriggerCollectRewards(const std::string& title, const std::vector<std::string>* weapons,
                               const std::vector<std::string>* gears,
                               const std::vector<metagame::TemporaryBoostDataOffers>& temporaryBoosts,
                               std::int64_t softCurrency, int hardCurrency, int pvpCurrency,
                               const OrderedMap<std::string, int>* genericCurrencies,
                               const std::vector<metagame::ItemAmount>& specialBullets,
                               const std::vector<metagame::LootBoxOffer>& lootBoxOffers, Action action);
    void TriggerBuyThanks(IBuyable& items, Action action);
    void TriggerBuyWeaponThanks(IBuyable& items, Action action);
    void TriggerBuyGearThanks(IBuyable& items, Action action);
    void TriggerBuyTemporaryBoostThanks(IBuyable& items, Action action);
    /// The mods that a box awarded, or that a pack holds, opening as a box.
    void TriggerBuyModsThanks(IBuyable& items, Action finished);
    /// The piggy bank's opening, showing the gems it held.
    void TriggerBuyPiggyBankThanks(int amount);
    void TriggerDialogPopup(const std::string& title, const std::string& message, Action finished);
    void TriggerAmountExceeded();
    /// Offers the subscription bundle for the pack when one can be offered; otherwise, or without the popup, the
    /// regular purchase goes on at once through `completeBuy`.
    void TriggerSubscriptionBundle(PurchaseProcessor processor, IBuyable& item, std::int64_t correctAmountOfCurrency,
                                   const std::string& genericPackId, std::function<void(BuyResult)> result,
                                   Action completeBuy);
    void TriggerFinishSubscriptionBundle(BuyResult result);
    void TriggerBuySubscription();
    void TriggerBuySubscriptionPlus();
    void TriggerPostPurchaseDiscountOffer(IBuyable& items, PurchaseProcessor processor, int quantity);

    /// What a shortfall reports as its cause: "DailyDealsCard2" for a pack at a place, else the unique id.
    static std::string TriggerText(const IBuyable& items);

private:
    ui::PopupFactory* _popupFactory;
};

}  // namespace karvex::store
