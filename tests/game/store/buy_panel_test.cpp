/*
 * Plays store purchases through a running test game: a test opens the store with a soft and a hard
 * currency balance, puts an item on the buy panel or on a separate buy item, presses buttons by
 * name and lets game time pass. It then checks texts on screen, balances and reported results.
 * Purchases do not finish inside the call that starts them when a confirmation is needed, so the
 * order of press, wait and check matters. Configuration overrides sit in static factories outside
 * the fixture, which is why several tests reset them at the end.
 */
#include <map>
#include <string>

#include "engine/content/resources.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "game/app/services/service_provider.h"
#include "game/challenges/tournament/tournament_config.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/economy/currency/currency_config.h"
#include "game/economy/currency/currency_service.h"
#include "game/economy/energy/energy_refill_store_item.h"
#include "game/economy/energy/energy_service.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/offers/progressive/progressive_discount.h"
#include "game/profile/tutorial.h"
#include "game/store/items/simple_buyable.h"
#include "game/store/panel/buy_config.h"
#include "game/store/panel/buy_item.h"
#include "game/store/popups/buy_confirmation.h"
#include "game/store/popups/one_time_offer_popup.h"
#include "game/store/popups/post_purchase_discount.h"
#include "store_fixture.h"
#include "support/framework/logged_events.h"

namespace karvex::store {
namespace {

// Adds to the store fixture a way to put made-up items on sale and a recorder for what a purchase
// reports back.
class BuyFlow : public StoreTest {
protected:
    // The id serves as both of the first two constructor arguments, and the title is the same for
    // every item made here. Terms are filled in before registration, so the store never receives
    // an item without its prices. The returned reference stays good for the whole test, because
    // the fixture owns the item.
    SimpleBuyable& Sell(const std::string& id, const SimpleBuyable::Terms& terms) {
        SimpleBuyable& item = *_items.emplace_back(std::make_unique<SimpleBuyable>(id, id, "EnergyPackTitle"));
        item.terms = terms;
        App::Store().Register(item);
        return item;
    }

    // The callback captures the fixture and appends rather than overwrites. An empty list
    // therefore means that nothing has been reported yet, and a purchase that reported twice would
    // leave two entries and fail the comparisons with a one-element vector.
    BuyCallback Record() {
        return [this](BuyResult result) { results.push_back(result); };
    }

    // Results in the order they were reported. Tests that buy in a loop either clear this at each
    // round or count on it adding up.
    std::vector<BuyResult> results;

private:
    // Held by pointer so that an item keeps its address when the vector grows; the panel and the
    // store are handed references or pointers to items, and a second call to Sell would otherwise
    // move the first item.
    std::vector<std::unique_ptr<SimpleBuyable>> _items;
};

// Follows the detour through the currency shop. The player starts with 100 coins and the chosen
// pack adds 4,000, making 4,100; the 1,100 left at the end mean that the weapon took 3,000.
TEST_F(BuyFlow, AShortPlayerBuysAPackAndThePurchaseResumes) {
    Open(100, 0);
    Panel().Set(&Weapon("Harrier"));
    Press("BuySoft");
    Game().ExpectText("Not enough coins");
    Press("Left/Buy");
    Game().ExpectText("+4,000");
    Press("GetIt");
    // Buying the pack does not buy the weapon by itself: the flow comes back to the confirmation,
    // and the player still has to accept it.
    EXPECT_FALSE(Weapon("Harrier").Owned());
    Press("ConfirmSoft");
    Game().Seconds(1);
    Press("Equip");
    EXPECT_EQ(App::User().SelectedWeapon().Get(), &Weapon("Harrier"));
    EXPECT_EQ(App::User().SoftCurrency(), 1100);
    // Once the weapon is owned and equipped, the panel has no way of buying left to offer.
    EXPECT_EQ(Panel().EnabledOptions(), BuyOptions::None);
}

/// A free refill is offered with the free text in place of a price.
TEST_F(BuyFlow, AFreePriceShowsTheFreeText) {
    Open(0, 10);
    App::User().SetEnergy(0);
    IBuyable& refill = *App::Store().FindItemById("EnergyType.singlePlayer");
    // Stops here if the refill has a price, since the text check below would then be testing the
    // wrong case.
    ASSERT_EQ(refill.HardCurrencyCost(), 0);
    Panel().Set(&refill);
    Game().Frames(2);
    Game().ExpectText("FREE");
    // A price of zero still counts as a hard currency offer; it must not be mistaken for an item
    // without a hard price, which would leave the button disabled.
    EXPECT_TRUE(HasFlag(Panel().EnabledOptions(), BuyOptions::Hard));
}

/// The allowed ways can change alone; a change refreshes the panel, and the same ways again do not.
TEST_F(BuyFlow, ChangingTheAllowedWaysRefreshesThePanel) {
    Open(0, 10);
    Panel().Set(&Sell("priced", {.hardCurrencyCost = 4}));
    ASSERT_EQ(Panel().EnabledOptions(), BuyOptions::Hard);
    // Counting starts after the first Set, so the refresh made by the setup is not included in the
    // numbers below.
    int updates = 0;
    const Tracked listener;
    Panel().Updated.Subscribe(&listener, [&] { ++updates; });

    // The enabled ways are those the item has a price for and the panel allows. This item has a
    // hard price alone, so allowing soft alone leaves none, and allowing all brings hard back.
    Panel().SetAllowedOptions(BuyOptions::Soft);
    EXPECT_EQ(Panel().EnabledOptions(), BuyOptions::None);
    EXPECT_EQ(updates, 1);
    Panel().SetAllowedOptions(BuyOptions::Soft);
    EXPECT_EQ(updates, 1);
    Panel().SetAllowedOptions(BuyOptions::All);
    EXPECT_EQ(Panel().EnabledOptions(), BuyOptions::Hard);
    EXPECT_EQ(updates, 2);
}

/// The same item, quantity, ways and product again change nothing unless forced; forcing also drops a free item's
/// confirmation. Hard currency is shown ten times over.
TEST_F(BuyFlow, SettingTheSameAgainRefreshesOnlyWhenForcedAndHardPricesShowTenTimesOver) {
    Open(0, 10);
    SimpleBuyable& item = Sell("gems", {.hardCurrencyCost = 25});
    Panel().Set(&item);
    int updates = 0;
    const Tracked listener;
    Panel().Updated.Subscribe(&listener, [&] { ++updates; });
    // Set after the item is in place, to serve as a marker: it survives a Set that changes nothing
    // and is cleared by one that runs in full.
    Panel().ShowFreeItemConfirmation = true;

    Panel().Set(&item);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(Panel().ShowFreeItemConfirmation);
    // The last argument forces the refresh; the item is the same as before.
    Panel().Set(&item, 1, BuyOptions::All, {}, 0, true);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(Panel().ShowFreeItemConfirmation);

    // It is not affordable: it is still offered, in the not-enough form.
    EXPECT_EQ(Panel().EnabledOptions(), BuyOptions::Hard);
    // The player holds 10 against a price of 25, so the amount appears as 250 inside the colour
    // code used for a price that cannot be paid.
    EXPECT_EQ(Game().Find("BuyHard/Price/Amount")->GetComponent<Label>()->Text(), "[ffb3a8]250[-]");
}

// The panel is given another item while the confirmation is open. The charge must be 2 × 100 =
// 200, leaving 9,800; had the confirmation read the panel again, it would have been 5 × 1,000,
// leaving 5,000.
TEST_F(BuyFlow, WhatIsBoughtIsWhatTheConfirmationShowed) {
    Open(10'000, 0);
    Panel().Set(&Sell("cheap", {.softCurrencyCost = 100}), 2);
    Press("BuySoft");
    Panel().Set(&Sell("dear", {.softCurrencyCost = 1000}), 5);
    Press("ConfirmSoft");
    EXPECT_EQ(App::User().SoftCurrency(), 9800);
}

// Three items cost 30,000, and with 5,000 in hand 25,000 are missing. A pack of 24,000 would cover
// the shortfall of a single item but not of three, so its absence shows that the quantity was
// counted; the pack of 52,000 is enough.
TEST_F(BuyFlow, TheShortfallCountsTheWholeQuantity) {
    Open(5000, 0);
    Panel().Set(&Sell("thing", {.softCurrencyCost = 10'000}), 3);
    Press("BuySoft");
    EXPECT_FALSE(Game().ShowsText("24,000")) << "25,000 are missing";
    Game().ExpectText("52,000");
}

TEST_F(BuyFlow, TheServerMayChooseThePacks) {
    Open(0, 0);
    // The reply has to be scripted before the purchase is pressed, because running short is what
    // asks for the options. The entry with an unknown id is expected to drop out without spoiling
    // the other two.
    Game().Server().Script("metagame.notEnoughCurrencyHandler.getOptions", backend::Reply::Answer(JsonValue::Parse(R"(
        {"options": [{"uniqueId": "unknown"}, {"uniqueId": "hardcurrencypack2", "valueMultiplier": 1.5, "amount": 50},
                     {"uniqueId": "hardcurrencypack6", "valueMultiplier": 1}]})")));
    Panel().Set(&Weapon("Goshawk"));
    Press("BuyHard");
    // An amount of 50 times the multiplier of 1.5 gives 75, which is shown ten times over as 750.
    Game().ExpectText("750");
    Game().ExpectText("$99.99");
    EXPECT_FALSE(Game().Find("Packs/Right"));
    // Each pack shown counts once it has been wholly in sight, in its own place, with what it adds to the pack.
    Game().Seconds(1.5);
    // Keyed by product, so repeated impressions of one pack collapse into a single entry and the
    // size gives the number of different packs reported.
    std::map<std::string, JsonValue> seen;
    for (const JsonValue& event : analytics::LoggedEvents("OfferImpression")) {
        seen[event["parameters"]["product_id"].AsString()] = event["parameters"];
    }
    ASSERT_EQ(seen.size(), 2U);
    for (const auto& [product, parameters] : seen) {
        EXPECT_EQ(parameters["offer_name"].AsString(), "Out of Diamonds") << product;
        EXPECT_EQ(parameters["source"].AsString(), "Out Of Currency") << product;
        EXPECT_EQ(parameters["impression_kind"].AsString(), "Popup") << product;
    }
    // With exactly two entries, ensured by the assertion above, the first and the last are the two
    // different packs, and they must not report the same position.
    EXPECT_NE(seen.begin()->second["offer_position"].AsString(), seen.rbegin()->second["offer_position"].AsString());
}

/// The top bar follows the currency of the price shown. While some generic currency changes, every panel has it
/// selected instead, and leaves its own price's looks alone.
TEST_F(BuyFlow, AChangedGenericCurrencyIsSelectedWithoutTakingOverThePricesLooks) {
    Open(0, 0);
    economy::CurrencyService& currencies = App::ServicesProvider().GetCurrencyService();
    economy::CurrencyBundleProvider looks;
    const std::string tickets = "tickets";
    const std::string shards = "shards";
    economy::configs::CurrencyConfig::SaveConfig(
        {{tickets, {"alphaTicketCurrency"}}, {shards, {"redBuckShardCurrency"}}});
    // The two icons have to differ, or the later checks could not tell whether the price kept its
    // own icon.
    ASSERT_NE(looks.GetIconSprite(tickets), looks.GetIconSprite(shards));
    Panel().Set(&Sell("pass", {.genericCurrencyCost = economy::CurrencyCost{tickets, 5}}));
    Game().Frames(2);
    // Looks the image up anew at each call, so it reads what is on screen at that moment.
    const auto icon = [this] { return Game().Find("BuyGeneric/Price/Currency")->GetComponent<Image>()->GetSprite(); };
    EXPECT_EQ(currencies.GetCurrentCurrencyName(), tickets);
    EXPECT_EQ(icon(), looks.GetIconSprite(tickets));

    // Changing the balance of shards selects them in the currency service, although the panel is
    // showing a price in tickets.
    currencies.UpdateAndPersist(shards, 3);
    EXPECT_EQ(currencies.GetCurrentCurrencyName(), shards);
    EXPECT_EQ(icon(), looks.GetIconSprite(tickets));
    Panel().UpdateUI();
    EXPECT_EQ(currencies.GetCurrentCurrencyName(), tickets) << "an ordinary update selects the price's own again";
}

/// The buy button of a panel that sells only for a generic currency pays in that currency: a player who lacks it is
/// told so, and nothing is charged in another currency.
TEST_F(BuyFlow, AGenericPriceIsPaidInItsOwnCurrency) {
    Open(0, 0);
    economy::configs::CurrencyConfig::SaveConfig({{"tickets", {"alphaTicketCurrency"}}});
    SimpleBuyable& pass =
        Sell("pass", {.softCurrencyCost = 100, .genericCurrencyCost = economy::CurrencyCost{"tickets", 5}});
    Panel().Set(&pass);
    EXPECT_EQ(Panel().EnabledOptions(), BuyOptions::Soft | BuyOptions::Generic);
    // Restricting the panel to the generic way matters: with both ways open, as checked just
    // above, BuyAny would have a choice.
    Panel().Set(&pass, 1, BuyOptions::Generic);
    ASSERT_EQ(Panel().EnabledOptions(), BuyOptions::Generic);

    Panel().BuyAny(Record());
    Game().Seconds(0.5);
    EXPECT_TRUE(results.empty()) << "a player short of the currency is told so, and no other currency is tried";

    // Seven tickets cover the price of five, and the two left over are checked at the end. The
    // result list still being empty here means that the failed attempt added nothing to it.
    App::ServicesProvider().GetCurrencyService().UpdateAndPersist("tickets", 7);
    Panel().BuyAny(Record());
    Game().Seconds(0.5);
    Press("ConfirmGeneric");
    // The result may arrive some frames after the confirmation is pressed, so the test runs the
    // game until it is there.
    Game().RunUntil([&] { return !results.empty(); });
    EXPECT_EQ(results, std::vector{BuyResult::Succeeded});
    EXPECT_EQ(App::ServicesProvider().GetCurrencyService().GetCurrencyValue("tickets"), 2);
}

/// Whatever a caller left on the shared price label, the confirmation shows its price centred.
TEST_F(BuyFlow, TheConfirmationCentresItsPrice) {
    Open(0, 100);
    SimpleBuyable& pass = Sell("pass", {.hardCurrencyCost = 5});
    const Ref<BuyConfirmation> popup = FindObjectOfType<ui::PopupFactory>()->Get<BuyConfirmation>();
    const Ref<Transform> iap = popup->GetTransform().FindDescendant("ConfirmIap");
    ASSERT_TRUE(iap);
    const Ref<Transform> amount = iap->Find("Price/Amount");
    ASSERT_TRUE(amount);
    const Ref<Label> price = amount->GetSceneObject().GetComponent<Label>();
    // Off centre on both axes, so the check after Show passes only if both were set again. The
    // popup comes from the factory and is the same object that is shown below.
    price->SetAlignment({0, 1});
    popup->Show(pass, 1, BuyOptions::All, [](bool) {});
    EXPECT_EQ(price->GetAlignment(), (Alignment{0.5F, 0.5F}));
    popup->Dismiss();
}

/// A caller that names no button key still gets a button that says what it does, whatever the last caller named.
TEST_F(BuyFlow, AGenericConfirmationWithoutAButtonKeyOffersToOpen) {
    Open(0, 0);
    const Ref<BuyConfirmationGeneric> popup = FindObjectOfType<ui::PopupFactory>()->Get<BuyConfirmationGeneric>();
    const Ref<Transform> confirm = popup->GetTransform().FindDescendant("Confirm");
    ASSERT_TRUE(confirm);
    const Ref<Label> caption = confirm->Find("Caption")->GetSceneObject().GetComponent<Label>();
    const Ref<SceneObject> diamond = &confirm->Find("Currency")->GetSceneObject();

    std::vector<bool> answers;
    popup->Show("Chest", "A chest of parts", "5", false, [&](bool yes) { answers.push_back(yes); }, "Cancel");
    Game().Frames(1);
    EXPECT_EQ(caption->Text(), "Cancel");
    // The fourth argument decides about the diamond: false shows it here, and true hides it in the
    // second call.
    EXPECT_TRUE(diamond->ActiveSelf());
    popup->Dismiss();
    Game().Seconds(0.5);

    popup->Show("Chest", "A chest of parts", "5", true, [&](bool yes) { answers.push_back(yes); }, "");
    Game().Frames(1);
    EXPECT_EQ(caption->Text(), "Open");
    EXPECT_FALSE(diamond->ActiveSelf());
    popup->ConfirmButtonPressed();
    // A second press must not answer again. The single entry also shows that dismissing the first
    // popup gave its caller no answer.
    popup->ConfirmButtonPressed();
    EXPECT_EQ(answers, std::vector{true});
}

// Both purchases are turned down, the first with the Cancel button and the second with the Escape
// key. Cancelling the BuyAny purchase leaves the list empty, while cancelling the hard currency
// one reports a result of its own; neither takes any diamonds.
TEST_F(BuyFlow, OnlyADeclinedHardPurchaseIsReported) {
    Open(500, 25);
    Panel().Set(&Sell("thing", {.softCurrencyCost = 100, .hardCurrencyCost = 25}));
    Game().ExpectText("250");
    Panel().BuyAny(Record());
    Game().Seconds(0.5);
    Press("BuyConfirmation/Cancel");
    EXPECT_TRUE(results.empty());
    Panel().BuyHardCurrency(Record());
    Game().Seconds(0.5);
    Game().PressKey(Key::Escape);
    Game().Seconds(0.5);
    EXPECT_EQ(results, std::vector{BuyResult::HardCurrencyPurchaseCanceled});
    EXPECT_EQ(App::User().HardCurrency(), 25);
}

// A part with a delivery time goes through two stages. Paying coins places an order, after an
// explanation that has to be accepted before the confirmation; while the order is pending, the
// only way offered is to pay for instant delivery.
TEST_F(BuyFlow, AnUpgradeIsExplainedOrderedAndHurried) {
    Open(100'000, 100);
    weapons::UpgradablePart& part = SlowPart();
    Panel().Set(&part);
    Game().ExpectText("Arrives in 30s");
    Press("BuySoft");
    Game().ExpectText("Special order");
    Press("DialogPopup/Ok");
    Press("ConfirmSoft");
    EXPECT_EQ(Panel().EnabledOptions(), BuyOptions::Instant);

    Press("BuyInstant");
    Press("ConfirmInstant");
    EXPECT_EQ(part.Level(), 3);
    // Hurrying the order took 2 of the 100 diamonds, and the server's count has to agree with the
    // local one.
    EXPECT_EQ(App::User().HardCurrency(), 98);
    EXPECT_EQ(ServerGems(), App::User().HardCurrency());
}

/// A buy item that finishes a pending order sends a player who is short to buy currency, and once paid for, the
/// order is delivered after the confirmation and its result reported.
TEST_F(BuyFlow, AnInstantDeliveryBuyItemFinishesTheOrderOnceThePlayerCanPay) {
    Open(100'000, 0);
    weapons::UpgradablePart& part = SlowPart();
    Panel().Set(&part);
    Press("BuySoft");
    Press("DialogPopup/Ok");
    Press("ConfirmSoft");
    // The order exists only once the coins have been paid, and the assertion guards the
    // dereference below.
    const Store::OrderPtr order = App::Store().GetPendingOrderForItem(&part);
    ASSERT_TRUE(order);
    BuyItemInstantDelivery& instant = SceneObject::Create("Instant").AddComponent<BuyItemInstantDelivery>();
    instant.Set(*order);

    instant.Buy(Record());
    Game().Seconds(0.5);
    Game().ExpectText("Not enough diamonds");
    EXPECT_TRUE(results.empty());
    Game().PressKey(Key::Escape);
    Game().Seconds(0.5);

    App::User().SetHardCurrency(100);
    // The balance is raised on the server as well as locally; otherwise the two would disagree
    // when the payment is made and when they are compared at the end.
    Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.info.gems = 100; });
    instant.Buy(Record());
    Game().Seconds(0.5);
    Press("ConfirmInstant");
    Game().RunUntil([&] { return !results.empty(); });
    // One entry alone: the earlier attempt, left with Escape at the shortage message, never
    // reported anything.
    EXPECT_EQ(results, std::vector{BuyResult::Succeeded});
    EXPECT_EQ(part.Level(), 3);
    EXPECT_EQ(App::User().HardCurrency(), 98);
    EXPECT_EQ(ServerGems(), App::User().HardCurrency());
}

TEST_F(BuyFlow, AWeaponOfALaterCityShowsItsLockAndDiscount) {
    Open(100'000, 0);
    // With this switch on, a weapon of a superior tier cannot be bought for coins, so a balance of
    // 100,000 does not help. Pressing the lock names the city and takes nothing.
    App::SetSuperiorTierWeaponsOnlyBuyableWithHard(true);
    Weapon("Osprey").SetDiscount(0.25F, "sale");
    Panel().Set(&Weapon("Osprey"));
    Game().Frames(2);
    Game().ExpectText("-25%");
    Press("SoftLock");
    Game().ExpectText("Port Sorrel");
    EXPECT_EQ(App::User().SoftCurrency(), 100'000);
}

TEST_F(BuyFlow, AOneTimeOfferEndsOnlyWhenThePlayerInsistsOnLeaving) {
    Open(0, 0);
    weapons::WeaponData& weapon = Weapon("Goshawk");
    weapon.SetDiscount(0.4F, "offer");
    const Ref<OneTimeOfferPopup> popup = FindObjectOfType<ui::PopupFactory>()->Get<OneTimeOfferPopup>();
    popup->SetInfo(weapon);
    popup->Show();
    Game().PressKey(Key::Escape);
    Game().Seconds(1.5);
    // Escape is ignored while the offer has just appeared. The wait of 1.5 seconds lets it become
    // possible to leave, so the same key brings up the question in the loop below.
    EXPECT_FALSE(Game().Find("ButtonDialogPopup")) << "it cannot be left at once";
    EXPECT_EQ(BuyPanel::GetTrigger(weapon), "OneTimeSpecialOffer");

    // Staying has to come first, since leaving closes the popup and ends the offer. Ok keeps both
    // the popup and the discount of 0.4; Cancel closes it and sets the discount to 0.
    for (const bool leaves : {false, true}) {
        Game().PressKey(Key::Escape);
        Game().Seconds(1);
        Press(leaves ? "ButtonDialogPopup/Cancel" : "ButtonDialogPopup/Ok");
        EXPECT_EQ(popup->IsShowing(), !leaves);
        EXPECT_EQ(weapon.Discount(), leaves ? 0 : 0.4F);
    }
}

TEST_F(BuyFlow, AnEnergyRefillNamesItsEnergyInThePurchaseTrigger) {
    Open(100, 0);
    // The names do not follow a single rule: the first five types appear with a capital letter,
    // while squadWar is appended as it is. Each pair is therefore written out in full.
    const std::pair<std::string, std::string> cases[] = {
        {"singlePlayer", "BuyEnergyRefillSinglePlayer"}, {"arena", "BuyEnergyRefillArena"},
        {"zivazAru", "BuyEnergyRefillZivazAru"},         {"halloween", "BuyEnergyRefillHalloween"},
        {"christmas", "BuyEnergyRefillChristmas"},       {"squadWar", "BuyEnergyRefillsquadWar"}};
    for (const auto& [type, trigger] : cases) {
        economy::Energy energy(type, std::make_unique<economy::EnergyServiceStatus>(), {});
        EXPECT_EQ(BuyPanel::GetTrigger(energy.StoreItem()), trigger) << type;
    }
}

TEST_F(BuyFlow, AModAndGearBoxThatGivesAModThanksWithTheModAndItsLevel) {
    Open(1000, 0);
    const Ref<mods::StoreModGearPackData> box = CreateAsset<mods::StoreModGearPackData>();
    // One mod in the list and equal lowest and highest levels leave nothing to chance, so the text
    // of the thanks can be checked exactly.
    ASSERT_TRUE(ReadJsonText(R"({"_uniqueId": "mod_gear_box", "_title": "ModUnitBoxTitle",
        "_storeInfo": {"_softCurrencyCost": 100}, "_modAmount": 1, "_minModLevel": 3, "_maxModLevel": 3,
        "_modList": ["mods/catalogue/MoreBullets"]})",
                             *box));
    // The box sells only where the tournament shows.
    challenges::TournamentConfig unlocked = challenges::TournamentConfig::Get();
    unlocked.UnlockRegion = 0;
    challenges::TournamentConfig::DefaultFactory().Override = unlocked;
    App::Store().Register(*box);
    Panel().Set(box.Get());
    Press("BuySoft");
    Press("ConfirmSoft");
    ASSERT_EQ(box->AwardedMods().size(), 1U);
    Game().ExpectText("Extended magazine lvl3");
}

// The step answers at once, with success in the first round and failure in the second. Success
// takes 20 of the 50 diamonds; failure shows an error, charges nothing and reports no result, so
// one entry and 30 diamonds remain after both.
TEST_F(BuyFlow, ABuyItemPaysOnlyAfterItsStepHasSucceeded) {
    Open(0, 50);
    BuyItemHardCurrency& buyItem = SceneObject::Create("Vault").AddComponent<BuyItemHardCurrency>();
    buyItem.Set(&Sell("vault", {.hardCurrencyCost = 20}));
    for (const bool succeeds : {true, false}) {
        buyItem.BuyAsyncWithGenericConfirmationPopup(
            "Vault", "Open it now?", [succeeds](const auto& done) { done(succeeds); }, Record(), true);
        Game().Seconds(0.5);
        Press("BuyConfirmationGeneric/Confirm");
    }
    Game().ExpectText("Connection error");
    EXPECT_EQ(results, std::vector{BuyResult::Succeeded});
    EXPECT_EQ(App::User().HardCurrency(), 30);
}

/// After a declined discount the panel asks once more in its own post-cancel popup; the shared one is empty, so a
/// panel without its own asks nothing and the step counts as declined.
TEST_F(BuyFlow, ThePostCancelQuestionNeedsThePanelsOwnPopup) {
    Open(0, 0);
    Panel().Set(&Sell("pack", {.hardCurrencyCost = 5}));
    EXPECT_FALSE(PostCancelPopupManager::Instance());
    int declined = 0;
    // Without a popup to ask in, the decline callback runs inside this call, so the count can be
    // checked without letting time pass.
    Panel().CreatePostCancelPopup({}, [&] { ++declined; });
    EXPECT_EQ(declined, 1);

    // An owner that makes the panel at run time hands it one: the question is asked there, and declining it there
    // counts once.
    const Ref<BuyConfirmation> popup = FindObjectOfType<ui::PopupFactory>()->Get<BuyConfirmation>();
    Panel().SetPostCancelPurchasePopup(popup);
    Panel().CreatePostCancelPopup({}, [&] { ++declined; });
    Game().Seconds(0.5);
    EXPECT_TRUE(popup->IsShowing());
    // Still one: while the question is open, nothing has been declined a second time.
    EXPECT_EQ(declined, 1);
    Press("BuyConfirmation/Cancel");
    Game().Seconds(0.5);
    EXPECT_EQ(declined, 2);
}

/// The step before a hard-currency purchase runs behind the item's loading popup, which closes when the step ends.
TEST_F(BuyFlow, AHardCurrencyBuyItemWaitsBehindItsLoadingPopup) {
    Open(0, 50);
    BuyItemHardCurrency& buyItem = SceneObject::Create("Vault").AddComponent<BuyItemHardCurrency>();
    buyItem.Set(&Sell("vault", {.hardCurrencyCost = 20}));
    // Keeps the step's completion callback, so the test can hold the step open and look at the
    // state in between.
    std::function<void(bool)> finish;
    buyItem.BuyAsync([&](std::function<void(bool)> done) { finish = std::move(done); }, Record(), false);
    Game().Seconds(0.5);
    Press("ConfirmHard");
    // The step starts only after the player has confirmed; an empty function here would mean that
    // it never ran.
    ASSERT_TRUE(finish);
    const Ref<ui::PopupView> loading = buyItem.LoadingPopup();
    ASSERT_TRUE(loading);
    EXPECT_TRUE(loading->IsShowing());
    // Nothing is charged while the step is running. The 20 diamonds go only after it ends with
    // success.
    EXPECT_EQ(App::User().HardCurrency(), 50);
    finish(true);
    Game().Seconds(1);
    EXPECT_FALSE(loading->IsShowing());
    EXPECT_EQ(results, std::vector{BuyResult::Succeeded});
    EXPECT_EQ(App::User().HardCurrency(), 30);
}

/// The currency kinds are placed under "placement"; screens that give the older "_placement" are still read.
TEST_F(BuyFlow, ACurrencyBuyItemReportsItsPlacementUnderEitherName) {
    Open(100, 0);
    BuyItemSoftCurrency& placed = SceneObject::Create("Placed").AddComponent<BuyItemSoftCurrency>();
    ASSERT_TRUE(ReadJsonText(R"({"placement": "Upgrades"})", placed));
    placed.Set(&Sell("cheap", {.softCurrencyCost = 50}));
    // Passing false buys without a confirmation, so no button is pressed. The 50 coins left
    // afterwards are far short of the 5,000 for the second item, which makes the two purchases log
    // different events and lets each placement be told apart.
    placed.Buy(false, Record());
    BuyItemSoftCurrency& older = SceneObject::Create("Older").AddComponent<BuyItemSoftCurrency>();
    ASSERT_TRUE(ReadJsonText(R"({"_placement": "Arsenal"})", older));
    older.Set(&Sell("dear", {.softCurrencyCost = 5000}));
    older.Buy(false, Record());
    const auto placementOf = [](std::string_view event) {
        const std::vector<JsonValue> logged = analytics::LoggedEvents(event);
        // Without a logged event the result is an empty string, which fails the comparison;
        // calling front on an empty vector would be undefined behaviour.
        return logged.empty() ? std::string() : logged.front()["parameters"]["Placement"].AsString();
    };
    EXPECT_EQ(placementOf("PressedBuy_Completed"), "Upgrades");
    EXPECT_EQ(placementOf("PressedBuy_ShowedNotEnoughCurrency"), "Arsenal");
}

TEST_F(BuyFlow, TheNewerProgressiveDiscountLeavesOutThePlainThanksButNotTheReport) {
    Open(1000, 0);
    BuyPanelConfig thanksSoft;
    // The option is stored as an integer made from the BuyOptions flags, hence the cast.
    thanksSoft.ThanksOptions = static_cast<int>(BuyOptions::Soft);
    BuyPanelConfig::DefaultFactory().Override = thanksSoft;
    int completed = 0;
    Panel().OnBuyCompleted.Subscribe(&Panel(), [&](BuyResult) { ++completed; });
    Panel().Set(&Sell("thing", {.softCurrencyCost = 100}));
    for (const bool newVersion : {false, true}) {
        offers::ProgressiveDiscountConfig discount = offers::ProgressiveDiscountConfig::Get();
        discount.NewVersion = newVersion;
        offers::ProgressiveDiscountConfig::DefaultFactory().Override = discount;
        // Cleared at each round, so that each purchase has to deliver exactly one result.
        results.clear();
        Panel().BuySoftCurrency(Record());
        Game().Seconds(0.5);
        Press("ConfirmSoft");
        EXPECT_EQ(Game().ShowsText("Thank you!"), !newVersion) << newVersion;
        // The thanks popup appears only in the older version and has to be closed before the next
        // round can use the panel.
        if (!newVersion) Press("BuyThanks/Buttons/Ok");
        Game().RunUntil([&] { return !results.empty(); });
        EXPECT_EQ(results, std::vector{BuyResult::Succeeded}) << newVersion;
    }
    // One completion from each round: leaving out the thanks does not leave out the event.
    EXPECT_EQ(completed, 2);
    BuyPanelConfig::DefaultFactory().Override.reset();
    offers::ProgressiveDiscountConfig::DefaultFactory().Override.reset();
}

// Thanks for the tutorial only: a player past it buys a plain item without the thanks, and the purchase is still
// reported. The configuration's own answer for an option stays the option's.
TEST_F(BuyFlow, ThanksForTheTutorialOnlyLeaveOutThePlainThanksOfAPlayerPastIt) {
    Open(1000, 0);
    // A player still in the tutorial would be thanked in both rounds, and the test would show
    // nothing.
    ASSERT_TRUE(App::Tutorial().IsCompleted());
    int completed = 0;
    Panel().OnBuyCompleted.Subscribe(&Panel(), [&](BuyResult) { ++completed; });
    Panel().Set(&Sell("thing", {.softCurrencyCost = 100}));
    // The newer progressive discount leaves out the plain thanks in any case.
    offers::ProgressiveDiscountConfig discount = offers::ProgressiveDiscountConfig::Get();
    discount.NewVersion = false;
    offers::ProgressiveDiscountConfig::DefaultFactory().Override = discount;
    for (const bool tutorialOnly : {false, true}) {
        BuyPanelConfig config;
        config.ThanksOptions = static_cast<int>(BuyOptions::Soft);
        config.ThanksTutorialOnly = tutorialOnly;
        BuyPanelConfig::DefaultFactory().Override = config;
        // The tutorial rule is applied outside this method: it answers yes in both rounds,
        // although the second shows no thanks.
        EXPECT_TRUE(BuyPanelConfig::Get().ShouldThanks(BuyOptions::Soft)) << tutorialOnly;
        results.clear();
        Panel().BuySoftCurrency(Record());
        Game().Seconds(0.5);
        Press("ConfirmSoft");
        EXPECT_EQ(Game().ShowsText("Thank you!"), !tutorialOnly) << tutorialOnly;
        if (!tutorialOnly) Press("BuyThanks/Buttons/Ok");
        Game().RunUntil([&] { return !results.empty(); });
        EXPECT_EQ(results, std::vector{BuyResult::Succeeded}) << tutorialOnly;
    }
    EXPECT_EQ(completed, 2);
    BuyPanelConfig::DefaultFactory().Override.reset();
    offers::ProgressiveDiscountConfig::DefaultFactory().Override.reset();
}

/// A consumable pack bought here for real money schedules the older post-purchase discount for after the rewards, and
/// hands it the picture of the card it was bought from: the first picture under the panel.
TEST_F(BuyFlow, APackBoughtForRealMoneyHandsItsPictureToTheDiscountThatFollows) {
    Open(0, 0);
    offers::ProgressiveDiscountConfig older;
    older.NewVersion = false;
    offers::ProgressiveDiscountConfig::DefaultFactory().Override = older;
    ui::PopupFactory& popups = *FindObjectOfType<ui::PopupFactory>();
    // The discount popup has to be registered before the purchase, as the purchase is what hands
    // it the picture.
    PostPurchaseDiscountManager::SetInstance(popups.GetLazy<PostPurchaseDiscountManager>(),
                                             &economy::CollectRewardsPopupPlayer::Of(popups));
    const Ref<Texture> art = Resources::Load<Texture>("packs/pictures/HardCurrencyPack3");
    ASSERT_TRUE(art);
    SceneObject& card = SceneObject::Create("Art");
    card.GetTransform().SetParent(&Panel().GetTransform(), false);
    // The panel's first picture is the one passed on, so the card is moved ahead of the panel's
    // own children.
    card.GetTransform().SetAsFirstSibling();
    card.AddComponent<Image>().SetTexture(art);
    Panel().Set(&Pack("HardCurrencyPack3"), 1, BuyOptions::Iap);
    Game().Frames(1);
    Press("BuyIap");
    // The balance starts at 0 and the pack adds 120, so reaching 120 marks the moment when the
    // purchase has been credited.
    ASSERT_TRUE(Game().RunUntil([] { return App::User().HardCurrency() == 120; }));
    const Ref<PostPurchaseDiscountManager> discount = PostPurchaseDiscountManager::Instance();
    ASSERT_TRUE(discount);
    const Ref<Transform> picture = discount->GetTransform().Find("Frame/Body/Root/Picture");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetSceneObject().GetComponent<Image>()->GetTexture(), art);
    // The instance is reached statically and would otherwise outlive this test, still referring to
    // popups of its game.
    PostPurchaseDiscountManager::SetInstance({}, nullptr);
    offers::ProgressiveDiscountConfig::DefaultFactory().Override.reset();
}

}  // namespace
}  // namespace karvex::store
