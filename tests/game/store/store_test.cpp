/*
 * Drives the store against a scripted server: purchases for the game's currencies and for real
 * money, the logs that record them, and the items and offers on sale. Most tests bring up the game
 * with Open or CreateApp, prepare the server with Script or WithWorld, buy, and then compare
 * balances, often on both the client and the server. Script has to come before the purchase whose
 * request it answers. Reopen followed by Connect shows what the save and the server restore
 * between them. The three aliases of StoreTest share its code and only sort the tests into suites.
 */
#include "backend/routes/iap.h"
#include "engine/device/settings.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/save/save_document.h"
#include "framework/core/save/save_utils.h"
#include "framework/core/services/service_locator.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/app/app_config.h"
#include "game/app/holdings.h"
#include "game/economy/currency/currency_config.h"
#include "game/economy/currency/currency_service.h"
#include "game/economy/energy/energy.h"
#include "game/economy/energy/energy_service.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/gear_merge_manager.h"
#include "game/offers/buyable_factory.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/store/history/in_game_purchase_history.h"
#include "game/store/history/purchase_history_repository.h"
#include "game/store/iap/iap.h"
#include "game/store/iap/iap_handler.h"
#include "game/store/items/consumable_item_data.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/items/simple_buyable.h"
#include "game/store/items/special_offer_pack_data.h"
#include "game/store/items/store_energy_pack_data.h"
#include "game/store/items/time_rechargeable_item_data.h"
#include "game/store/multipliers.h"
#include "game/store/refund_service.h"
#include "game/store/reminders/silencer_reminders.h"
#include "game/store/remote_acquisitions.h"
#include "game/store/rewards/iap_reward.h"
#include "store_fixture.h"
#include "support/engine/engine_test.h"

namespace karvex::store {
namespace {

using core::TrustedClock;
using enum BuyResult;
using Purchases = StoreTest;
using RealMoney = StoreTest;
using StoreItems = StoreTest;

constexpr const char* RedeemRoute = "metagame.iapHandler.redeem";

/// The in-game log as its save writes it, oldest first.
std::vector<InGameOrderInfo> Entries(const InGamePurchaseHistory& history) {
    std::vector<InGameOrderInfo> entries;
    // Named so that the value lives through the loop: under C++20 rules a temporary inside the
    // range expression is destroyed before the first pass.
    const core::SaveValue saved = history.Save();
    for (const core::SaveValue& entry : saved.AsArray()) entries.push_back(InGameOrderInfo::Load(entry));
    return entries;
}

TEST_F(Purchases, RefusalsTakeNothing) {
    Open(2999, 10);
    SimpleBuyable item("thing");
    // Asked about an item that is neither registered nor priced, CanBuy throws instead of
    // answering with a result.
    EXPECT_THROW(App::Store().CanBuy(&item, Currency::Soft), ArgumentError);
    item.terms = {.softCurrencyCost = 1000, .hardCurrencyCost = 4};
    App::Store().Register(item);

    // Offline from here on, which separates the purchases that need the server from those that do
    // not.
    Disconnect();
    // Three at 1,000 cost 3,000, one more than the 2,999 held. The last case asks for 4 x 2^30 =
    // 2^32 gems, which would wrap to 0 in 32 bits and look affordable. It is refused as a shortage
    // although the game is offline, so the balance is checked before the connection.
    const struct {
        Currency currency;
        int quantity;
        BuyResult expected;
    } cases[] = {
        {Currency::Soft, 3, FailedNotEnoughCurrency},   {Currency::Soft, -1, FailedCantBuyApply},
        {Currency::PVP, 1, FailedCurrencyNotAvailable}, {Currency::Iap, 1, FailedCurrencyNotAvailable},
        {Currency::Hard, 1, FailedMetagameIsOffline},   {Currency::Hard, 1 << 30, FailedNotEnoughCurrency},
    };
    for (const auto& [currency, quantity, expected] : cases) EXPECT_EQ(Buy(item, currency, quantity), expected);
    EXPECT_EQ(App::User().HardCurrency(), 10);
    // Soft currency is spent without the server. 2,999 - 2 x 1,000 leaves 999, which also shows
    // that no refusal above took any gold.
    EXPECT_EQ(Buy(item, Currency::Soft, 2), Succeeded);
    EXPECT_EQ(App::User().SoftCurrency(), 999);
}

// The registry finds by the very product-id record and by a non-empty id, the first of an item registered twice; an
// item registered after the store started is sold but not watched.
TEST_F(Purchases, TheRegistryFindsItemsAsTheyWereRegistered) {
    Open(0, 0);
    Store& store = App::Store();
    // Two records with the same text at different addresses: a lookup by record has to tell them
    // apart, while the lookup by SKU goes by the text.
    const auto id = FromJson<IapId>(JsonValue::Parse(R"({"_defaultId": "com.quendra.karvex.crate"})"));
    const auto equal = FromJson<IapId>(JsonValue::Parse(R"({"_defaultId": "com.quendra.karvex.crate"})"));
    SimpleBuyable nameless("");
    SimpleBuyable crate("crate");
    SimpleBuyable newer("crate");
    crate.terms.iapId = &id;
    // The store already holds the game's own items, so sizes and places are counted from here.
    const std::size_t known = store.Items().size();
    for (IBuyable* item :
         {static_cast<IBuyable*>(&nameless), static_cast<IBuyable*>(&crate), static_cast<IBuyable*>(&crate)}) {
        store.Register(*item);
    }
    EXPECT_EQ(store.Items().size(), known + 3);  // registered again, it has two places
    EXPECT_EQ(store.FindItemById("").Get(), nullptr);
    EXPECT_EQ(store.FindItemById("crate").Get(), &crate);
    EXPECT_EQ(store.GetItemWithIapId(id).Get(), &crate);
    EXPECT_EQ(store.GetItemWithIapId(equal).Get(), nullptr);
    EXPECT_EQ(store.GetItemBySKU("com.quendra.karvex.crate").Get(), &crate);

    // Only the first of its places is taken over.
    store.UpdateItemById(newer, "crate");
    // No item has this id, so the call neither replaces an entry nor adds one.
    store.UpdateItemById(crate, "nothing");
    EXPECT_EQ(store.FindItemById("crate").Get(), &newer);
    EXPECT_EQ(store.Items().size(), known + 3);
    // The places from known on went to nameless, crate and crate. The newer item took over known +
    // 1, and the crate at known + 2 stays behind it, so a search by id meets the newer one first.
    EXPECT_EQ(store.Items()[known + 1].Get(), &newer);
    EXPECT_EQ(store.Items()[known + 2].Get(), &crate);

    int updates = 0;
    const Subscription heard = store.ItemUpdated.Subscribe([&](IBuyable&) { ++updates; });
    newer.BuyApplyChanged();
    EXPECT_EQ(updates, 0);
    // The handler writes to a local of this test, so it must not stay subscribed once the test
    // returns.
    store.ItemUpdated.Unsubscribe(heard);
}

// Whatever prices it carries, a weapon without a currency type is sold for real money only; the type is the weapon's,
// not one of its prices.
TEST_F(Purchases, AWeaponWithoutACurrencyTypeIsNotSoldForTheGamesCurrencies) {
    Open(100'000, 1000);
    weapons::WeaponData& weapon = Weapon("Harrier");
    weapon.OverrideCurrencyType = weapons::WeaponCurrencyType::None;
    // Both prices have to be present, or the refusals below could come from a missing price
    // instead of the missing type.
    ASSERT_TRUE(weapon.SoftCurrencyCost() && weapon.HardCurrencyCost());
    for (const Currency currency : {Currency::Soft, Currency::Hard, Currency::PVP, Currency::Generic}) {
        EXPECT_EQ(App::Store().CanBuy(&weapon, currency), FailedCurrencyNotAvailable) << EnumName(currency);
    }
    weapon.OverrideCurrencyType = weapons::WeaponCurrencyType::SoftHardWeapon;
    EXPECT_EQ(App::Store().CanBuy(&weapon, Currency::Soft), Succeeded);
    EXPECT_EQ(App::Store().CanBuy(&weapon, Currency::Hard), Succeeded);
    // The override sits on the loaded weapon itself, not on a copy, so it is taken off again.
    weapon.OverrideCurrencyType.reset();
}

// An upgrade's order keeps the wait of the moment of purchase; any other order follows its item's delivery time.
TEST_F(Purchases, AnUpgradesOrderKeepsItsReadyTimeWhereOthersFollowTheirItem) {
    Open(100'000, 100);
    SimpleBuyable item("crate");
    item.terms = {.softCurrencyCost = 10, .deliveryTime = TimeSpan::FromMinutes(10)};
    App::Store().Register(item);
    ASSERT_EQ(Buy(item, Currency::Soft), SucceededDeliveryPending);
    const Store::OrderPtr crate = App::Store().GetPendingOrderForItem(&item);
    // The order is already placed when the item's wait drops from ten minutes to five, and its
    // ready time moves with it: it is worked out from the item when asked.
    item.SetDeliveryTime(TimeSpan::FromMinutes(5));
    EXPECT_EQ(crate->ReadyTime(), crate->BoughtTime() + TimeSpan::FromMinutes(5));

    weapons::UpgradablePart& part = SlowPart();
    const TimeSpan wait = part.DeliveryTime();
    ASSERT_EQ(Buy(part, Currency::Soft), SucceededDeliveryPending);
    const Store::OrderPtr upgrade = App::Store().GetPendingOrderForItem(&part);
    // Worked out from the wait read before the purchase, so that it does not depend on what the
    // part says later.
    const DateTime ready = upgrade->BoughtTime() + wait;
    EXPECT_EQ(upgrade->ReadyTime(), ready);
    // Doubling the part's wait must leave the placed order alone.
    part.SetDeliveryTime(wait + wait);
    EXPECT_EQ(upgrade->ReadyTime(), ready);
    part.SetDeliveryTime(wait);
}

TEST_F(Purchases, AnOrderSurvivesARelaunchAndIsGrantedOnce) {
    Open(100'000, 100);
    // Level, price and wait are read before the purchase, as the values that the relaunched game
    // is measured against.
    const int level = SlowPart().Level();
    const std::int64_t price = SlowPart().SoftCurrencyCost().value();
    const TimeSpan wait = SlowPart().DeliveryTime();
    ASSERT_EQ(Buy(SlowPart(), Currency::Soft), SucceededDeliveryPending);
    Game().Frames(5);

    Reopen();
    weapons::UpgradablePart& part = SlowPart();
    // A pending upgrade has taken its price but not yet raised the level.
    EXPECT_EQ(part.Level(), level);
    EXPECT_EQ(Buy(part, Currency::Soft), FailedWaitingDelivery);
    // Reopen leaves the game unconnected, and hurrying a delivery needs the server.
    EXPECT_EQ(App::Store().BuyInstantDelivery(part), FailedMetagameIsOffline);
    EXPECT_FALSE(App::Store().GetPendingOrderForItem(&part)->IsReady());

    // The wait runs out while the game is paused, plus one second to be past the ready time.
    Game().Pause();
    Game().Seconds(wait.TotalSeconds() + 1);
    Game().Resume();
    Panel().Set(&part);
    Game().Seconds(1.1);
    Press("Collect");
    // The tap on Collect has already delivered the order, so a second delivery finds nothing to
    // grant.
    EXPECT_FALSE(App::Store().DeliverOrder(part));
    Reopen();
    // SlowPart raises a part whose next level has no wait, so exactly level + 1 also means that
    // the next level has one and nothing was added here.
    EXPECT_EQ(SlowPart().Level(), level + 1);
    EXPECT_TRUE(App::Store().PendingOrders().empty());
    // The price was taken once over two relaunches, and waiting cost no gems.
    EXPECT_EQ(App::User().SoftCurrency(), 100'000 - price);
    EXPECT_EQ(App::User().HardCurrency(), 100);
}

// A saved order finds its item among the registered ones: one of an item no longer sold is dropped, one without its
// purchase time counts as bought at the loading, and one whose time passed while the game was closed is ready at once.
TEST_F(Purchases, SavedOrdersAreResolvedAgainstTheRegistryAsTheyLoad) {
    Open(0, 0);
    weapons::UpgradablePart& part = SlowPart();
    const TimeSpan wait = part.DeliveryTime();
    // The loaded order's purchase time is compared with this moment exactly, so no frame may run
    // between here and Load.
    const DateTime now = TrustedClock::UtcNow();
    core::SaveArray orders;
    // The first order names an item that the registry lacks. The second leaves out its purchase
    // time and its ready time, so both have to be filled in by the loading.
    orders.Add(core::SaveObject().Set("Item", "no-longer-sold").Set("Quantity", 1));
    orders.Add(core::SaveObject().Set("Item", part.UniqueId()).Set("Quantity", 2).Set("IsReady", false));
    const core::SaveDocument document;
    App::Store().Load(core::SaveObject().Set("PendingOrders", orders), document);

    ASSERT_EQ(App::Store().PendingOrders().size(), 1);
    const Store::OrderPtr order = App::Store().PendingOrders()[0];
    EXPECT_EQ(order->Item().Get(), &part);
    EXPECT_EQ(order->Quantity(), 2);
    EXPECT_EQ(order->BoughtTime(), now);
    EXPECT_EQ(order->ReadyTime(), now + wait) << "without a ready time of its own it follows the part";
    // The map is shared by all orders instead of belonging to one, so nothing may be left in it
    // once a load is done.
    EXPECT_TRUE(Order::ItemsMap->empty());

    // Taken out first, so that the one order counted after the next load can only be the new one.
    App::Store().RemoveOrderAtIndex(0);
    orders = core::SaveArray();
    // Bought one minute longer ago than the wait lasts, so it fell due a minute before now,
    // although it was saved as not ready.
    orders.Add(core::SaveObject()
                   .Set("Item", part.UniqueId())
                   .Set("BoughtTime", core::SaveUtils::SaveDateTime(now - wait - TimeSpan::FromMinutes(1)))
                   .Set("Quantity", 1)
                   .Set("IsReady", false));
    App::Store().Load(core::SaveObject().Set("PendingOrders", orders), document);
    ASSERT_EQ(App::Store().PendingOrders().size(), 1);
    EXPECT_TRUE(App::Store().PendingOrders()[0]->Save().AsObject()["IsReady"].AsBool());
}

/// The part's own price has moved on to its next level by the time the purchase is reported and recorded.
TEST_F(Purchases, AGemPricedUpgradeIsChargedOnTheServerAtThePricePaidAndStaysPaidAfterARelaunch) {
    Open(0, 100);
    // Reads the price in the newest log entry from the store's save. It takes the last element
    // without checking for an empty log, so it may only be called after a purchase.
    const auto lastRecorded = [] {
        const core::SaveValue saved = App::Store().Save(core::SaveDocument());
        const core::SaveArray& entries = saved.AsObject()["InGamePurchaseHistoryCompleteInfo"].AsArray();
        return entries[entries.Count() - 1].AsObject()["CurrencyPrice"].AsLong();
    };
    int spent = 0;
    // Two parts take different ways to the same result: the silencer, and the muzzle brought to a
    // level with a delivery wait. Paid in gems, both succeed at once with no order pending.
    for (weapons::UpgradablePart* part : {App::User().FirstWeapon().GetPartUpgrade("Silencer").Get(), &SlowPart()}) {
        // Read before the purchase, because afterwards the part quotes the price of its next
        // level.
        const int price = part->HardCurrencyCost().value();
        ASSERT_EQ(Buy(*part, Currency::Hard), Succeeded) << part->Name();
        // If the next level cost the same, a log that recorded the wrong price would go unnoticed.
        ASSERT_NE(part->HardCurrencyCost(), price) << part->Name() << ": the next level costs the same";
        EXPECT_EQ(lastRecorded(), price) << part->Name();
        Game().Seconds(1);
        spent += price;
        EXPECT_EQ(App::User().HardCurrency(), 100 - spent) << part->Name();
        EXPECT_EQ(ServerGems(), 100 - spent) << part->Name();
    }
    // Taken after the purchases and just before the relaunch, because SlowPart may itself raise
    // the muzzle to its next level with a wait.
    const int muzzle = SlowPart().Level();
    Reopen();
    Connect();
    Game().Seconds(1);
    EXPECT_EQ(App::User().FirstWeapon().GetPartUpgrade("Silencer")->Level(), 1);
    // Read from the part directly: SlowPart could raise the level and so hide one that was lost.
    EXPECT_EQ(App::User().FirstWeapon().GetPartUpgrade("Muzzle")->Level(), muzzle);
    EXPECT_EQ(App::User().HardCurrency(), 100 - spent);
    EXPECT_EQ(ServerGems(), 100 - spent);
}

TEST_F(Purchases, AWeaponWhoseReportIsLostIsNeverKeptUnpaid) {
    Open(0, 100);
    // The connection drops when the report arrives. The purchase itself still succeeds on the
    // client, which does not wait for the server's word.
    Game().Server().Script("metagame.itemHandler.purchaseWeapon", backend::Reply::Disconnect().Times(1));
    ASSERT_EQ(Buy(Weapon("Goshawk"), Currency::Hard), Succeeded);
    Game().Seconds(1);
    Connect();
    Game().Seconds(1);
    // Two outcomes are allowed: the weapon is owned and its 30 gems are paid, leaving 70, or it is
    // not owned and all 100 are back. Owning it with 100 gems is the failure looked for.
    EXPECT_EQ(App::User().HardCurrency(), Weapon("Goshawk").Owned() ? 70 : 100);
    EXPECT_EQ(ServerGems(), App::User().HardCurrency());
}

TEST_F(Purchases, AWeaponWhoseConfirmationIsLostIsPaidOnce) {
    Open(0, 100);
    // The answer is held back, and the relaunch comes five frames later, so the game that bought
    // the weapon never hears the confirmation.
    Game().Server().Script("metagame.itemHandler.purchaseWeapon", backend::Reply::Delay(5).Times(1));
    ASSERT_EQ(Buy(Weapon("Goshawk"), Currency::Hard), Succeeded);
    Game().Frames(5);
    Reopen();
    Connect();
    // Only one outcome is allowed here, unlike after a lost report: the weapon is kept, and 100 -
    // 30 = 70 shows that reconnecting did not charge it again.
    EXPECT_TRUE(Weapon("Goshawk").Owned());
    EXPECT_EQ(App::User().HardCurrency(), 70);
}

TEST_F(Purchases, AWeaponPurchaseIsReportedWithOnlyThePaidCurrencyAndTheBalancesAfterThePrice) {
    Open(500, 100);
    ASSERT_EQ(Buy(Weapon("Goshawk"), Currency::Hard), Succeeded);
    Game().Seconds(1);
    const std::vector<backend::Request> reports = Game().Server().Requests("metagame.itemHandler.purchaseWeapon");
    ASSERT_EQ(reports.size(), 1U);
    // The two balances are those after the purchase: 100 - 30 = 70 gems, and the 500 gold that the
    // purchase did not touch.
    const JsonValue& purchase = reports[0].body["itemPurchase"];
    EXPECT_EQ(purchase["itemId"].AsString(), Weapon("Goshawk").UniqueId());
    EXPECT_EQ(purchase["currencyType"].AsInt(), 2) << "gems";
    EXPECT_EQ(purchase["cost"]["gems"].AsInt(), 30);
    EXPECT_EQ(purchase["cost"]["gold"].AsInt(), 0) << "only the paid currency";
    EXPECT_EQ(purchase["cost"]["tokens"].AsInt(), 0) << "only the paid currency";
    EXPECT_EQ(purchase["playerGems"].AsInt(), 70) << "the balance after the price was taken";
    EXPECT_EQ(purchase["playerGold"].AsInt(), 500);
}

/// A currency that changes takes the selection (the top bar and the buy panel follow it), so the price's own
/// currency is checked and spent, not the selected one.
TEST_F(Purchases, AGenericPriceTakesTheCurrencyThatItNames) {
    Open(0, 0);
    economy::configs::CurrencyConfig::SaveConfig(
        {{"tickets", {"alphaTicketCurrency"}}, {"shards", {"redBuckShardCurrency"}}});
    App::User().UpdateGenericCurrency("shards", 7);
    // Tickets are plentiful and selected, so a check of the wrong currency would show: 100 tickets
    // would cover a second price of 5, but the shards are down to 7 - 5 = 2.
    App::User().UpdateGenericCurrency("tickets", 100);
    economy::CurrencyService& currencies = App::ServicesProvider().GetCurrencyService();
    currencies.SelectCurrency("tickets");
    ASSERT_EQ(currencies.GetCurrentCurrencyName(), "tickets");
    SimpleBuyable item("thing");
    item.terms.genericCurrencyCost = economy::CurrencyCost{"shards", 5};
    App::Store().Register(item);
    EXPECT_EQ(Buy(item, Currency::Generic), Succeeded);
    EXPECT_EQ(Buy(item, Currency::Generic), FailedNotEnoughCurrency);
    EXPECT_EQ(App::User().GetGenericCurrency("shards"), 2);
    EXPECT_EQ(App::User().GetGenericCurrency("tickets"), 100);
}

TEST_F(Purchases, ARefillWhoseReportOrAnswerIsLostIsPaidOnceOrNotAtAll) {
    Open(0, 0);
    // Asks the service again at each call, because the relaunch in the second round replaces the
    // app and what it holds.
    const auto energy = [] { return App::ServicesProvider().GetEnergyService().GetEnergy("singlePlayer"); };
    for (const bool isAnswerLost : {false, true}) {
        // Each round starts from 100 gems on both sides, whatever the round before left.
        App::User().SetHardCurrency(100);
        Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.info.gems = 100; });
        // While a free refill is left the pack costs nothing, so they are used up until Decrement
        // reports that none remains.
        while (energy()->FreeRefills().Decrement()) {
        }
        App::User().SetEnergy(0);
        IBuyable& refill = *App::Store().FindItemById("EnergyType.singlePlayer");
        const int price = refill.HardCurrencyCost().value();
        ASSERT_GT(price, 0);
        // The first round loses the report with the connection. The second lets the report through
        // but delays the answer past the relaunch.
        Game().Server().Script("metagame.playerHandler.buyEnergy",
                               (isAnswerLost ? backend::Reply::Delay(5) : backend::Reply::Disconnect()).Times(1));
        ASSERT_EQ(Buy(refill, Currency::Hard), Succeeded);
        if (isAnswerLost) {
            Game().Frames(5);
            Reopen();
        } else {
            Game().Seconds(1);
        }
        Connect();
        Game().Seconds(1);
        // Full energy is the sign that the refill was kept, and only then may its price be gone.
        // Either ending is accepted as long as the two agree.
        EXPECT_EQ(App::User().HardCurrency(), energy()->Status().IsFull() ? 100 - price : 100) << isAnswerLost;
        EXPECT_EQ(ServerGems(), App::User().HardCurrency()) << isAnswerLost;
    }
}

TEST_F(Purchases, AHurriedDeliveryWhoseReportIsLostIsNeverKeptUnpaid) {
    Open(1000, 100);
    weapons::UpgradablePart& part = SlowPart();
    ASSERT_EQ(Buy(part, Currency::Soft), SucceededDeliveryPending);
    Game().Seconds(0.5);
    // The order itself was paid in gold. Only the report that hurries it for gems is lost.
    Game().Server().Script("metagame.itemHandler.claimWeaponUpgrade", backend::Reply::Disconnect().Times(1));
    ASSERT_EQ(App::Store().BuyInstantDelivery(part), Succeeded);
    Game().Seconds(1);
    Connect();
    Game().Seconds(1);
    // An order still pending means that the hurry was undone and all 100 gems are back; a
    // delivered one means that its 2 gems were paid.
    EXPECT_EQ(App::User().HardCurrency(), App::Store().GetPendingOrderForItem(&part) ? 100 : 98);
}

TEST_F(Purchases, AMadeBuyableKeepsItsFirstPrice) {
    Open(0, 0);
    const Ref<IBuyable> first = offers::BuyableFactory::GetRegisteredHardCurrencyBuyable("Respawn", "Open", 30);
    // The same two names lead to the buyable registered first, and the new price of 99 is ignored.
    EXPECT_EQ(offers::BuyableFactory::GetRegisteredHardCurrencyBuyable("Respawn", "Open", 99), first);
    EXPECT_EQ(first->HardCurrencyCost(), 30);
    // The other two prices are there, at 0, rather than absent.
    EXPECT_EQ(first->SoftCurrencyCost(), std::optional<std::int64_t>(0));
    EXPECT_EQ(first->PVPCurrencyCost(), std::optional<int>(0));
    EXPECT_EQ(App::Store().FindItemById(first->UniqueId()), first);
    // A made buyable has no skip-delivery price: asking for one answers none rather than failing.
    EXPECT_EQ(first->RemainingSkipDeliveryCost(TimeSpan::FromSeconds(60)), std::nullopt);
}

TEST_F(Purchases, TheHistoryMergesADaysRefillsAndForgetsOldEntries) {
    Open(0, 0);
    InGamePurchaseHistory history;
    const auto record = [&](const std::string& pack, int balance, double daysAgo) {
        InGameOrderInfo entry = InGameOrderInfo::Parse(Pack(pack), CurrencyType::HardCurrency, 15, balance);
        // Parse makes an entry for now, so its time is overwritten to place it on another day.
        entry.boughtAt = TrustedClock::UtcNow().AddDays(-daysAgo).ToString("O");
        history.SaveItemInPurchaseHistory(entry, balance);
    };
    // The entry of 61 days ago is gone by the end. Yesterday's refill stays by itself, and today's
    // two become one entry with quantity 2, price 15 + 15 = 30 and the later balance, 15. That
    // leaves two entries, with today's at index 1.
    record("SkipMissionPack", 99, 61);
    record("EnergyPack", 45, 1);
    record("EnergyPack", 30, 0);
    record("EnergyPack", 15, 0);

    // The amounts are saved as numbers, the rest as text.
    const core::SaveValue entries = history.Save();
    const core::SaveObject& merged = entries.AsArray()[1].AsObject();
    for (const char* key : {"CurrencyPrice", "CurrencyAfter", "QuantityBought"}) {
        EXPECT_TRUE(merged[key].IsNumber()) << key;
    }
    for (const char* key : {"Description", "BoughtAt", "ExpirationDate", "CurrencyType", "Sku"}) {
        EXPECT_TRUE(merged[key].IsString()) << key;
    }
    EXPECT_EQ(merged["CurrencyType"].AsString(), "HardCurrency");
    EXPECT_EQ(merged["ExpirationDate"].AsString(), "-");

    InGamePurchaseHistory loaded;
    loaded.Load(history.Save());
    ASSERT_EQ(Entries(loaded).size(), 2);
    EXPECT_EQ(Entries(loaded)[1].quantityBought, 2);
    EXPECT_EQ(Entries(loaded)[1].currencyPrice, 30);
    EXPECT_EQ(Entries(loaded)[1].currencyAfter, 15);

    // Made from the item, an entry is kept with the balance of its currency now: for a generic currency, that of the
    // selected one. An invalid currency keeps nothing.
    economy::configs::CurrencyConfig::SaveConfig({{"tickets", {"alphaTicketCurrency"}}});
    App::User().UpdateGenericCurrency("tickets", 40);
    App::ServicesProvider().GetCurrencyService().SelectCurrency("tickets");
    InGamePurchaseHistory generic;
    // The invalid currency leaves no entry. The two generic refills of the same day then merge,
    // and the merged entry keeps the prefix that only the first was given.
    generic.SaveItemInPurchaseHistory(Pack("EnergyPack"), CurrencyType::Invalid, 5, 0);
    generic.SaveItemInPurchaseHistory(Pack("EnergyPack"), CurrencyType::Generic, 5, 0, "Refill: ");
    generic.SaveItemInPurchaseHistory(Pack("EnergyPack"), CurrencyType::Generic, 5, 0);
    ASSERT_EQ(Entries(generic).size(), 1);
    EXPECT_EQ(Entries(generic)[0].currencyType, "Generic");
    EXPECT_TRUE(Entries(generic)[0].description.starts_with("Refill: "));
    EXPECT_EQ(Entries(generic)[0].quantityBought, 2);
    // The balance is that of the selected tickets, not the 0 passed in.
    EXPECT_EQ(Entries(generic)[0].currencyAfter, 40);
}

TEST_F(Purchases, TheHistoryKeepsSixtyDaysAndAThousandEntriesAndLoadsInTimeOrderAfterWhatItHolds) {
    Open(0, 0);
    const auto entry = [&](double daysAgo) {
        InGameOrderInfo made = InGameOrderInfo::Parse(Pack("SkipMissionPack"), CurrencyType::SoftCurrency, 1, 0);
        made.boughtAt = TrustedClock::UtcNow().AddDays(-daysAgo).ToString("O");
        return made;
    };
    InGamePurchaseHistory history;
    // Exactly sixty days old, which is the last age that is kept. The next entry is 60.01 days old
    // and does not stay.
    const InGameOrderInfo sixtyDays = entry(60);
    history.SaveItemInPurchaseHistory(sixtyDays, 0);
    history.SaveItemInPurchaseHistory(entry(60.01), 0);
    ASSERT_EQ(Entries(history).size(), 1) << "more than sixty days goes at the next append, sixty stays";
    EXPECT_EQ(Entries(history)[0].boughtAt, sixtyDays.boughtAt);
    // These are all the same pack on the same day and still stay separate, so the merging seen for
    // energy refills does not apply to them. With the sixty-day entry they make 1,001, one over
    // the limit.
    for (int i = 0; i < 1000; ++i) history.SaveItemInPurchaseHistory(entry(1), 0);
    ASSERT_EQ(Entries(history).size(), 1000);
    EXPECT_NE(Entries(history).front().boughtAt, sixtyDays.boughtAt) << "the 1,001st entry puts out the oldest";

    // A load sorts what it reads, an unreadable time first, and puts it after what the log already holds.
    core::SaveArray saved;
    for (const char* time : {"2001-03-02T00:00:00.0000000Z", "garbled", "2001-03-01T00:00:00.0000000Z"}) {
        InGameOrderInfo stored = entry(0);
        stored.boughtAt = time;
        saved.Add(stored.Save());
    }
    InGamePurchaseHistory loaded;
    // Newer than the dated entries loaded below, yet it stays in front: only the loaded entries
    // are sorted, not the whole log.
    const InGameOrderInfo held = entry(0);
    loaded.SaveItemInPurchaseHistory(held, 0);
    loaded.Load(saved);
    ASSERT_EQ(Entries(loaded).size(), 4);
    EXPECT_EQ(Entries(loaded)[0].boughtAt, held.boughtAt);
    EXPECT_EQ(Entries(loaded)[1].boughtAt, "garbled");
    EXPECT_EQ(Entries(loaded)[2].boughtAt, "2001-03-01T00:00:00.0000000Z");
    EXPECT_EQ(Entries(loaded)[3].boughtAt, "2001-03-02T00:00:00.0000000Z");
}

TEST(PurchaseHistory, TheRealMoneyLogCountsPurchasesAndDaysAndRebuildsItsSkusFromTheSave) {
    PurchaseHistoryRepository log;
    // An empty log answers -1, since 0 would mean a purchase less than a day ago.
    EXPECT_EQ(log.DaysSinceLastPurchase(), -1);
    EXPECT_FALSE(log.ContainsSku("gems1"));
    const auto bought = [](const char* sku, DateTime at, const char* transaction) {
        return IapOrderInfo{.Sku = sku, .BoughtAt = at, .TransactionId = transaction};
    };
    // Three purchases on two calendar days. The last two are only two hours apart but on either
    // side of midnight, so days are counted by date and not by spans of 24 hours.
    log.Add(bought("gems1", DateTime(2026, 3, 14, 9, 0, 0, DateTimeKind::Utc), "t1"));
    log.Add(bought("gold2", DateTime(2026, 3, 14, 23, 0, 0, DateTimeKind::Utc), "t2"));
    log.Add(bought("gems1", DateTime(2026, 3, 15, 1, 0, 0, DateTimeKind::Utc), "t3"));
    EXPECT_EQ(log.GetCount(), 3);
    EXPECT_EQ(log.GetCount("gems1"), 2);
    EXPECT_TRUE(log.ContainsSku("gold2"));
    EXPECT_FALSE(log.ContainsSku("gems2"));
    ASSERT_TRUE(log.GetLastPurchase("gems1"));
    EXPECT_EQ(log.GetLastPurchase("gems1")->TransactionId, "t3");
    EXPECT_FALSE(log.GetLastPurchase("gems2"));
    EXPECT_EQ(log.DaysWithPurchases(), 2);  // 09:00 and 23:00 of one day, 01:00 of the next

    IapOrderInfo recent = bought("pack9", TrustedClock::UtcNow().AddHours(-36), "t4");
    recent.SoftCurrencyGain = 5'000'000'000;  // beyond 32 bits
    log.Add(recent);
    // 36 hours are a day and a half, and only whole days count.
    EXPECT_EQ(log.DaysSinceLastPurchase(), 1);
    EXPECT_EQ(log.DaysWithPurchases(), 3);

    // Every value of a record is saved as text, its time in the round-trip form.
    const core::SaveValue saved = recent.Save();
    for (const char* key : {"Sku", "Description", "BoughtAt", "TransactionId", "Price", "SoftCurrencyGain",
                            "HardCurrencyGain", "PvpCurrencyGain"}) {
        EXPECT_TRUE(saved.AsObject()[key].IsString()) << key;
    }
    EXPECT_EQ(saved.AsObject()["SoftCurrencyGain"].AsString(), "5000000000");
    EXPECT_EQ(saved.AsObject()["BoughtAt"].AsString(), recent.BoughtAt.ToString("O"));

    // Saved and read back as the store does it: a log made over the records knows their skus.
    std::vector<IapOrderInfo> loaded;
    for (const IapOrderInfo& order : log.AllPurchases()) loaded.push_back(IapOrderInfo::Load(order.Save()));
    const PurchaseHistoryRepository reloaded(std::move(loaded));
    EXPECT_TRUE(reloaded.ContainsSku("gold2"));
    EXPECT_EQ(reloaded.GetCount("gems1"), 2);
    EXPECT_EQ(reloaded.AllPurchases().back().SoftCurrencyGain, 5'000'000'000);
    EXPECT_EQ(reloaded.AllPurchases().back().BoughtAt.ToUnixSeconds(), recent.BoughtAt.ToUnixSeconds());
    EXPECT_EQ(reloaded.DaysWithPurchases(), 3);
}

TEST_F(Purchases, ARefundBlockIsLearntAtTheConnection) {
    // Scripted before the connection, because the block status is asked for while connecting.
    CreateApp().Server().Script(
        "metagame.refundSystemHandler.getBlockStatus",
        backend::Reply::Answer(JsonValue::Parse(R"({"blockStatus": {"isPlayerBlocked": true}})")));
    const Ref<IRefundService> refunds = core::ServiceLocator::GetService<IRefundService>();
    // Until the server has answered, the player counts as not blocked and no popup is shown.
    EXPECT_FALSE(refunds->ShowPlayerBlockedPopupIfPlayerIsBlocked(RefundPopupShowOrigin::PvpBattle));
    Connect();
    EXPECT_TRUE(Game().RunUntil([&] { return refunds->IsPlayerBlocked(); }));
}

TEST_F(RealMoney, EveryPackGrantsWhatItShowsAndThatSurvivesARelaunch) {
    Open(0, 0);
    economy::RewardInfo shown;
    int bought = 0;
    for (const Ref<StoreItemPackData>& pack : App::User().StoreItemPacks()) {
        // A pack without a product id cannot be bought for real money.
        if (!pack->IapId() || pack->IapId()->Subscription()) continue;  // a subscription grants no currency
        ++bought;
        EXPECT_EQ(App::Store().GetItemWithIapId(*pack->IapId()).Get(), static_cast<IBuyable*>(pack.Get()))
            << pack->Name() << ": the store finds a pack by its own product id";
        // Summed before each purchase from what the pack shows, as the measure for the balances at
        // the end.
        shown = shown + pack->TotalRewards();
        ASSERT_EQ(Buy(*pack, Currency::Iap), Succeeded) << pack->Name();
    }
    Reopen();
    Connect();
    // The balances began at 0, so a grant that was lost or made twice around the relaunch would
    // make them differ from the sum shown.
    EXPECT_EQ(App::User().SoftCurrency(), shown.softCurrency);
    EXPECT_EQ(App::User().HardCurrency(), shown.hardCurrency);
    EXPECT_EQ(App::User().PVPCurrency(), shown.pvpCurrency);
    EXPECT_EQ(App::Store().PurchaseHistoryReader().GetCount(), bought);
    EXPECT_EQ(App::Store().GetPrice("com.brisvale.karvex.hardcurrencypack2"), "$4.99");
}

TEST_F(RealMoney, NothingIsSoldWithoutTheSandboxOrForARefusedReceipt) {
    Open(0, 0);
    // With this code the server turns the receipt down for good: the purchase fails and nothing is
    // kept to be tried again.
    Game().Server().Script(RedeemRoute, backend::Reply::Refuse("KVX-IAP-001").Times(1));
    EXPECT_EQ(Buy(Pack("HardCurrencyPack1"), Currency::Iap), FailedIap);
    Connect();
    // With the sandbox off the purchase fails too, and it leaves no receipt behind either.
    Settings::Override("purchases", R"({"sandbox": false})");
    EXPECT_EQ(Buy(Pack("HardCurrencyPack1"), Currency::Iap), FailedIap);
    EXPECT_TRUE(IapReceipt::Unsettled().empty());
    EXPECT_EQ(App::User().HardCurrency(), 0);
}

TEST_F(RealMoney, AReceiptThatTheServerCouldNotCreditKeepsTheConnectionAndIsGrantedOnceAtTheNextOne) {
    Open(0, 0);
    // The buyer hears the same FailedIap as for a refused receipt, but this code means that the
    // credit is still owed, so the receipt stays unsettled.
    Game().Server().Script(RedeemRoute, backend::Reply::Refuse("KVX-500").Times(1));
    EXPECT_EQ(Buy(Pack("HardCurrencyPack1"), Currency::Iap), FailedIap);
    Game().Seconds(1);
    EXPECT_TRUE(App::MetagameStatus().IsConnected());
    EXPECT_EQ(IapReceipt::Unsettled().size(), 1U);
    EXPECT_EQ(App::User().HardCurrency(), 0);
    EXPECT_EQ(ServerGems(), 0);

    // Connecting again is what sends the unsettled receipt once more; this time the scripted
    // refusal is used up and the pack's 20 gems arrive.
    Disconnect();
    Connect();
    Game().RunUntil([] { return IapReceipt::Unsettled().empty(); });
    EXPECT_TRUE(IapReceipt::Unsettled().empty());
    EXPECT_EQ(App::User().HardCurrency(), 20);
    EXPECT_EQ(ServerGems(), 20);
}

TEST_F(RealMoney, APaymentWhoseAnswerIsLostIsGrantedOnceAfterARelaunch) {
    Open(0, 0);
    for (const char* pack : {"HardCurrencyPack1", "SoftCurrencyPack1"}) {
        Game().Server().Script(RedeemRoute, backend::Reply::Delay(5).Times(1));
        // Calls the store directly, since the fixture's Buy would wait for the very answer that
        // must not arrive before the relaunch.
        App::Store().Buy(&Pack(pack), {}, Currency::Iap);
        Game().Frames(5);
        Reopen();
        Connect();
        Game().Seconds(0.5);
    }
    // The second round reconnects after the first pack has been settled, so a receipt redeemed
    // twice would show here as 40 gems.
    EXPECT_EQ(App::User().HardCurrency(), 20);
    EXPECT_EQ(ServerGems(), 20);
    EXPECT_EQ(App::User().SoftCurrency(), 4000);
    EXPECT_TRUE(IapReceipt::Unsettled().empty());
}

TEST_F(RealMoney, WhatAnOfferGrantsIsTheServersWordForTheFeatureThatSoldIt) {
    Open(0, 0);
    StoreItemPackData& pack = Pack("HardCurrencyPack1");  // 20 gems of its own
    // The server holds an offer of 50 gems for this product, tied to one feature and one offer id.
    Game().Server().WithWorld([](backend::World& world) {
        OfferForRealMoney(world.players.begin()->second, {.processor = "DailyDeals",
                                                          .offerId = "deal-3",
                                                          .productId = "com.brisvale.karvex.hardcurrencypack1",
                                                          .items = JsonValue::Object({{"gems", 50}})});
    });
    // Goes to the purchase service below the store's own Buy, because only there can the selling
    // feature and the offer id be named. Returns the gems granted, or those of an empty reward if
    // no answer came.
    const auto buy = [&](PurchaseProcessor processor, const std::string& offerId) {
        std::optional<IapReward> granted;
        App::Store().Iap().Buy(pack, 1, processor, offerId, {}, [&](IapBuyResult result, const IapReward& reward) {
            EXPECT_EQ(result, IapBuyResult::Succeeded);
            granted = reward;
        });
        EXPECT_TRUE(Game().RunUntil([&] { return granted.has_value(); }));
        return granted.value_or(IapReward()).Gems;
    };
    // The first purchase uses up the offer and grants its 50 gems. The same request again finds no
    // offer and falls back to the pack's own 20, as does one from another feature. 50 + 20 + 20
    // makes the 90 below.
    EXPECT_EQ(buy(PurchaseProcessor::DailyDeals, "deal-3"), 50);
    EXPECT_EQ(buy(PurchaseProcessor::DailyDeals, "deal-3"), 20);
    EXPECT_EQ(buy(PurchaseProcessor::PiggyBank, ""), 20);
    EXPECT_EQ(App::User().HardCurrency(), 90);
    EXPECT_EQ(ServerGems(), 90);

    const std::vector<backend::Request> redeemed = Game().Server().Requests(RedeemRoute);
    ASSERT_EQ(redeemed.size(), 3U);
    // Features travel to the server as numbers: 4 for DailyDeals and 1 for PiggyBank.
    EXPECT_EQ(redeemed[0].body["processor"].AsInt(), 4);
    EXPECT_EQ(redeemed[0].body["offerId"].AsString(), "deal-3");
    EXPECT_EQ(redeemed[2].body["processor"].AsInt(), 1);
}

TEST_F(StoreItems, EnergyRechargesForTheTimeThatHasPassed) {
    Open(0, 0);
    TimeRechargeableItemData& energy = App::User().EnergyItem();
    const DateTime now = TrustedClock::UtcNow();
    // Filled first, so that the drop to 2 starts the recharge anew. One unit takes ten minutes,
    // and the eight missing from the maximum of 10 take eighty.
    energy.Refill();
    energy.SetAmount(2);
    EXPECT_EQ(energy.NextRechargeDate(), now.AddMinutes(10));
    EXPECT_EQ(energy.FullRechargeDate(), now.AddMinutes(80));

    // Due 25 minutes ago, units have come in at 25, 15 and 5 minutes ago. That lifts 2 to 5 and
    // leaves the next one due in 5 minutes, so the time already waited is not lost.
    energy.SetNextRechargeDate(now.AddMinutes(-25));
    energy.CheckRecharge();
    EXPECT_EQ(energy.Amount(), 5);
    EXPECT_EQ(energy.NextRechargeDate(), now.AddMinutes(5));

    // A due time further off than one interval is pulled back to a whole interval from now.
    energy.SetNextRechargeDate(now.AddHours(3));
    energy.CheckRecharge();
    EXPECT_EQ(energy.NextRechargeDate(), now.AddMinutes(10));

    // Lifted above its maximum by a reward and then spent below it at once, it waits a whole interval for its next
    // unit, whatever due time it was left with.
    energy.SetAmount(energy.MaxQuantity() + 2);
    energy.SetNextRechargeDate(now.AddHours(-5));
    energy.SetAmount(2);
    EXPECT_EQ(energy.NextRechargeDate(), now.AddMinutes(10));
    // Had the old due time of five hours ago been kept, this check would have filled the energy.
    energy.CheckRecharge();
    EXPECT_EQ(energy.Amount(), 2);

    // The server's maximum of 15 holds over the 70 passed first.
    energy.SyncDateFromServer(70, 0, 15, TimeSpan::FromMinutes(1));
    EXPECT_EQ(energy.Amount(), 15);
}

TEST_F(StoreItems, AConsumableStopsAtItsSavedCap) {
    CreateApp();
    const Ref<ConsumableItemData> decal = CreateAsset<ConsumableItemData>();
    decal->SetLongMaxQuantity(10);
    decal->SetAmount(8);
    // 8 + 5 would be 13, but the amount stops at the cap of 10.
    decal->BuyApply(5);
    const core::SaveDocument document;
    const Ref<ConsumableItemData> loaded = CreateAsset<ConsumableItemData>();
    // The new item was never given a cap, so the 10 after the slash can only have come from the
    // save.
    loaded->Load(decal->Save(document), document);
    EXPECT_EQ(loaded->ShortAmountAndCapDescription(), "10/10");
    EXPECT_FALSE(loaded->CanBuyApply(1));
}

// Without a cap the amount stands alone; a cap follows a slash, or comes first in Arabic, and both sides are grouped
// alike; only an amount above nothing is coloured.
TEST_F(StoreItems, AConsumableWritesItsAmountAndCap) {
    CreateApp();
    const Ref<ConsumableItemData> decal = CreateAsset<ConsumableItemData>();
    const struct {
        // DefaultMaxQuantity stands for no cap at all; 5 and 1,500 are real ones.
        std::int64_t cap;
        int amount;
        std::string_view language;
        std::string plain;
        std::string colored;
    } cases[] = {
        {ConsumableItemData::DefaultMaxQuantity, 3, "English", "3", "<b><color=#FF7A00>3</color></b>"},
        {5, 3, "English", "3/5", "<b><color=#FF7A00>3</color></b>/5"},
        {5, 3, "Arabic", "5/3", "5/<b><color=#FF7A00>3</color></b>"},
        {5, 0, "English", "0/5", "0/5"},
        {1500, 1200, "English", "1,200/1,500", "<b><color=#FF7A00>1,200</color></b>/1,500"},
    };
    for (const auto& [cap, amount, language, plain, colored] : cases) {
        localization::Localization::SetLanguage(language);
        // The texts are read only once the language has changed over, or they would still follow
        // the one before.
        Game().RunUntil([&] { return localization::Localization::Language() == language; });
        decal->SetLongMaxQuantity(cap);
        decal->SetAmount(amount);
        EXPECT_EQ(decal->ShortAmountAndCapDescription(), plain) << cap << " " << language;
        EXPECT_EQ(decal->ShortAmountAndCapDescriptionColored(), colored) << cap << " " << language;
    }
    localization::Localization::SetLanguage("English");
    Game().RunUntil([] { return localization::Localization::Language() == "English"; });
}

TEST_F(StoreItems, GoldDoublesWithEachTierFromTheFifth) {
    CreateApp();
    const IapSoftCurrencyMultiplier multiplier;
    EXPECT_EQ(multiplier.GetMultiplierAt(4), 1);
    // Tier 4 still counts once, and each of the five tiers after it doubles: 2^5 = 32 at tier 9.
    EXPECT_EQ(multiplier.GetMultiplierAt(9), 32);
    IapSoftCurrencyMultiplier::IapSoftCurrencyMultiplierConfig config;
    config.UseDivider = true;
    config.Dividers = {1, 1, 3};
    config.Slope = 0.5F;
    IapSoftCurrencyMultiplier::IapSoftCurrencyMultiplierConfig::DefaultFactory().Override = config;
    // Tier 5 lies past the three listed dividers and still gets an answer, here 0.5 where plain
    // doubling would give 2.
    EXPECT_EQ(multiplier.GetMultiplierAt(5), 0.5F);
}

/// Granted and shown amounts are products in single precision, cut toward zero rather than rounded.
TEST_F(StoreItems, ScaledAmountsAreTruncatedTowardZero) {
    CreateApp();
    // The list below has a single divider, which is the one for tier 1.
    ASSERT_EQ(App::User().CurrentProgressTier(), 1);
    IapSoftCurrencyMultiplier::IapSoftCurrencyMultiplierConfig config;
    config.UseDivider = true;
    config.Dividers = {0.625F};
    IapSoftCurrencyMultiplier::IapSoftCurrencyMultiplierConfig::DefaultFactory().Override = config;
    const IapSoftCurrencyMultiplier& gold = App::IapSoftCurrencyMultiplier();
    // The multiplier is the divider's reciprocal: 1 / 0.625 = 1.6.
    EXPECT_FLOAT_EQ(gold.GetMultiplier(), 1.6F);
    // 101 x 1.6 is 161.6. Rounding would give 162, and for -101 rounding down would give -162.
    EXPECT_EQ(gold.GetMultipliedValue(101), 161);
    EXPECT_EQ(gold.GetMultipliedValue(-101), -161);
    IapSoftCurrencyMultiplier::IapSoftCurrencyMultiplierConfig::DefaultFactory().Override.reset();

    const UiHardCurrencyMultiplier& diamonds = App::UiHardCurrencyMultiplier();
    EXPECT_EQ(diamonds.GetDisplayValue(15), 150);
    // A missing price stays missing and does not become 0.
    EXPECT_EQ(diamonds.GetDisplayValue(std::optional<std::int64_t>()), std::nullopt);
    EXPECT_EQ(diamonds.GetDisplayValue(std::optional<std::int64_t>(-7)), -70);

    const WeaponHardCurrencyMultiplier& prices = App::WeaponHardCurrencyMultiplier();
    EXPECT_EQ(prices.GetMultiplier(), 0.5F);
    WeaponHardCurrencyMultiplier::WeaponHardCurrencyMultiplierConfig weapons;
    // A negative multiplier would turn prices around, so it is passed over and prices stay as they
    // are, at 1.
    weapons.Multiplier = -2;
    WeaponHardCurrencyMultiplier::WeaponHardCurrencyMultiplierConfig::DefaultFactory().Override = weapons;
    EXPECT_EQ(prices.GetMultiplier(), 1.0F);
    WeaponHardCurrencyMultiplier::WeaponHardCurrencyMultiplierConfig::DefaultFactory().Override.reset();
}

/// The three scalers are made when first asked for and kept by the application as static fields: the same ones
/// answer from then on, also once the App itself is gone, as while the game is taken down.
TEST_F(StoreItems, TheScalersAreMadeOnFirstUseAndOutliveTheApp) {
    CreateApp();
    IapSoftCurrencyMultiplier& gold = App::IapSoftCurrencyMultiplier();
    UiHardCurrencyMultiplier& diamonds = App::UiHardCurrencyMultiplier();
    WeaponHardCurrencyMultiplier& prices = App::WeaponHardCurrencyMultiplier();
    EXPECT_EQ(&App::IapSoftCurrencyMultiplier(), &gold);
    EXPECT_EQ(&App::UiHardCurrencyMultiplier(), &diamonds);

    // Destroyed immediately, so that the very next check already finds no App.
    DestroyImmediate(App::Instance()->GetSceneObject());
    ASSERT_FALSE(App::IsValid());
    EXPECT_EQ(&App::IapSoftCurrencyMultiplier(), &gold);
    EXPECT_EQ(&App::UiHardCurrencyMultiplier(), &diamonds);
    EXPECT_EQ(&App::WeaponHardCurrencyMultiplier(), &prices);
    // The same address alone would not show that the scaler still works, so it is also used: 13 x
    // 10 = 130.
    EXPECT_EQ(App::UiHardCurrencyMultiplier().GetDisplayValue(13), 130);
    EXPECT_EQ(App::WeaponHardCurrencyMultiplier().GetMultiplier(), 0.5F);
}

TEST_F(StoreItems, AProductIdFollowsThePlatformAndTheQuantity) {
    CreateApp();
    const auto id = FromJson<IapId>(JsonValue::Parse(R"({"_defaultId": "any", "_platformIds": [
        {"_platform": "android", "_id": "ammo{0}", "_quantities": [5, 10], "expectedPriceTier": 3}]})"));
    // The Android entry wins over the default id. The quantity goes where {0} stands, and the id
    // without a quantity comes first with the placeholder removed.
    EXPECT_EQ(id.GetProductsIds(), (std::vector<std::string>{"ammo", "ammo5", "ammo10"}));
    // 7 is not among the listed quantities, so it gets the plain id.
    EXPECT_EQ(id[7], "ammo");
    EXPECT_EQ(id.ExpectedPriceTier(), 3);
}

/// The Korean edition sells under its own package id, which both come from the product's settings.
TEST_F(StoreItems, TheKoreanEditionSellsOffersAndPacksUnderItsOwnPackage) {
    CreateApp();
    const std::string standard = app::ProductSettings::Get().bundleId;
    const std::string korean = app::ProductSettings::Get().koreaBundleId;
    ASSERT_FALSE(standard.empty());
    ASSERT_FALSE(korean.empty());
    // The ids below are built on the standard package, so the test needs iOS to share it.
    ASSERT_EQ(app::ProductSettings::Get().iosBundleId, standard);
    const auto pack = FromJson<IapId>(JsonValue::Parse(R"({"_defaultId": ")" + standard + R"(.coins1"})"));

    core::Edition& edition = core::Edition::Current();
    // The edition is shared by the whole program and is changed in place, so a copy is kept to put
    // back at the end.
    const core::Edition before = edition;
    edition.korea = true;
    SpecialOfferPricing pricing(standard + ".old", standard + ".offer", 0, 0);
    pricing.SetMockProductId(standard + ".older");
    EXPECT_EQ(pricing.ProductId(), korean + ".offer");
    EXPECT_EQ(pricing.MockProductId(), korean + ".older");
    // This id was made before the edition changed, so the package is swapped when the id is read,
    // not when it is made. After the edition is put back, the same object answers with the
    // standard package again.
    EXPECT_EQ(pack.DefaultSku(), korean + ".coins1");
    edition = before;

    EXPECT_EQ(SpecialOfferPricing("", standard + ".offer", 0, 0).ProductId(), standard + ".offer");
    EXPECT_EQ(pack.DefaultSku(), standard + ".coins1");
}

TEST_F(StoreItems, ASpecialOfferPackSellsItsOfferOnce) {
    Open(0, 0);
    // Gear that the player lacks is needed, so that owning it afterwards can only come from the
    // offer.
    const auto unowned = std::ranges::find_if(App::GearManager().AllGearList(), [](const Ref<gear::GearData>& gear) {
        return !gear->IsOwned() && gear->Tier() > 0;
    });
    ASSERT_NE(unowned, App::GearManager().AllGearList().end());
    const Ref<gear::GearData> gear = *unowned;
    const Ref<SpecialOfferPackData> pack = CreateAsset<SpecialOfferPackData>();
    // With no offer bound, the pack has nothing to sell.
    EXPECT_FALSE(pack->CanBuyApply(1));
    EXPECT_EQ(pack->GenericCurrencyItems(), std::nullopt) << "no offer, no generic currencies";

    SpecialOfferData offer{.Id = "o1", .Source = OfferSource::StoreOffer, .Name = "SpringSale"};
    offer.Contents.gems = 50;
    // Beside the real gear, several entries name ids that do not exist, to show that these are
    // dropped without spoiling the rest.
    offer.Contents.gears = {gear->UniqueId(), "nothing"};
    offer.Contents.temporaryBoosts = {{"nothing", 3}};
    offer.Contents.specialBullets = {{"nothing", 3}};
    offer.Contents.genericCurrencies = {{"shards", 7}};
    offer.Contents.lootBoxes = {{.lootBoxID = "b1", .lootBoxVisualID = "elite", .amount = 2},
                                {.lootBoxID = "b2", .lootBoxVisualID = "unknown-look", .amount = 1}};
    pack->BindSpecialOfferData(offer);
    EXPECT_EQ(pack->Name(), "SpringSale");
    EXPECT_EQ(pack->GenericCurrencyItems(), (OrderedMap<std::string, int>{{"shards", 7}}));
    const std::vector<PackItem> shown = pack->Items();
    // The four are the gems, the gear and the two loot boxes. The shards are not among them, as
    // they are listed by GenericCurrencyItems.
    ASSERT_EQ(shown.size(), 4) << "what does not exist is left out";
    EXPECT_EQ(shown[0].Item().Get(), static_cast<core::LongItemData*>(&App::User().HardCurrencyData()));
    EXPECT_EQ(shown[0].Amount(), 50);
    EXPECT_EQ(shown[1].Item(), gear);
    // A supply cache shows once by its look, an unknown look as the first one, under the box's name.
    EXPECT_EQ(shown[2].Item()->UniqueId(), "elite");
    EXPECT_EQ(shown[2].Amount(), 1);
    EXPECT_EQ(shown[2].Item()->Title(), localization::Localization::Get("LootBoxEliteName"));
    EXPECT_EQ(shown[3].Item()->UniqueId(), "standard");

    ASSERT_TRUE(pack->CanBuyApply(3));
    // Bought with a quantity of 3, the offer still grants its contents once: 50 gems and 7 shards,
    // not 150 and 21.
    pack->BuyApply(3);
    EXPECT_EQ(App::User().HardCurrency(), 50);
    EXPECT_TRUE(gear->IsOwned());
    EXPECT_EQ(App::User().GetGenericCurrency("shards"), 7);
    // The purchase uses up the offer, and the pack is as empty as before one was bound.
    EXPECT_FALSE(pack->CanBuyApply(1));
    EXPECT_TRUE(pack->Items().empty());
    EXPECT_EQ(pack->GenericCurrencyItems(), std::nullopt);
}

/// An offer's gold has grown with the player's progress by the time it is shown, so its entry shows it as the purchase
/// grants it, while a pack's own gold still grows when it is read.
TEST_F(StoreItems, ASpecialOfferShowsTheGoldThatItsPurchaseGrants) {
    Open(0, 0);
    IapSoftCurrencyMultiplier::IapSoftCurrencyMultiplierConfig config;
    config.UseDivider = true;
    config.Dividers = {0.5F};
    IapSoftCurrencyMultiplier::IapSoftCurrencyMultiplierConfig::DefaultFactory().Override = config;
    // A divider of 0.5 doubles gold, which makes an amount that was scaled once too often easy to
    // see.
    ASSERT_FLOAT_EQ(App::IapSoftCurrencyMultiplier().GetMultiplier(), 2);
    core::LongItemData& gold = App::User().SoftCurrencyData();
    // A pack's own 1,000 is scaled when it is read and shows as 2,000.
    EXPECT_EQ(PackItem(&gold, 1000).Amount(), 2000);

    SpecialOfferData offer{.Id = "o1", .Source = OfferSource::StoreOffer};
    offer.Contents.gold = 1000;
    offer.Contents.gems = 5;
    const Ref<SpecialOfferPackData> pack = CreateAsset<SpecialOfferPackData>();
    pack->BindSpecialOfferData(offer);
    // Finds the gold entry by the item's address and answers -1 if there is none, so that a
    // missing entry is not taken for an amount of 0.
    const auto goldShown = [&](const std::vector<PackItem>& items) {
        const auto entry = std::ranges::find(items, &gold, [](const PackItem& item) { return item.Item().Get(); });
        return entry == items.end() ? -1 : entry->Amount();
    };
    EXPECT_EQ(goldShown(SpecialOfferPackData::StoreItemsForOffer(offer)), 1000);
    EXPECT_EQ(goldShown(pack->Items()), 1000);
    EXPECT_EQ(pack->TotalSoftCurrency(), 1000) << "what the thanks for the purchase name";

    const std::int64_t before = gold.LongAmount();
    pack->BuyApply(1);
    // The grant matches the 1,000 shown; scaling it again would have given 2,000.
    EXPECT_EQ(gold.LongAmount() - before, 1000);
    IapSoftCurrencyMultiplier::IapSoftCurrencyMultiplierConfig::DefaultFactory().Override.reset();
}

TEST(SpecialOffers, ArePricedAndEndAsTheirLayoutSays) {
    // The value is the old price of 100 divided by the new one, rounded to a whole number: 100 /
    // 30 = 3.33 gives 3, and 100 / 40 = 2.5 also goes up to 3. A price of 0 gives 1 instead of
    // dividing by zero.
    const struct {
        int price;
        int value;
    } values[] = {{25, 4}, {30, 3}, {40, 3}, {50, 2}, {80, 1}, {0, 1}};
    for (const auto& [price, value] : values) {
        EXPECT_EQ(SpecialOfferPricing("", "", 100, price).Value(), value) << price;
    }
    const SpecialOfferPricing pricing("", "", 250, 100);
    EXPECT_EQ(pricing.DisplayableOldPrice(), "250");
    EXPECT_EQ(pricing.DisplayableDiscountedPrice(), "100");
    // 100 instead of 250 takes off 150 / 250 = 0.6.
    EXPECT_FLOAT_EQ(pricing.Discount(), 0.6F);
    EXPECT_FALSE(pricing.IsIap());
    // Layout names are matched without regard to case, and an unknown name falls back to the gold
    // card.
    EXPECT_EQ(SpecialOfferStoreLayout::ParseEnumLayout("newcard"), SpecialOfferLayout::NewCard);
    EXPECT_EQ(SpecialOfferStoreLayout::ParseEnumLayout("silver"), SpecialOfferLayout::GoldCard);

    // No app runs here to provide a clock, so one is set before any expiry is checked.
    core::NaiveAppDateTime clock;
    core::TrustedClock::Set(&clock);
    SpecialOfferData offer{.Source = OfferSource::LoginRewards, .Name = "name"};
    offer.Layout.TitleId = "title";
    // The layout's title goes before the offer's own name.
    EXPECT_EQ(offer.OfferName(), "title");
    const std::int64_t now = TrustedClock::UtcNow().ToUnixSeconds();
    offer.Layout.ExpiresAt = now + 601;
    EXPECT_FALSE(offer.IsExpired());
    // An offer ends at its expiry second, not one second after it.
    offer.Layout.ExpiresAt = now;
    EXPECT_TRUE(offer.IsExpired());

    // A clone keeps every value and owns its lists: changing one of them leaves its source as it was.
    offer.Contents.gears = {"vest"};
    offer.Contents.genericCurrencies["shards"] = 5;
    offer.Pricing = SpecialOfferPricing("", "com.quendra.karvex.kit", 250, 100);
    offer.Layout.MainOffer = {.itemId = "vest", .offerType = MainSpecialOfferType::Gear};
    offer.Triggers = {SpecialOfferData::Trigger(OfferTriggers::ScreenShow, "Store")};
    SpecialOfferData clone = offer.Clone();
    EXPECT_EQ(clone.Name, "name");
    EXPECT_EQ(clone.Pricing.ProductId(), "com.quendra.karvex.kit");
    EXPECT_EQ(clone.Pricing.MockPrice, 250);
    EXPECT_EQ(clone.Layout.MainOffer.itemId, "vest");
    ASSERT_EQ(clone.Triggers.size(), 1);
    EXPECT_EQ(clone.Triggers[0].name, "ScreenShow");
    EXPECT_EQ(clone.Contents.genericCurrencies.at("shards"), 5);
    clone.Contents.gears[0] = "helmet";
    clone.Layout.MainOffer.itemId = "helmet";
    EXPECT_EQ(offer.Contents.gears[0], "vest");
    EXPECT_EQ(offer.Layout.MainOffer.itemId, "vest");
}

TEST_F(StoreItems, AnEnergyPackIsFreeWhileTheDailyRefillsLast) {
    Open(0, 100);
    StoreEnergyPackData& pack = dynamic_cast<StoreEnergyPackData&>(Pack("EnergyPack"));
    economy::IEnergy& energy = *pack.Energy();
    EXPECT_EQ(pack.EnergyType(), energy.EnergyType());
    EXPECT_FALSE(pack.CanBuyApply(1)) << "the energy is full";
    App::User().SetEnergy(0);
    while (energy.FreeRefills().FreeRefills() > 1) energy.FreeRefills().Decrement();
    // One free refill is left, so the first purchase below uses it and the second has to be paid.
    ASSERT_FALSE(energy.FreeRefills().IsEmpty());

    EXPECT_EQ(pack.HardCurrencyCost(), 0);
    EXPECT_EQ(Buy(pack, Currency::Hard), Succeeded);
    EXPECT_TRUE(pack.BuyApplyFree());
    EXPECT_TRUE(energy.Status().IsFull());
    // The free refill filled the energy without touching the 100 gems.
    EXPECT_EQ(App::User().HardCurrency(), 100);

    App::User().SetEnergy(0);
    // With no free refill left, the price comes from the energy's own configuration.
    const int price = energy.Config().RefillCost().gems;
    EXPECT_EQ(pack.HardCurrencyCost(), price);
    EXPECT_EQ(Buy(pack, Currency::Hard), Succeeded);
    EXPECT_FALSE(pack.BuyApplyFree());
    EXPECT_EQ(App::User().HardCurrency(), 100 - price);
}

// An energy that no energy service knows has no refill price to ask for: the pack's own cost is for the energy's
// authored maximum, and is scaled to the maximum that the server has raised since.
TEST(StoreEnergyPack, WithoutItsEnergyScalesItsOwnCostToTheCurrentMaximum) {
    TestEngine engine;
    core::NaiveAppDateTime clock;
    core::TrustedClock::Set(&clock);
    // The energy is authored with a maximum of 10, the amount that the pack's cost of 30 is meant
    // for.
    engine.AddResource("test/Energy", R"({"type": "TimeRechargeableItemData", "_uniqueId": "e", "_maxQuantity": 10})");
    engine.AddResource("test/Pack", R"({"type": "StoreEnergyPackData", "_uniqueId": "p", "energyItem": "test/Energy",
                                        "_storeInfo": {"_hardCurrencyCost": 30}})");
    engine.AddResource("test/Unpriced",
                       R"({"type": "StoreEnergyPackData", "_uniqueId": "u", "energyItem": "test/Energy"})");
    StoreEnergyPackData& pack = *Resources::Load<StoreEnergyPackData>("test/Pack");
    // No service is set up that would know this energy, which is what sends the pack to its own
    // cost.
    ASSERT_EQ(pack.Energy(), nullptr);
    EXPECT_EQ(pack.HardCurrencyCost(), 30);
    EXPECT_EQ(pack.EnergyType(), std::nullopt);
    EXPECT_EQ(pack.FreeRefills(), nullptr);

    Resources::Load<TimeRechargeableItemData>("test/Energy")->SyncDateFromServer(3, 0, 15, TimeSpan::FromMinutes(10));
    // The server raised the maximum from 10 to 15, so the cost becomes 30 x 15 / 10 = 45.
    EXPECT_EQ(pack.HardCurrencyCost(), 45);
    // A pack without a cost stays unpriced, since scaling has nothing to start from and 0 would
    // make it free.
    EXPECT_EQ(Resources::Load<StoreEnergyPackData>("test/Unpriced")->HardCurrencyCost(), std::nullopt);
}

TEST_F(StoreItems, TheServersAcquisitionsRepriceGearAndReserveItForSubscribersAtEachConfiguration) {
    Open(100'000, 100);
    gear::GearData* cap = App::GearManager().GetGearFromId("6ea20010").Get();
    ASSERT_NE(cap, nullptr);
    // A gear that the first catalogue knew under another id: an entry for that old id names no item of today's.
    std::string mergedId;
    std::string oldId;
    for (const Ref<gear::GearData>& gear : App::GearManager().AllGearList()) {
        // An id that translates to itself never changed and would prove nothing; the cap is
        // skipped because it is repriced under its current id.
        const std::string old = gear::GearMergeManager::Instance().TranslateToOldId(gear->UniqueId());
        if (gear.Get() == cap || old == gear->UniqueId()) continue;
        mergedId = gear->UniqueId();
        oldId = old;
        break;
    }
    ASSERT_FALSE(oldId.empty());
    const std::optional<int> mergedGems = App::GearManager().GetGearFromId(mergedId)->HardCurrencyCost();
    // The entry for the old id says 7 gems, so the gear's real price has to differ for a wrong
    // match to show.
    ASSERT_NE(mergedGems, std::optional(7));
    // -1 marks a currency that the item is no longer sold in; a missing "premiumPlus" clears that flag.
    Game().Server().WithWorld([&](backend::World& world) {
        world.backendConfig.Set("remoteAcquisitions", JsonValue::Parse(R"({"items": [
                {"id": "6ea20010", "cost": {"gold": -1, "gems": 50, "tokens": -1, "currency": {"name": "", "cost": -1}},
                 "requirements": {"premium": true}},
                {"id": ")" + oldId + R"(", "cost": {"gold": -1, "gems": 7, "tokens": -1}},
                {"id": "NoSuchItem", "cost": {"gold": 1, "gems": 1, "tokens": 1}}]})"));
    });
    // Set beforehand, so that its clearing by the configuration can be seen.
    cap->SetIsPremiumPlus(true);
    Reopen();
    Connect();
    ASSERT_TRUE(Game().RunUntil([] { return !RemoteAcquisitionsConfig::Get().Items.empty(); }, 10));
    Game().Frames(2);
    // The relaunch made the game anew, so the cap is looked up again instead of using the earlier
    // pointer.
    cap = App::GearManager().GetGearFromId("6ea20010").Get();
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->HardCurrencyCost(), 50);
    EXPECT_FALSE(cap->SoftCurrencyCost().has_value());
    EXPECT_FALSE(cap->PVPCurrencyCost().has_value());
    EXPECT_TRUE(cap->IsPremium());
    EXPECT_FALSE(cap->IsPremiumPlus());
    // The old id was not translated to today's gear, whose price is unchanged.
    EXPECT_EQ(App::GearManager().GetGearFromId(mergedId)->HardCurrencyCost(), mergedGems);
    // What the configuration says of each item: flags only where it states requirements.
    const RemoteAcquisitionsConfig& config = RemoteAcquisitionsConfig::Get();
    EXPECT_EQ(config.GetItemPremiumOnly("6ea20010"), std::optional(true));
    // The item states requirements without this flag, which reads as false. An item that states
    // none, or is not listed, gives no answer at all.
    EXPECT_EQ(config.GetItemPremiumPlusOnly("6ea20010"), std::optional(false));
    EXPECT_FALSE(config.GetItemPremiumOnly("NoSuchItem").has_value());
    EXPECT_FALSE(config.GetItemPremiumPlusOnly("unlisted").has_value());
}

/// The silencer is recalled once with progress in the first city and a dezive rifle in hand, and once more in a later
/// city with a dezive rifle of a higher tier owned; a player already due the second never gets the first.
TEST_F(StoreItems, TheSilencerIsRecalledOnceInTheFirstCityAndOnceLater) {
    CreateApp({.offline = true});
    profile::Profile& user = App::User();
    SilencerReminders& reminders = App::SilencerReminders();
    // The first city's missions are too few to pass the sixteenth, so its spec ops lead: past the fourth.
    SkipTo({.primaryMissions = 5, .specOpsMissions = 3});
    EXPECT_FALSE(reminders.ShouldShowSilencerOffer());

    SkipTo({.primaryMissions = 5, .specOpsMissions = 4});
    Weapon("Hornet").SetAmount(1);
    user.SetSelectedWeapon(&Weapon("Hornet"));
    // The progress is now enough, but the Hornet in hand rules the offer out. Asking in vain
    // leaves no mark.
    EXPECT_FALSE(reminders.ShouldShowSilencerOffer());
    EXPECT_FALSE(user.HasSeenSilencerReminder());
    user.SetSelectedWeapon(&user.FirstWeapon());
    EXPECT_TRUE(reminders.ShouldShowSilencerOffer());
    // The reminder counts as seen once it is reported as shown, and from then on it is not offered
    // again.
    reminders.OnSilencerOfferShown();
    EXPECT_TRUE(user.HasSeenSilencerReminder());
    EXPECT_FALSE(reminders.ShouldShowSilencerOffer());

    // The first mark is cleared to make a player who reaches a later city without ever having seen
    // the first reminder.
    user.SetHasSeenSilencerReminder(false);
    SkipTo({.region = 1});
    user.SetSelectedWeapon(&user.FirstWeapon());
    Weapon("Osprey").SetAmount(1);
    EXPECT_TRUE(reminders.ShouldShowSilencerOffer());
    // Merely asking has marked the first reminder as seen, which is how a player due the second
    // never gets the first afterwards. The second gets its own mark only when shown.
    EXPECT_TRUE(user.HasSeenSilencerReminder());
    reminders.OnSilencerOfferShown();
    EXPECT_TRUE(user.HasSeenSilencerReminder2());
    EXPECT_FALSE(reminders.ShouldShowSilencerOffer());
}

}  // namespace
}  // namespace karvex::store
