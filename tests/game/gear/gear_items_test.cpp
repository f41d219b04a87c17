/*
 * Checks what gear costs, how it is owned, equipped, upgraded, drawn, recommended and hidden. The
 * GearItems cases run an offline app and work either on items built from a few JSON fields or on
 * catalogue items from the gear manager, which the whole app shares. Many of them change global
 * state, such as a config override, the player's balance or a catalogue item's flags, and the
 * order of those changes is part of what is tested. The GearOnline case buys and upgrades through
 * the store and follows both the game's state and the server's until a timed delivery is claimed.
 */
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/format.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/store/recommended_gears.h"
#include "game/gear/store/special_gears.h"
#include "game/offers/discounts/discount.h"
#include "game/offers/discounts/discounted_price.h"
#include "game/profile/profile.h"
#include "game/remoteconfig/backend_remote_config_payload.h"
#include "game/store/store.h"
#include "support/game/game_test.h"

namespace karvex::gear {
namespace {

// The app runs offline, so no server answer can change prices, switches or the hidden list while a
// case is running. Each case starts from an app of its own.
class GearItems : public GameTest {
protected:
    void SetUp() override { CreateApp({.offline = true}); }

    /// An item of tier 1 with the shipped global tables, unless the text says otherwise.
    static Ref<GearData> Item(const std::string& fields) {
        // The given text is pasted after three preset fields, so it must be a non-empty run of
        // JSON fields without the outer braces. A case may name a preset field again, as those
        // with a "_tier" of 2 do, and counts on the later one winning. Items made here are not
        // added to the gear manager, so a lookup by id does not find them.
        const Ref<GearData> gear = CreateAsset<GearData>();
        ReadJson(JsonValue::Parse(R"({"_slot": "HeadTop", "_tier": 1, "_currencyType": "None", )" + fields + "}"),
                 *gear);
        return gear;
    }
    // Returns the manager's own item and not a fresh one, so buying, equipping or editing it shows
    // everywhere in the app.
    static Ref<GearData> Catalogue(const std::string& id) { return App::GearManager().GetGearFromId(id); }
};

TEST_F(GearItems, PricesFollowTheCurrencyTypeAndDiscountsRoundUp) {
    // Each row gives the authored prices, where -1 means no price, the discount as a fraction, and
    // what should be shown. An empty expected price means the item is not sold for that currency,
    // which is different from 0, a free item. The last column is the discount that really applies
    // to the PvP price, and it can be 0 although the item holds one.
    const struct {
        const char* currencyType;
        std::int64_t soft;
        int hard;
        int pvp;
        float discount;
        std::optional<std::int64_t> shownSoft;
        std::optional<int> shownPvp;
        float pvpDiscount;
    } table[] = {
        // Soft coins are locked for the soft-only and the mixed kinds.
        {"SoftGear", 500, -1, 1000, 0, std::nullopt, 1000, 0},
        {"SoftHardGear", 100000, -1, 1000, 0.15F, std::nullopt, 850, 0.15F},
        {"HardGear", 1234567, -1, 1000, 0, 1235000, 1000, 0},
        {"HardGear", 999999, -1, -1, 0, 999999, std::nullopt, 0},
        {"HardGear", 100000, -1, 1000, 0.1F, 90000, 900, 0.1F},
        {"HardGear", -1, -1, 1000, 0.333F, std::nullopt, 667, 0.333F},
        // A free currency takes no discount, whatever the item holds.
        {"HardGear", -1, 50, 0, 0.15F, std::nullopt, 0, 0},
    };
    // Some rows worked through: 1000 at 0.15 off is 850 and 100,000 at 0.1 off is 90,000. A soft
    // price above a million is shown to the nearest thousand, so 1,234,567 becomes 1,235,000, but
    // 999,999 stays as it is.
    for (const auto& row : table) {
        const Ref<GearData> gear =
            Item(Format(R"("_currencyType": "{0}", "_storeInfo": {{"_softCurrencyCost": {1}, "_hardCurrencyCost": {2},
                            "_pvpCurrencyCost": {3}}})",
                        row.currencyType, row.soft, row.hard, row.pvp));
        // Rows with a discount of 0 get no discount object at all, so they check the plain price
        // path and not a discount of nothing.
        if (row.discount > 0)
            gear->AddAcquisitionDiscount(offers::AcquisitionDiscount::FromLegacyDiscount(row.discount, "offer"));
        const std::string label = Format("{0} {1} {2}", row.currencyType, row.soft, row.pvp);
        EXPECT_EQ(gear->SoftCurrencyCost(), row.shownSoft) << label;
        EXPECT_EQ(gear->PVPCurrencyCost(), row.shownPvp) << label;
        EXPECT_FLOAT_EQ(gear->PVPCurrencyCostDiscount(), row.pvpDiscount) << label;
        // The lock depends on the currency type and not on the price: SoftGear has a price of 500
        // and still shows none.
        EXPECT_EQ(gear->IsSoftCurrencyPurchaseLocked(), std::string(row.currencyType).starts_with("Soft")) << label;
    }
    // A skip discount is never shown larger than what rounding the price up leaves of it.
    EXPECT_FLOAT_EQ(offers::ViewSafeDiscount(7, 0.5F), 0.43F);
    // A price of 0 has nothing to take off and would otherwise mean dividing by zero, so the
    // answer is 0. In the line above, half of 7 is 3.5, rounded up to 4; that leaves 3/7 off,
    // which is 0.43 to two places.
    EXPECT_FLOAT_EQ(offers::ViewSafeDiscount(0, 0.5F), 0);
}

TEST_F(GearItems, TheServersThumbnailSwitchChoosesTheNewIconsAndAWomanWithoutHerOwnGetsTheMans) {
    // The woman's classic icon is empty and her new one is not, so she needs the man's icon only
    // while the new icons are off.
    const Ref<GearData> gear =
        Item(R"("_storeIconName": "Classic", "_femaleStoreIconName": "", "_newStoreIconName": "New",)"
             R"( "_newFemaleStoreIconName": "NewWoman")");
    // A section that arrives without its key converts to the switch being off.
    const GearThumbsConfig unsent = FromJson<GearThumbsConfig::Payload>(JsonValue::Object()).Convert();
    const GearThumbsConfig sent =
        FromJson<GearThumbsConfig::Payload>(JsonValue::Parse(R"({"useNew": true})")).Convert();
    EXPECT_FALSE(unsent.UseNew());
    EXPECT_TRUE(sent.UseNew());
    const auto differs = [](const auto& held, const auto& other) { return held.IsDifferent(&other); };
    // Compared by value: a config built in code equals one read from the server when the switch is
    // the same.
    EXPECT_FALSE(differs(sent, GearThumbsConfig(true)));
    EXPECT_TRUE(differs(sent, unsent));

    EXPECT_EQ(gear->CurrentStoreIconName(), "Classic");
    App::GearManager().SetCurrentPvpCharacter(PvpCharacter::Woman);
    // StoreIconName gives the stored classic name whatever the switch and the character are.
    // CurrentStoreIconName is the one that chooses, and it chooses again at each call, so no item
    // has to be reloaded when either changes.
    EXPECT_EQ(gear->StoreIconName(), "Classic") << "the field itself";
    EXPECT_EQ(gear->CurrentStoreIconName(), "Classic");
    GearThumbsConfig::DefaultFactory().Override = sent;
    EXPECT_EQ(gear->CurrentStoreIconName(), "NewWoman");
    App::GearManager().SetCurrentPvpCharacter(PvpCharacter::Man);
    EXPECT_EQ(gear->CurrentStoreIconName(), "New");
    EXPECT_EQ(gear->StoreIconName(), "Classic");
    // The override is held by the config's shared factory, so it is cleared to keep the new icons
    // from carrying over.
    GearThumbsConfig::DefaultFactory().Override.reset();
}

TEST_F(GearItems, BuyingAndTakingAwayChangeOnlyBuyableGearAndUnequipIt) {
    GearManager& gears = App::GearManager();
    const Ref<GearData> cap = Catalogue("6ea20010");
    // Yields nothing when the slot has no default, which is why the next line checks it before
    // use.
    const Ref<GearData> bareHead = gears.GetDefaultGearPerSlot().ValueOr(GearSlot::HeadTop);
    ASSERT_TRUE(cap && bareHead && bareHead->Tier() == 0);
    // One number counts two events: the manager's adds 1 and the item's own adds 100. A total of
    // 101 therefore means that each was raised exactly once.
    int changes = 0;
    const Tracked listener;
    gears.OwnedGearChanged.Subscribe(&listener, [&](GearData&) { ++changes; });
    cap->BuyApplyChanged.Subscribe(&listener, [&] { changes += 100; });

    cap->BuyApply(1);
    EXPECT_TRUE(cap->IsOwned());
    EXPECT_EQ(changes, 101);
    // The total goes from 101 to 201: the item announces the purchase again, but the manager sees
    // no change in what is owned.
    cap->BuyApply(1);
    EXPECT_EQ(cap->Amount(), 1);
    EXPECT_EQ(changes, 201) << "a second copy changes nothing but is still announced";
    gears.EquipGear(cap);
    ASSERT_TRUE(gears.IsEquipped(*cap));
    // BuyApply sets the amount instead of adding to it, so 0 takes the item away. Gear that is
    // worn has to come off as well, or the player would wear something not owned.
    cap->BuyApply(0);
    EXPECT_FALSE(cap->IsOwned());
    EXPECT_FALSE(gears.IsEquipped(*cap));
    EXPECT_TRUE(gears.IsEquipped(*bareHead)) << "the slot's default goes back on";

    bareHead->BuyApply(0);
    EXPECT_TRUE(bareHead->IsOwned()) << "the basic gear is never lost";
    EXPECT_TRUE(gears.IsEquipped(*bareHead));
}

TEST_F(GearItems, AnUpgradeRaisesTheRatingWithinItsLevelsAndCountsWhatTheTokensReach) {
    const Ref<GearData> cap = Catalogue("6ea20010");
    GearUpgrade& upgrade = cap->Upgrade();
    ASSERT_EQ(upgrade.MaxLevel(), 10);
    // The limit on levels is not applied before the item is owned, so even 50 steps pass. Once it
    // is owned, 11 steps from level 0 are refused, as there are only 10 levels.
    EXPECT_TRUE(upgrade.CanBuyApply(50)) << "an item not owned yet";
    // 8, then 2 more at the first level and 2.25 at the second: 12.25 is 12.
    EXPECT_EQ(cap->Rating(), 8);
    EXPECT_EQ(upgrade.GetUpgradeLevelForLevel(2), 12);
    // The product is 82.8, which makes a whole price of 83. The affordability check at the end
    // uses the same number.
    EXPECT_EQ(upgrade.PVPCurrencyCost(), 83) << "0.02 x 12420 / 3";

    App::GearManager().AddOwnedGear(*cap);
    EXPECT_FALSE(upgrade.CanBuyApply(11));
    upgrade.SetCurrentLevel(8);
    // 8 + 5 would be 13, but the level stops at 10. Likewise 1 - 3 further down stops at 0 and
    // does not go negative.
    upgrade.BuyApply(5);
    EXPECT_EQ(upgrade.CurrentLevel(), 10) << "no level above the highest";
    EXPECT_TRUE(upgrade.IsMaxUpgraded());
    EXPECT_FALSE(upgrade.CanBuyApply(1));
    // At the highest level the count is 0 whatever the player can pay.
    EXPECT_EQ(upgrade.GetNumberOfAffordableUpgradesBasedOnPlayerBalance(App::User()), 0);
    upgrade.SetCurrentLevel(1);
    upgrade.BuyApply(-3);
    EXPECT_EQ(upgrade.CurrentLevel(), 0);

    // Levels 1 to 5 ask for no more than the first patent; the sixth asks for the second.
    App::User().SetPVPCurrency(1'000'000);
    // The balance is far beyond any price here, so the count of 5 comes from the patent alone.
    EXPECT_EQ(upgrade.GetNumberOfAffordableUpgradesBasedOnPlayerBalance(App::User()), 5);
    upgrade.SetCurrentLevel(9);
    EXPECT_EQ(upgrade.GetNumberOfAffordableUpgradesBasedOnPlayerBalance(App::User()), 0)
        << "the last level asks for a patent the player lacks";
    upgrade.SetCurrentLevel(0);
    // 83 tokens pay for the first level, and the 100 left over do not reach the price of the
    // second, so one is affordable. The price rises with each level, and the count has to add the
    // prices up one after another.
    App::User().SetPVPCurrency(83 + 100);
    EXPECT_EQ(upgrade.GetNumberOfAffordableUpgradesBasedOnPlayerBalance(App::User()), 1);
}

TEST_F(GearItems, AnUpgradePaidInAGenericCurrencyShowsTheItemsOwnPriceUntilTheItemIsOwned) {
    // The item costs 40 Crowns and its upgrade is authored at 0 Crowns. The two amounts differ so
    // that the checks can tell which of them is shown.
    const Ref<GearData> gear =
        Item(R"("_rating": 5, "_storeInfo": {"_genericCurrencyCost": {"name": "Crowns", "cost": 40}},
                "_gearUpgrade": {"_uniqueId": "u1", "_maxLevel": 3,
                                 "_storeInfo": {"_genericCurrencyCost": {"name": "Crowns", "cost": 0}}})");
    EXPECT_EQ(gear->Upgrade().IntegralPVPCurrencyCost(), std::nullopt) << "the authored PvP price, which is none";
    ASSERT_TRUE(gear->Upgrade().GenericCurrencyCost());
    EXPECT_EQ(gear->Upgrade().GenericCurrencyCost()->cost, 40);
    // From here the upgrade shows its own price. The authored 0 only names the currency; the
    // amount of 83 is worked out from the tables, as it is for an upgrade paid in PvP currency.
    gear->SetAmount(1);
    ASSERT_TRUE(gear->Upgrade().GenericCurrencyCost());
    EXPECT_EQ(gear->Upgrade().GenericCurrencyCost()->name, "Crowns");
    EXPECT_EQ(gear->Upgrade().GenericCurrencyCost()->cost, 83);

    // A store entry without a generic currency prices the upgrade in PvP currency by the tables.
    gear->Upgrade().SetStoreInfo(store::BuyableInfo());
    EXPECT_EQ(gear->Upgrade().GenericCurrencyCost(), std::nullopt);
    EXPECT_EQ(gear->Upgrade().IntegralPVPCurrencyCost(), 83);
}

TEST_F(GearItems, ASecondHelmetGoesOnAfterTheFirstHasMadeWayForTheDefault) {
    GearManager& gears = App::GearManager();
    const Ref<GearData> cap = Catalogue("6ea20010");
    // Tier 0 is the bare default, so the search asks for a higher tier to get a real second helmet
    // for the same slot.
    const auto other = std::ranges::find_if(gears.AllGearList(), [&](const Ref<GearData>& gear) {
        return gear->Slot() == GearSlot::HeadTop && gear->Tier() > 0 && gear != cap;
    });
    ASSERT_NE(other, gears.AllGearList().end());
    const Ref<GearData> helmet = *other;
    const Ref<GearData> bareHead = gears.GetDefaultGearPerSlot().ValueOr(GearSlot::HeadTop);
    gears.AddOwnedGear(*cap);
    gears.AddOwnedGear(*helmet);
    gears.EquipGear(cap);

    std::vector<std::string> events;
    const Tracked listener;
    // Turns the items of the case into short words for the event log. The item is null when a slot
    // has just been emptied, so that is tested first.
    const auto name = [&](const Ref<GearData>& gear) {
        return !gear              ? std::string("none")
               : gear == cap      ? "cap"
               : gear == helmet   ? "helmet"
               : gear == bareHead ? "bare"
                                  : "?";
    };
    // The subscriptions come after the first helmet went on, so the log begins with the swap.
    gears.EquippedGearChanged.Subscribe(
        &listener, [&](GearSlot, Ref<GearData> gear) { events.push_back("changed " + name(gear)); });
    gears.GearRatingChanged.Subscribe(&listener, [&](int) { events.push_back("rating"); });
    gears.GearEquipped.Subscribe(&listener,
                                 [&](GearSlot, GearData& gear) { events.push_back("equipped " + name(&gear)); });
    gears.EquipGear(helmet);
    // The swap has three steps: the cap comes off and the default goes on, the slot is emptied,
    // then the helmet goes on. The rating is announced after each change, and "equipped" follows
    // only where an item was put on, so a listener must expect to see both the default and an
    // empty slot on the way.
    EXPECT_EQ(events, (std::vector<std::string>{"changed bare", "rating", "equipped bare", "changed none", "rating",
                                                "changed helmet", "rating", "equipped helmet"}));
    EXPECT_TRUE(gears.IsEquipped(*helmet));

    // Taking the default off puts it straight back on.
    events.clear();
    // Taking off a given item brings the slot's default back, so after this line the default is on
    // and the next line tries to take off that one.
    gears.UnequipGear(*helmet);
    gears.UnequipGear(*bareHead);
    EXPECT_TRUE(gears.IsEquipped(*bareHead));
    // Emptying the slot itself puts nothing on.
    gears.UnequipGear(GearSlot::HeadTop);
    EXPECT_FALSE(gears.IsEquipped(*bareHead));
    // The rating comes last, with no "equipped" after it, so no default has followed.
    EXPECT_EQ(events.back(), "rating");
}

TEST_F(GearItems, ADrawPicksByDropRateAmongTheLowestPatentThatHasAnythingLeft) {
    // Drop rates are weights, not percentages: with 0, 1 and 3 the chance of r3 is 3 / 4 = 0.75
    // and r0 cannot be drawn.
    const std::vector<Ref<GearData>> pool = {Item(R"("_uniqueId": "r0", "_dropRate": 0)"),
                                             Item(R"("_uniqueId": "r1", "_dropRate": 1)"),
                                             Item(R"("_uniqueId": "r3", "_dropRate": 3)")};
    std::map<std::string, int> picks;
    constexpr int draws = 4000;
    for (int i = 0; i < draws; ++i) ++picks[App::GearManager().PickRandomGear(pool)->UniqueId()];
    EXPECT_EQ(picks["r0"], 0);
    // Over 4000 draws the share of r3 has a standard deviation of about 0.007, so a margin of 0.04
    // is nearly six of them and chance will hardly ever fail the check.
    EXPECT_NEAR(picks["r3"] / static_cast<double>(draws), 0.75, 0.04);

    // Out of the player's reach: only the nearest patent's items are drawn.
    const std::vector<Ref<GearData>> higher = {
        Item(R"("_uniqueId": "silver", "_dropRate": 1, "_storeInfo": {"requiredPatent": "SilverRaven"})"),
        Item(R"("_uniqueId": "golden", "_dropRate": 50, "_storeInfo": {"requiredPatent": "GoldenRaven"})")};
    ASSERT_EQ(App::User().Patent(), pvp::Patent::CopperRaven);
    // The golden item has 50 times the drop rate, so if the rates were compared across patents,
    // silver would hardly come up once in 50 draws. The patent decides first, and the rate only
    // among the items it leaves.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(App::GearManager().PickRandomGear(higher)->UniqueId(), "silver");

    // Owned items are not drawn again, so a pool that is owned in full gives null, which a caller
    // has to expect.
    for (const Ref<GearData>& gear : pool) gear->SetAmount(1);
    EXPECT_FALSE(App::GearManager().PickRandomGear(pool)) << "everything is owned";
}

TEST_F(GearItems, AnItemAndItsUpgradeShowTheDiscountTheirAssetNamesInPlaceOfTheOneWorkedOut) {
    const Ref<GearData> gear =
        Item(R"("OverrideShownDiscount": 0.25, "_gearUpgrade": {"_uniqueId": "up1", "OverrideShownDiscount": 0.4})");
    // The item and its upgrade each hold their own value and neither is passed on to the other. An
    // asset that names none gives 0.
    EXPECT_FLOAT_EQ(gear->OverrideShownDiscount(), 0.25F);
    EXPECT_FLOAT_EQ(gear->Upgrade().OverrideShownDiscount(), 0.4F);
    EXPECT_FLOAT_EQ(Item(R"("_rating": 1)")->OverrideShownDiscount(), 0);
}

TEST_F(GearItems, ABoostIsFetchedOnlyByAnIdOfItsOwnKind) {
    const GearManager& gears = App::GearManager();
    // Two nulls would be equal too, so the next line makes sure that something was found. An id of
    // the other kind and an empty id both give null.
    EXPECT_EQ(gears.FetchDecal("dec01"), gears.GetDecalById("dec01"));
    EXPECT_TRUE(gears.FetchDecal("dec01"));
    EXPECT_TRUE(gears.FetchPattern("pat02"));
    EXPECT_FALSE(gears.FetchPattern("dec01"));
    EXPECT_FALSE(gears.FetchDecal(""));
    EXPECT_FALSE(gears.FetchPattern(""));
}

TEST_F(GearItems, TheRecommendationIsTheHighestTierToBuyAndElseToUpgrade) {
    // The recommendation is off unless the config turns it on.
    RecommendedGearsConfig on;
    on.Enabled = true;
    RecommendedGearsConfig::DefaultFactory().Override = on;
    const Ref<GearData> helmet2 = Item(R"("_uniqueId": "h2", "_tier": 2, "_storeInfo": {"_pvpCurrencyCost": 10})");
    const Ref<GearData> helmet3 = Item(R"("_uniqueId": "h3", "_tier": 3, "_rating": 5,
                                          "_gearUpgrade": {"_uniqueId": "uh3", "_maxLevel": 2})");
    const Ref<GearData> vest2 = Item(R"("_uniqueId": "v2", "_slot": "BodyArmor", "_tier": 2,
                                        "_storeInfo": {"_pvpCurrencyCost": 100})");
    const Ref<GearData> vest2Free = Item(R"("_uniqueId": "v2free", "_slot": "BodyArmor", "_tier": 2)");
    // Special gear is not recommended. It shares the highest tier and stands first in the list
    // below, so it would win if it were not left out.
    const Ref<GearData> special = Item(R"("_uniqueId": "s3", "_tier": 3, "_isSpecial": true)");
    // Owning the tier-3 helmet is what makes the tier-2 one pointless to buy.
    helmet3->SetAmount(1);
    // The priced vest stands before the free one, so the choice of the free one cannot come from
    // the order of the list. The provider sees later changes to these items, and each call works
    // the answer out again.
    RecommendedGearsProvider provider({special, helmet2, vest2, vest2Free, helmet3});

    // The tier-2 helmet is passed over beside the tier-3 one; of the vests the one without a price comes first.
    const Ref<GearData> bought = provider.GetRecommendedGearData();
    // With both vests owned only the tier-2 helmet is left unowned, and it is still passed over,
    // so the answer turns to upgrades.
    vest2Free->SetAmount(1);
    vest2->SetAmount(1);
    const Ref<GearData> upgraded = provider.GetRecommendedGearData();
    // Level 2 is this helmet's highest, which leaves nothing to upgrade either.
    helmet3->Upgrade().SetCurrentLevel(2);
    const Ref<GearData> none = provider.GetRecommendedGearData();
    // Clearing the override brings back the default, which is off, and the last request is made in
    // that state. All answers are gathered before the checks so that the override is gone by then.
    RecommendedGearsConfig::DefaultFactory().Override.reset();
    const Ref<GearData> off = provider.GetRecommendedGearData();

    EXPECT_EQ(bought, vest2Free);
    EXPECT_EQ(upgraded, helmet3) << "nothing left to buy: the highest tier to upgrade";
    EXPECT_EQ(none, nullptr) << "vests without a rating take no upgrade, and the helmet is at its top";
    EXPECT_EQ(off, nullptr);
}

// The two gear sections of the game server's configuration, as it writes them, and without them.
TEST_F(GearItems, TheServersGearSectionsTurnOnTheRecommendationAndTheNewIcons) {
    // Takes the same way as a real answer: the text is read into the payload, which is then
    // converted to the config the game uses.
    const auto read = [](const char* text) {
        return FromJson<remoteconfig::BackendRemoteConfigPayload>(JsonValue::Parse(text)).Convert();
    };
    const remoteconfig::BaseBackendRemoteConfig sent =
        read(R"({"recommendedGears": {"enabled": true}, "gearThumbsConfig": {"useNew": true}})");
    // Both sections are optional and are dereferenced below, so the case stops here if one is
    // missing.
    ASSERT_TRUE(sent.recommendedGears && sent.gearThumbsConfig);
    EXPECT_TRUE(sent.recommendedGears->Enabled);
    EXPECT_TRUE(sent.gearThumbsConfig->UseNew());
    EXPECT_TRUE(sent.Records().contains("RecommendedGearsConfig"));
    const RecommendedGearsConfig on(true);
    const RecommendedGearsConfig off(false);
    EXPECT_FALSE(sent.recommendedGears->IsDifferent(&on));
    EXPECT_TRUE(sent.recommendedGears->IsDifferent(&off));

    const remoteconfig::BaseBackendRemoteConfig missing = read("{}");
    EXPECT_FALSE(missing.recommendedGears) << "a section the server did not send";
    // Converting the two texts installed nothing, so Get still answers with the defaults and not
    // with the section read above.
    EXPECT_FALSE(RecommendedGearsConfig::Get().Enabled) << "off without the section";
    EXPECT_FALSE(GearThumbsConfig::Get().UseNew());
}

// Until the server answers, the special gear and the gear hidden by default are hidden while the player lacks them:
// the list is worked out at each call, so a purchase shows at once.
TEST_F(GearItems, BeforeTheServerAnswersSpecialGearIsHiddenOnlyUntilItIsOwned) {
    // Catalogue items are used because the hidden list is worked out from the manager's gear;
    // items made by the helper would not be in it.
    const Ref<GearData> shirt = Catalogue("6ea20031");
    const Ref<GearData> trousers = Catalogue("6ea20036");
    ASSERT_TRUE(shirt && trousers);
    ASSERT_FALSE(shirt->IsOwned());
    ASSERT_FALSE(trousers->IsOwned());
    ReadJson(JsonValue::Parse(R"({"_isSpecial": true})"), *shirt);
    ReadJson(JsonValue::Parse(R"({"_hiddenByDefault": true})"), *trousers);
    // No list is ever set on this one, which stands for the time before the server has answered.
    const SpecialGearsCache cache;
    const auto hidden = [&cache] { return cache.GetHiddenSpecialGears(); };
    EXPECT_THAT(hidden(), testing::IsSupersetOf({shirt, trousers}));
    // Only the shirt becomes owned, so only the shirt leaves the list. The trousers stay, as each
    // item is judged by itself.
    App::GearManager().AwardGear(shirt);
    EXPECT_THAT(hidden(), testing::Not(testing::Contains(shirt)));
    EXPECT_THAT(hidden(), testing::Contains(trousers));
    // The flags were written into shared catalogue items, so they are turned off again.
    ReadJson(JsonValue::Parse(R"({"_isSpecial": false})"), *shirt);
    ReadJson(JsonValue::Parse(R"({"_hiddenByDefault": false})"), *trousers);
}

TEST_F(GearItems, TheServersHiddenListReplacesTheDefaultsWholeAndKnowsOnlyRealItems) {
    SpecialGearsCache cache;
    // One id is real and one is not. The unknown one is dropped without failing the rest, which
    // leaves a single item.
    cache.SetHiddenSpecialGears({"6ea20010", "no-such-gear"});
    ASSERT_EQ(cache.GetHiddenSpecialGears().size(), 1U);
    EXPECT_EQ(cache.GetHiddenSpecialGears().front(), Catalogue("6ea20010"));
    // An empty list from the server is an answer too and is not the same as none: the default rule
    // must not come back.
    cache.SetHiddenSpecialGears({});
    EXPECT_TRUE(cache.GetHiddenSpecialGears().empty()) << "an empty answer hides nothing";
}

// Runs with a server, so that a purchase can be followed on both sides. The app is made by the
// case itself, which first has to bring the player to the arena.
class GearOnline : public GameTest {
protected:
    /// The stand-in's record of the item, as level and delivery time; none while it has none.
    std::optional<std::pair<int, std::int64_t>> OnServer(const std::string& gearId) {
        // The values are copied out inside the callback, so nothing points into the server's world
        // once it has returned. The player's record must already be there, so this is for use
        // after connecting; the item's may be missing, which gives an empty result.
        std::optional<std::pair<int, std::int64_t>> found;
        Game().Server().WithWorld([&](backend::World& world) {
            if (const backend::Gear* gear = world.FindPlayer(App::UserIdWithDashes())->FindGear(gearId))
                found = std::pair(gear->upgradeLevel, gear->upgradeDeliveryTimeUnix);
        });
        return found;
    }
};

TEST_F(GearOnline, AnUpgradeWithADeliveryTimeRaisesTheLevelOnlyOnceDeliveredOnBothSidesAndKeepsIt) {
    CreateApp();
    // Tokens are spent only once the arena, and so the gear, has opened.
    SkipTo({.primaryMissions = 5, .specOpsMissions = 3});
    Connect();
    // The balance is set in the game and on the server, because both keep their own count and the
    // purchase has to be affordable for each.
    App::User().SetPVPCurrency(5000);
    Game().Server().WithWorld(
        [](backend::World& world) { world.FindPlayer(App::UserIdWithDashes())->info.tokens = 5000; });
    const Ref<GearData> cap = App::GearManager().GetGearFromId("6ea20010");
    App::Store().Buy(cap.Get(), {}, store::Currency::PVP);
    ASSERT_TRUE(cap->Owned());
    // The game owns the cap at once, the server only after the request has arrived. The upgrade
    // waits for that, since the server keeps the level in the item's record.
    ASSERT_TRUE(Game().RunUntil([&] { return OnServer("6ea20010").has_value(); }, 10));

    // Taken just before the order is placed, so the time until it is ready can be measured from
    // here, give or take the second allowed below.
    const DateTime bought = core::TrustedClock::UtcNow();
    App::Store().Buy(&cap->Upgrade(), {}, store::Currency::PVP);
    // Buying a timed upgrade leaves a pending order with the store. The level stays where it is
    // until that order is delivered.
    const store::Store::OrderPtr order = App::Store().GetPendingOrderForItem(&cap->Upgrade());
    ASSERT_TRUE(order);
    EXPECT_EQ(cap->Upgrade().CurrentLevel(), 0) << "not before it is delivered";
    // The first level of a tier-1 item: 0.05 x 600 s.
    EXPECT_NEAR((order->ReadyTime() - bought).TotalSeconds(), 30, 1);
    // A delivery time above zero with the level still 0 is how the server's record shows an
    // upgrade that is under way.
    ASSERT_TRUE(Game().RunUntil([&] { return OnServer("6ea20010")->second > 0; }, 10)) << "the server times it too";
    EXPECT_EQ(OnServer("6ea20010")->first, 0);

    // One second more than the 30 that the upgrade takes, so the case need not wait in real time.
    Game().Clock().Advance(31);
    ASSERT_TRUE(Game().RunUntil([&] { return order->IsReady(); }, 10));
    // Delivered as the equip screen delivers what is ready of the item it shows.
    ASSERT_TRUE(App::Store().DeliverOrder(order));
    EXPECT_EQ(cap->Upgrade().CurrentLevel(), 1);
    ASSERT_TRUE(Game().RunUntil([&] { return OnServer("6ea20010")->first == 1; }, 10)) << "the delivery is claimed";
    // A delivered order must not stay pending, or it could be delivered a second time.
    EXPECT_FALSE(App::Store().GetPendingOrderForItem(&cap->Upgrade()));

    // Saved first, so that the relaunched game has the level to read back.
    App::ForceSaveGame();
    Relaunch();
    EXPECT_EQ(App::GearManager().GetGearFromId("6ea20010")->Upgrade().CurrentLevel(), 1);
}

}  // namespace
}  // namespace karvex::gear
