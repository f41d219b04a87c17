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
/// it is run; a step given a null continuation ends the chain there.
namespace PurchaseComponents {

using Step = std::function<void(const PurchaseComponentResult&)>;
using RewardStep = std::function<void(const IapReward&, const PurchaseComponentResult&)>;
using Hub = std::shared_ptr<PurchaseEventHub>;
using Item = std::shared_ptr<IBuyable>;

/// Runs every step with the same result.
Step SetMany(std::vector<Step> steps);
Step SetCheckCanBuy(Item items, int quantity, Currency currencyType, Step succeeded, Step notEnoughCurrency);
Step SetNotEnoughCurrency(Item items, Currency currencyType, Hub eventHub, Step succeeded);
Step SetBuyConfirmation(Item items, int quantity, Currency currencyType, Hub eventHub, Step succeeded, Step failed);
Step SetSimpleBuy(Item items, int quantity, Currency currencyType, Step succeeded, Step failed,
                  bool useDefaultItemPurchasedAnalytics);
Step SetStoreBuy(Item items, int quantity, Currency currencyType, Step succeeded, Step failed);
/// Pays for the item with real money, telling the server which feature sold it.
Step SetBuyWithContext(Item items, PurchaseProcessor processor, RewardStep succeeded, Step failed, std::string offerId,
                       std::string placement);
RewardStep SetCollectRewardsWithIapReward(Hub eventHub, std::string title, Step action);
/// The rewards are read when the step runs, so that a step built early shows what an earlier step granted.
Step SetCollectRewards(Hub eventHub, std::function<std::string()> title, std::function<metagame::IAPItems()> rewards,
                       bool passWeaponsAndGears, bool passGenericCurrencies, Step action);
Step SetBuyThanks(Item items, Hub eventHub, Step succeeded);
Step SetBuyWeaponThanks(Item items, Hub eventHub, Step succeeded);
Step SetBuyGearThanks(Item items, Hub eventHub, Step succeeded);
Step SetBuyTemporaryBoostThanks(Item items, Hub eventHub, Step succeeded);
Step SetBuyModsThanks(Item items, Hub eventHub, Step finished);
/// By what the pack holds: weapons, then mods, then gear.
Step SetCheckPackContent(Item items, Step hasWeapon, Step hasGear, Step hasMods);
Step SetSubscriptionBundle(Item items, PurchaseProcessor processor, Hub eventHub, std::string genericPackId,
                           std::int64_t correctAmountOfCurrency, Step result, Step continueRegularPurchase);
Step SetFinishSubscriptionBundle(Hub eventHub);
Step SetBuySubscription(Hub eventHub);
Step SetBuySubscriptionPlus(Hub eventHub);
/// Shows the connection error, then passes the failing result on.
Step ThrowMetagameFail(Hub eventHub, Step finished);
/// Tells the server how full the piggy bank is before it is broken; a failure goes to `failed`.
Step SetSyncPiggyBank(Step succeeded, Step failed);
Step SetPostPurchaseDiscount(Item items, int quantity, PurchaseProcessor processor, Hub eventHub);

/// Buys a daily deal on the server, whose reward then replaces the pack's contents.
Step SignalBuyViaPackStore(std::shared_ptr<StoreItemPackBuyable> items, Step succeeded, Step failed);
/// Buys a currency pack for gems or for free on the server, likewise.
Step SignalBuyViaPackStoreOfCurrenciesNoIap(std::shared_ptr<StoreItemPackBuyable> items, Step succeeded, Step failed);

/// Opens a mod box on the game server, which draws its mods or its weapon; whatever the step is given.
Step SetPreBuyPackOfWonders(std::shared_ptr<IBuyable> pack, Step succeeded, Step failed);
/// Asks the game server what opening the vault gives; on its answer the gems that follow open it and fill nothing.
Step SetBuyDezivesVault(Step succeeded, Step failed);

/// Buys the pack's special offer for real money, through the special offers' buyer; tells whether it was bought.
Step SetBuySpecialOffer(std::shared_ptr<SpecialOfferPackBuyable> pack, std::string placement,
                        std::function<void(const SpecialOfferData&, const PurchaseComponentResult&)> finished);
/// What the offer holds, in the collect-rewards sequence.
std::function<void(const SpecialOfferData&, const PurchaseComponentResult&)> SetCollectRewardsSpecialOffer(
    Hub eventHub, Step finished);

/// Buys a loot box on the server and claims what it holds, through the loot box service. The service shows its own
/// failures and then ends the chain.
Step SignalBuyViaLootBox(Item items, Step succeeded, Step failed);

}  // namespace PurchaseComponents

}  // namespace karvex::store
