/*
 * Drives the economy, purchase, mission and first-time-step senders with real game objects and
 * reads back the events they log. The fixture's tests first create the app offline, since weapons,
 * gear and missions come from its profile and managers. They then act on one object and look at
 * the newest event of the expected name, so a check has to come before another event of that name
 * is sent. Where silence is the expected result, the number of events is taken before the act and
 * compared after it. The test of placement words needs no app, as it only maps text to a kind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <google/protobuf/struct.pb.h>
#include "base/files.h"
#include "base/json.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/device/preferences.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/sdk.h"

#include "framework/analytics/catalog/purchases/paidcontent/impression_metadata.pb.h"
#include "framework/core/time/trusted_clock.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_analytics.h"
#include "game/analytics/ftue_analytics.h"
#include "game/analytics/level_analytics.h"
#include "game/analytics/purchase_analytics.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/level_kinds.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/gear_upgrade.h"
#include "game/offers/discounts/discount.h"
#include "game/profile/profile.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/simple_buyable.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/weapons/model/weapon_data.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::analytics {
namespace {

// One event of this name is logged when a transaction closes, not for each change made in it, so
// counting them tells whether a transaction is still open.
constexpr const char* TransactionEvent = "catalog.games.karvex.EconomyTransaction";

class EconomyAndMissionReports : public GameTest {
protected:
    // Gives the parameters of the newest event with this name, or a null value if none was logged.
    // An empty list has no last element to read, so a missing event shows up as a failed
    // comparison of its fields instead.
    static JsonValue LastParameters(std::string_view eventId) {
        const std::vector<JsonValue> events = LoggedEvents(eventId);
        return events.empty() ? JsonValue() : events.back()["parameters"];
    }
};

// A piece of gear and its upgrade each have a discount event id of their own. The transaction has
// to carry the upgrade's.
TEST_F(EconomyAndMissionReports, AGearUpgradeNamesTheDiscountEventOfTheUpgradeNotOfItsGear) {
    CreateApp({.offline = true});
    const Ref<gear::GearData> cap = App::GearManager().GetGearFromId("6ea20010");
    ASSERT_TRUE(cap);
    App::GearManager().AddOwnedGear(*cap);
    offers::UpgradeDiscount discount;
    discount.tokens = 0.2F;
    // Dated a day ahead of the trusted clock, so the date is still to come when the upgrade is
    // asked for its event id.
    discount.SetMetadata("upgrade-event", store::DiscountSource::Upgrademania, core::TrustedClock::UtcNow().AddDays(1));
    cap->Upgrade().AddUpgradeDiscount(discount);
    ASSERT_EQ(cap->Upgrade().ManiaId(), "upgrade-event");
    // The two ids must differ before anything is sent; if they were equal, the check of the sent
    // id would pass whichever of them was read.
    ASSERT_NE(cap->ManiaId(), "upgrade-event") << "the gear itself has no discount event";

    EconomyAnalytics& economy = Analytics::Economy();
    // The upgrade is only gathered into the open transaction; the event that is read below is
    // logged when the transaction ends.
    economy.StartTransaction();
    economy.AddGearUpgrade(cap->Upgrade());
    economy.EndTransaction();

    const JsonValue sent = LastParameters(TransactionEvent);
    EXPECT_EQ(sent["upgrademania_id"].AsString(), "upgrade-event");
    EXPECT_EQ(sent["upgrade_received_type"].AsString(), "Gear");
}

// Two kinds of pack, one built by hand and one loaded from the resources, share a feature name,
// while a weapon has its own. The cost type is the same for all three.
TEST_F(EconomyAndMissionReports, AStorePurchaseIsNamedAfterTheKindOfThingSold) {
    CreateApp({.offline = true});
    metagame::Cost gems;
    gems.gems = 30;
    const store::StoreItemPackBuyable card("deal", gems, std::nullopt, 0, "deal", "", false, std::nullopt, 1,
                                           std::nullopt, std::nullopt, false);
    const auto& pack = *Resources::Load<store::StoreItemPackData>("packs/HardCurrencyPack4");
    // The rows only point at the items. The card lives in this test, the pack in the resources and
    // the weapon in the profile, so all of them outlast the loop.
    const struct {
        const store::IBuyable* item;
        const char* featureName;
    } table[] = {{&card, "Purchase.IAP"}, {&pack, "Purchase.IAP"}, {&App::User().FirstWeapon(), "Purchase.Weapon"}};
    // No transaction is open here, so each purchase opens and closes its own and the newest event
    // belongs to the row being checked.
    for (const auto& row : table) {
        PurchaseAnalytics::ItemPurchased(*row.item, store::Currency::Hard);
        const JsonValue sent = LastParameters(TransactionEvent);
        EXPECT_EQ(sent["feature_name"].AsString(), row.featureName) << sent.Dump();
        EXPECT_EQ(sent["transaction_cost_type"].AsString(), "ItemPurchase") << sent.Dump();
    }
}

// The two calls differ in who ends a transaction that the caller opened: a purchase leaves it to
// the caller, a reward ends it. A caller that goes on adding to its transaction after a reward
// would find it closed.
TEST_F(EconomyAndMissionReports, APurchaseClosesOnlyTheTransactionItOpenedAndARewardAlwaysCloses) {
    CreateApp({.offline = true});
    const auto& pack = *Resources::Load<store::StoreItemPackData>("packs/HardCurrencyPack4");
    EconomyAnalytics& economy = Analytics::Economy();

    // Taken as the starting point, so the checks hold whatever was logged earlier: one more after
    // the owner ends its transaction, two more after the reward.
    const std::size_t before = LoggedEvents(TransactionEvent).size();
    economy.StartTransaction();
    // The name set first stays. Alone, this pack's purchase would be named Purchase.IAP; inside
    // this transaction it only adds its cost type.
    economy.SetFeatureName("OwnersFeature", false);
    PurchaseAnalytics::ItemPurchased(pack, store::Currency::Hard);
    EXPECT_TRUE(economy.TransactionInProgress()) << "the owner's transaction stays open";
    EXPECT_EQ(LoggedEvents(TransactionEvent).size(), before);
    economy.EndTransaction();
    ASSERT_EQ(LoggedEvents(TransactionEvent).size(), before + 1);
    EXPECT_EQ(LastParameters(TransactionEvent)["feature_name"].AsString(), "OwnersFeature");
    EXPECT_EQ(LastParameters(TransactionEvent)["transaction_cost_type"].AsString(), "ItemPurchase");

    // This transaction is never ended by the test. The second new event can therefore only come
    // from the reward closing it.
    economy.StartTransaction();
    PurchaseAnalytics::ItemRewarded(&pack);
    EXPECT_FALSE(economy.TransactionInProgress()) << "a reward closes its caller's transaction too";
    ASSERT_EQ(LoggedEvents(TransactionEvent).size(), before + 2);
    const JsonValue rewarded = LastParameters(TransactionEvent);
    EXPECT_EQ(rewarded["feature_action"].AsString(), "CollectedReward") << rewarded.Dump();
    EXPECT_EQ(rewarded["transaction_cost_type"].AsString(), "ItemReward");
    EXPECT_EQ(rewarded["feature_name"].AsString(), "Purchase.IAP");
}

// The kind follows the index alone: 0 is Main and 1 is Secondary, with or without wins. The level
// sent is the number of wins plus one, so 3 wins give 4, none give 1 and 4 wins give 5.
TEST_F(EconomyAndMissionReports, ARepetitionMissionIsKindedByItsPlaceInItsListAndLevelledByItsWins) {
    CreateApp({.offline = true});
    campaign::LevelList& repetitions = App::User().Regions()[0].RepetitionLevels();
    ASSERT_GE(repetitions.Count(), 2);
    const struct {
        int index;
        int wins;
        const char* kind;
    } table[] = {{0, 3, "Main"}, {1, 0, "Secondary"}, {1, 4, "Secondary"}};
    // Wins can only be added in this loop, so rows that share a mission must be listed with rising
    // wins, as index 1 is with 0 and then 4.
    for (const auto& row : table) {
        // The list hands out general missions. The cast to a reference throws if the entry is of
        // another type, which fails the test at once.
        auto& level = dynamic_cast<campaign::RepetitionLevelData&>(repetitions[row.index]);
        while (level.NumberOfWins() < row.wins) level.Skip();
        ASSERT_EQ(level.Number(), row.index);
        ASSERT_EQ(level.NumberOfWins(), row.wins);
        LevelAnalytics::CityMissionStart(level);
        // The mission is sent as JSON text inside one parameter, so it has to be parsed a second
        // time before its fields can be read.
        const JsonValue described =
            JsonValue::Parse(LastParameters("catalog.games.karvex.CityMissionStart")["level"].AsString());
        EXPECT_EQ(described["repetition_type"].AsString(), row.kind) << row.index << " with " << row.wins << " wins";
        EXPECT_EQ(described["mission_level"].AsInt(), row.wins + 1);
        EXPECT_EQ(described["mission_type"].AsString(), "Repetition");
    }
}

// The weapon supplies no metadata and the parameter is left out altogether. An item that supplies
// an empty set still has it sent, as the text {}, so the two cases can be told apart.
TEST_F(EconomyAndMissionReports, APaidImpressionCarriesMetadataOnlyWhenTheItemSuppliesSome) {
    CreateApp({.offline = true});
    store::IapId id;
    ReadJson(JsonValue::Parse(R"({"_defaultId": "com.example.rifle", "_expectedPriceTier": 5})"), id);
    const weapons::WeaponData& weapon = App::User().FirstWeapon();
    PurchaseAnalytics::IapImpression(&id, &weapon, 2, "ArsenalPopup");

    const JsonValue sent = LastParameters("catalog.purchases.paidcontent.ContentImpression");
    ASSERT_TRUE(sent.IsObject());
    EXPECT_EQ(sent["impression_kind"].AsString(), "POPUP");
    EXPECT_EQ(sent["product_id"].AsString(), "com.example.rifle");
    EXPECT_FALSE(sent.Contains("metadata")) << sent.Dump();

    // An item that supplies metadata has it sent as it comes, even with nothing in it.
    struct PlainMetadataItem : store::SimpleBuyable, PurchaseAnalytics::IPurchaseMetadataProvider {
        PlainMetadataItem() : SimpleBuyable("plain") {}
        // Leaves the structure as it was handed over, so what is sent is an empty one.
        void PurchaseAnalyticsMetadata(google::protobuf::Struct&) const override {}
    } plain;
    PurchaseAnalytics::IapImpression(&id, &plain, 1, "ArsenalPopup");
    EXPECT_EQ(LastParameters("catalog.purchases.paidcontent.ContentImpression")["metadata"].AsString(), "{}");
}

// The word popup wins over store when a placement has both, as HomeScreen_popupstore does, and the
// case of the letters does not matter. A placement with neither word, or with no text, is of the
// kind OTHER.
TEST(PurchaseAnalytics, AnImpressionIsKindedByThePlacementsWordsInAnyCaseAndPopupFirst) {
    namespace paidcontent = catalog::purchases::paidcontent;
    const struct {
        const char* placement;
        paidcontent::ImpressionKind kind;
    } cases[] = {
        {"Store_DailyDeals", paidcontent::STORE},
        {"HomeScreen_specialOffer", paidcontent::OTHER},
        {"HomeScreen_popupstore", paidcontent::POPUP},
        {"", paidcontent::OTHER},
    };
    for (const auto& [placement, kind] : cases)
        EXPECT_EQ(PurchaseAnalytics::ImpressionKind(placement), kind) << placement;
}

// An impression that cannot be built reaches the monitoring service, in its own words and with the product it was
// about, and sends nothing.
TEST_F(EconomyAndMissionReports, AnImpressionThatCannotBeBuiltIsReportedAndNotSent) {
    CreateApp({.offline = true});
    // Started before the failing calls, because their reports are what this test reads from the
    // monitoring file.
    sdk::Get<sdk::Monitoring>().Start(false);
    store::IapId id;
    ReadJson(JsonValue::Parse(R"({"_defaultId": "com.example.rifle", "_expectedPriceTier": 5})"), id);
    const weapons::WeaponData& weapon = App::User().FirstWeapon();
    // Each call lacks one of the two things an impression is built from. Without the item, the
    // report still has the product id; without the id, it has the item's name and None for the
    // product and the subscription.
    PurchaseAnalytics::IapImpression(&id, nullptr, 1, "ArsenalPopup");
    PurchaseAnalytics::IapImpression(nullptr, &weapon, 1, "ArsenalPopup");
    EXPECT_TRUE(LoggedEvents("catalog.purchases.paidcontent.ContentImpression").empty());

    // The name and the folder are taken while the game still runs, since the weapon belongs to the
    // profile of the app that is about to finish.
    const std::string weaponName = weapon.Name();
    const std::filesystem::path folder = Game().DataPath();
    Game().Finish();
    std::vector<std::string> reports;
    for (const std::string& line : Split(ReadFile(folder / "reports/monitoring.jsonl"), '\n')) {
        // A line that is not JSON, such as the empty rest after the last line break, becomes a
        // null record. Its kind is not error, so it is passed over.
        const JsonValue record = JsonValue::TryParse(line).value_or(JsonValue());
        if (record["kind"].AsString() != "error") continue;
        std::string report = record["text"].AsString();
        for (const JsonMember& member : record["properties"].Members()) {
            // The message's wording is masked, so the comparison demands that a message is there
            // without fixing its text.
            report += " " + member.key + "=" + (member.key == "Message" ? "..." : member.value.AsString());
        }
        reports.push_back(report);
    }
    // Comparing the whole list also fixes the number of reports and their order: the null item
    // first, then the null id.
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "ANALYTICS-002: StoreItem null product_id=com.example.rifle IsSubscription=False",
                           "ANALYTICS-001: ContentImpression Fail Message=... product_id=None IsSubscription=None "
                           "product_name=" +
                               weaponName,
                       }));
}

// Mission numbers start at 0, so number 4 is the step PrimaryMission5. The second mission logs its
// step with no win yet, the first mission logs nothing on a second win, and number 5 has no step.
TEST_F(EconomyAndMissionReports, AMissionFirstWonInTheFirstCityLogsItsFirstTimeStep) {
    CreateApp({.offline = true});
    constexpr const char* StepEvent = "catalog.games.karvex.FtueStepCompleted";
    const auto& regions = App::User().Regions();
    const campaign::LevelList& normal = regions[0].NormalLevels();
    // The highest number in the table is 5, which takes at least six missions.
    ASSERT_GE(normal.Count(), 6);
    FTUEAnalytics& ftue = Analytics::FTUE();

    const struct {
        int number;
        int wins;
        const char* step;
    } table[] = {{0, 1, "OnboardMission1"}, {1, 0, "OnboardMission2"}, {3, 1, "FirstPrimaryMission"},
                 {4, 1, "PrimaryMission5"}, {0, 2, nullptr},           {5, 1, nullptr}};
    for (const auto& row : table) {
        campaign::LevelData& level = normal[row.number];
        ASSERT_EQ(level.Number(), row.number);
        // The wins are set directly and no mission is played; the sender is then asked which step
        // this state stands for.
        level.SetNumberOfWins(row.wins);
        const std::size_t before = LoggedEvents(StepEvent).size();
        ftue.LevelSteps(level);
        if (!row.step) {
            EXPECT_EQ(LoggedEvents(StepEvent).size(), before) << row.number << " with " << row.wins << " wins";
            continue;
        }
        ASSERT_EQ(LoggedEvents(StepEvent).size(), before + 1) << row.step;
        EXPECT_EQ(LastParameters(StepEvent)["name"].AsString(), "NewPlayer");
        EXPECT_EQ(LastParameters(StepEvent)["step_name"].AsString(), row.step);
    }
    // The two silent rows came last, so the newest event is still PrimaryMission5, whose number is
    // 8. The same number is kept in the preferences.
    EXPECT_EQ(LastParameters(StepEvent)["step_number"].AsString(), "8");
    EXPECT_EQ(Preferences::GetInt("FTUENewPlayerStep"), 8);

    // Only the first city counts.
    ASSERT_GE(regions.Count(), 2);
    campaign::LevelData& secondCity = regions[1].NormalLevels()[0];
    // A first win of mission 0 logs OnboardMission1 in the first city, so the silence here comes
    // from the region and not from the mission or its wins.
    secondCity.SetNumberOfWins(1);
    const std::size_t before = LoggedEvents(StepEvent).size();
    ftue.LevelSteps(secondCity);
    EXPECT_EQ(LoggedEvents(StepEvent).size(), before);

    // The first daily mission is logged once, however often one is won.
    const campaign::LevelList& daily = regions[0].DailyLevels();
    ASSERT_GE(daily.Count(), 1);
    daily[0].SetNumberOfWins(1);
    // Both calls see the same mission with the same single win. Only one event may follow, counted
    // from the number taken for the second city.
    ftue.LevelSteps(daily[0]);
    ftue.LevelSteps(daily[0]);
    ASSERT_EQ(LoggedEvents(StepEvent).size(), before + 1);
    EXPECT_EQ(LastParameters(StepEvent)["name"].AsString(), "AdvancedTutorial");
    EXPECT_EQ(LastParameters(StepEvent)["step_name"].AsString(), "FirstDailyMission");
}

// The store's callback is called directly, so nothing is paid. Creating the app must log no step
// of its own, or the count of one would be wrong.
TEST_F(EconomyAndMissionReports, BuyingTheFirstWeaponLogsItsFirstTimeStep) {
    CreateApp({.offline = true});
    constexpr const char* StepEvent = "catalog.games.karvex.FtueStepCompleted";
    Analytics::FTUE().StoreOnItemBought(App::User().FirstWeapon(), 1, store::Currency::Soft);
    ASSERT_EQ(LoggedEvents(StepEvent).size(), 1u);
    EXPECT_EQ(LastParameters(StepEvent)["step_name"].AsString(), "FirstWeaponPurchase");
    EXPECT_EQ(LastParameters(StepEvent)["step_number"].AsString(), "4");
}

}  // namespace
}  // namespace karvex::analytics
