#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "game/metagame/records/rewards.h"
#include "game/store/buy_result.h"
#include "game/store/currency.h"
#include "game/store/packstore/purchase/purchase_pipeline.h"

namespace karvex::store {

struct IapReward;
class SpecialOfferPackBuyable;
struct SpecialOfferData;

/// The steps that purchases are chained from. Each factory copies its arguments into a step that does nothing until
/// it is run; a step given a null continuation ends the chain there. Each run makes afresh the small callbacks it
/// hands to the store, the server and the hub: they hold only copies of the step's own arguments, so a callback kept
/// from one run to the next would answer no differently.
namespace PurchaseComponents {

using Step = std::function<void(const PurchaseComponentResult&)>;
using RewardStep = std::function<void(const IapReward&, const PurchaseComponentResult&)>;
using Hub = std::shared_ptr<PurchaseEventHub>;
using Item = std::shared_ptr<IBuyable>;

/// Runs every step with the same result.
Step SetMany(std::vector<Step> steps);

/// Short of the currency: `notEnoughCurrencyCallback`; any other answer, failures included, `succeededCallback`,
/// whose buy reports the failure.
void CheckCanBuy(const Item& items, int quantity, Currency currencyType, const Step& succeededCallback,
                 const Step& notEnoughCurrencyCallback);
Step SetCheckCanBuy(Item items, int quantity, Currency currencyType, Step succeededCallback,
                    Step notEnoughCurrencyCallback);
/// The shortfall's offers: once the player has bought the currency, `succeededCallback`. The failure for offers left
/// without buying ("CancelInBuyConfirmation" to `failedCallback`) is never reached: the hub does not hand it on.
Step SetNotEnoughCurrency(Item items, Currency currencyType, Hub eventHub, Step succeededCallback, Step failedCallback);
/// Asks the player to confirm the price in that currency; real money and generic currencies ask as real money.
void TriggerBuyConfirmation(const Item& items, int quantity, Currency currencyType, const Hub& eventHub,
                            const Step& succeededCallback, const Step& failedCallback);
Step SetBuyConfirmation(Item items, int quantity, Currency currencyType, Hub eventHub, Step succeededCallback,
                        Step failedCallback);
/// Pays here and applies the item; a delivery still pending counts as bought.
void SimpleBuy(const Item& items, int quantity, Currency currencyType, const Step& succeededCallback,
               const Step& failCallback, bool useDefaultItemPurchasedAnalytics);
Step SetSimpleBuy(Item items, int quantity, Currency currencyType, Step succeededCallback, Step failCallback,
                  bool useDefaultItemPurchasedAnalytics);
/// The store's own purchase, with no placement; as `SimpleBuy` otherwise.
void StoreBuy(const Item& items, int quantity, Currency currencyType, const Step& succeededCallback,
              const Step& failCallback);
Step SetStoreBuy(Item items, int quantity, Currency currencyType, Step succeededCallback, Step failCallback);
/// Pays for the item with real money through the store, telling the server which feature sold it; only the result
/// Succeeded is a success, any other fails with the result's name.
Step SetBuyIap(PurchaseProcessor processor, Item items, int quantity, Step succeededCallback, Step failCallback);
/// Pays for the item with real money, telling the server which feature sold it, and hands on what it granted; a
/// failure carries the name of the product purchase's answer. `placement` names the part of the store that sold it,
/// for the purchase's log line; it changes nothing.
Step SetBuyWithContext(Item items, PurchaseProcessor processor, RewardStep succeededCallback, Step failCallback,
                       std::string offerId, std::string placement);
RewardStep SetCollectRewardsWithIapReward(Hub eventHub, std::string title, Step action);
/// The rewards are read when the step runs, so that a step built early shows what an earlier step granted. The two
/// flags stand for lists that are there or absent: false hands the hub no weapons and gears, or no generic
/// currencies, and leaves them out of the test of whether there is anything to show.
Step SetCollectRewards(Hub eventHub, std::function<std::string()> title, std::function<metagame::IAPItems()> rewards,
                       bool passWeaponsAndGears, bool passGenericCurrencies, Step action);
Step SetBuyThanks(Item items, Hub eventHub, Step succeededCallback);
Step SetBuyWeaponThanks(Item items, Hub eventHub, Step succeededCallback);
Step SetBuyGearThanks(Item items, Hub eventHub, Step succeededCallback);
Step SetBuyTemporaryBoostThanks(Item items, Hub eventHub, Step succeededCallback);
Step SetBuyModsThanks(Item items, Hub eventHub, Step finished);
/// The piggy bank's opening, with the gems that the bank holds when the step is made: the break empties it.
Step SetBuyPiggyBankThanks(Hub eventHub);
/// Chooses by what was bought: a mod box by whether it gave its weapon; a gear box gear; a mod-and-gear box by the
/// weapon, the gear, then the mods it gave; a pack by what it holds, weapons, then mods, then gear. Anything else, or
/// a pack that holds none of them, runs nothing.
void CheckPackContent(const Item& items, const Step& hasWeaponCallback, const Step& hasGearCallBack,
                      const Step& hasModsCallback);
/// The quantity and the currency are taken with the rest of what was bought and play no part in the choice.
Step SetCheckPackContent(Item items, int quantity, Currency currencyType, Step hasWeaponCallback, Step hasGearCallBack,
                         Step hasModsCallback);
Step SetSubscriptionBundle(Item items, PurchaseProcessor processor, Hub eventHub, std::string genericPackId,
                           std::int64_t correctAmountOfCurrency, Step result, Step continueRegularPurchase);
Step SetFinishSubscriptionBundle(Hub eventHub);
Step SetBuySubscription(Hub eventHub);
Step SetBuySubscriptionPlus(Hub eventHub);
/// Shows the connection error, then passes the failing result on.
Step ThrowMetagameFail(Hub eventHub, Step finished);
/// Tells the server how full the piggy bank is before it is broken; a failure goes to `failCallback`.
Step SyncPiggyBank(Step succeededCallback, Step failCallback);
Step SetPostPurchaseDiscount(Item items, int quantity, PurchaseProcessor processor, Hub eventHub);

/// Asks the game server what opening the vault gives; on its answer the gems that follow open it and fill nothing.
Step SetBuyDezivesVault(Step successCallback, Step failCallback);

/// Buys the pack's special offer for real money, through the special offers' buyer; tells whether it was bought.
Step SetBuySpecialOffer(std::shared_ptr<SpecialOfferPackBuyable> pack, std::string placement,
                        std::function<void(const SpecialOfferData&, const PurchaseComponentResult&)> finished);
/// What the offer holds, in the collect-rewards sequence.
std::function<void(const SpecialOfferData&, const PurchaseComponentResult&)> SetCollectRewardsSpecialOffer(
    Hub eventHub, Step finished);

}  // namespace PurchaseComponents

/// The steps that ask the game server, or open a mod box on it, before the purchase is paid here.
namespace StorePurchaseComponents {

using PurchaseComponents::Item;
using PurchaseComponents::Step;

/// Buys a loot box on the server and claims what it holds, through the loot box service. The service shows its own
/// failures and then ends the chain.
Step SignalBuyViaLootBox(Item items, Step succeededCallback, Step failedCallback);
/// Buys a daily deal on the server, whose reward then replaces the pack's contents.
Step SignalBuyViaPackStore(std::shared_ptr<StoreItemPackBuyable> items, Step succeededCallback, Step failedCallback);
/// Buys a currency pack for gems or for free on the server, likewise.
Step SignalBuyViaPackStoreOfCurrenciesNoIap(std::shared_ptr<StoreItemPackBuyable> items, Step succeededCallback,
                                            Step failedCallback);
/// Opens a mod box on the game server, which draws its mods or its weapon; whatever the step is given.
Step SetPreBuyPackOfWonders(std::shared_ptr<IBuyable> pack, Step succeededCallback, Step failedCallback);

}  // namespace StorePurchaseComponents

}  // namespace karvex::store
