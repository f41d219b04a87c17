/*
 * Saves daily deal records, loads them back and checks which values survive and how damaged or
 * incomplete data is read. Deal and Group build the records, with fixed prices and a fixed expiry,
 * so no test here depends on the clock. The tests work upwards from rewards and single deals to
 * groups and finally to the repository that chooses between groups. Several of them edit the saved
 * objects between Save and Load to imitate data that a plain round trip would not produce.
 */
#include <gtest/gtest.h>

#include "base/fields.h"
#include "framework/core/save/save_document.h"
#include "framework/core/save/save_utils.h"
#include "framework/core/save/save_value.h"
#include "game/metagame/records/rewards.h"
#include "game/store/packstore/daily_deal_records.h"
#include "game/store/packstore/daily_deals_repository.h"

namespace karvex::store {
namespace {

using core::SaveObject;
using core::SaveValue;

const core::SaveDocument document;

// The discounted cost is written by hand to match the discount: 100 less 30% is 70. The multiplier
// of 1.5 differs from both 0 and 1, so a value that was really loaded can't be confused with a
// default.
StoreDeal Deal(const std::string& id) {
    StoreDeal deal("gear", "com.brisvale.karvex.hardcurrencypack2", 1.5F);
    deal.id = id;
    deal.purchaseInfo.originalCost.gems = 100;
    deal.purchaseInfo.discountedCost.gems = 70;
    deal.purchaseInfo.discount = 0.3F;
    return deal;
}

// Ids run from deal0 upwards, and 0 gives a group with an empty list. Every group gets the same
// expiry, which the expiry tests below repeat as a literal; change them together.
StoreDealGroup Group(int deals) {
    std::vector<StoreDeal> list;
    for (int i = 0; i < deals; ++i) list.push_back(Deal("deal" + std::to_string(i)));
    return StoreDealGroup(std::move(list), DateTime(2026, 12, 29, 0, 0, 0, DateTimeKind::Utc));
}

TEST(DailyDealsSave, DealsAndTheirItemsGoUnderTheirNumberedKeysAndComeBack) {
    StoreDealGroup group = Group(3);
    group.dailyDeals[0].reward.weaponIds = {"Goshawk", "Harrier"};
    group.dailyDeals[0].reward.gearIds = {"6ea20010"};
    group.dailyDeals[0].reward.modIds = {{"scope", 2}};
    group.dailyDeals[0].reward.genericCurrencies = OrderedMap<std::string, int>{{"shards", 5}};
    group.dailyDeals[0].reward.modPackIds = std::vector<std::string>{"modBoxRare"};
    const SaveValue saved = group.Save(document);
    const SaveObject& object = saved.AsObject();
    // The first deal goes under the list's own name and the later ones under running numbers, so
    // three deals take Deals, 3 and 4.
    for (const char* key : {"ExpireAt", "DealNum", "Deals", "3", "4"}) EXPECT_TRUE(object.Has(key)) << key;
    const SaveObject& reward = object["Deals"].AsObject()["Reward"].AsObject();
    // One numbering runs through all the item lists: the weapons take Items and 8, the gear 9 and
    // the mod 10. Harrier and the gear id are both plain strings, so the count of 2 is what tells
    // where the weapons end.
    EXPECT_EQ(reward["WeaponNum"].AsInt(), 2);
    EXPECT_EQ(reward["Items"].AsString(), "Goshawk");
    EXPECT_EQ(reward["8"].AsString(), "Harrier");
    EXPECT_EQ(reward["9"].AsString(), "6ea20010");
    EXPECT_EQ(reward["10"].AsObject()["Level"].AsInt(), 2);

    StoreDealGroup loaded;
    loaded.Load(saved, document);
    // Fatal, like the size check after it, because the lines below index into the list.
    ASSERT_TRUE(loaded.isLoaded);
    ASSERT_EQ(loaded.dailyDeals.size(), 3U);
    EXPECT_EQ(loaded.dailyDeals[2].id, "deal2");
    EXPECT_EQ(loaded.dailyDeals[0].reward.weaponIds, (std::vector<std::string>{"Goshawk", "Harrier"}));
    EXPECT_EQ(loaded.dailyDeals[0].reward.modIds.at(0).id, "scope");
    // Never saved: the deal's reward is made anew at the load, and a fresh reward holds neither.
    EXPECT_FALSE(loaded.dailyDeals[0].reward.genericCurrencies);
    EXPECT_FALSE(loaded.dailyDeals[0].reward.modPackIds);
    EXPECT_EQ(loaded.dailyDeals[1].purchaseInfo.discountedCost.gems, 70);
    EXPECT_FLOAT_EQ(loaded.dailyDeals[1].itemMultiplier, 1.5F);
    EXPECT_EQ(loaded.utcExpiresAt, DateTime(2026, 12, 29, 0, 0, 0, DateTimeKind::Utc));
}

TEST(DailyDealsSave, AReportedRewardKeepsTheModPacksAndCurrenciesItHeldAndTellsAbsentFromEmpty) {
    metagame::Reward reward;
    reward.currency.gems = 3;
    const SaveValue saved = reward.Save(document);

    // Loading into a reward that already holds values replaces the currency but leaves these two
    // optionals alone, since the save carries neither. This differs from a deal's reward in the
    // test above, which starts fresh at each load.
    metagame::Reward held;
    held.modPackIds = std::vector<std::string>{"modBoxRare"};
    held.genericCurrencies = OrderedMap<std::string, int>{};
    held.Load(saved, document);
    EXPECT_EQ(held.currency.gems, 3);
    ASSERT_TRUE(held.modPackIds);
    EXPECT_EQ(*held.modPackIds, std::vector<std::string>{"modBoxRare"});
    ASSERT_TRUE(held.genericCurrencies);  // present and empty, as it was
    EXPECT_TRUE(held.genericCurrencies->empty());

    // The server's answer: a key it leaves out stays absent, one it sends empty is there and empty.
    const auto read = [](std::string_view json) {
        metagame::Reward answer;
        ReadJsonText(json, answer);
        return answer;
    };
    EXPECT_FALSE(read(R"({"currency":{"gold":1}})").modPackIds);
    EXPECT_FALSE(read(R"({"currency":{"gold":1}})").genericCurrencies);
    const metagame::Reward sent = read(R"({"modPackIds":[],"genericCurrencies":{"shards":2}})");
    ASSERT_TRUE(sent.modPackIds);
    EXPECT_TRUE(sent.modPackIds->empty());
    ASSERT_TRUE(sent.genericCurrencies);
    EXPECT_EQ(sent.genericCurrencies->at("shards"), 2);
}

TEST(DailyDealsSave, CountsLargerThanTheEntriesReadOnlyTheEntriesThere) {
    StoreDealGroup two = Group(2);
    SaveObject group = two.Save(document).AsObject();
    // The count claims a billion deals while two are stored. Load has to stop at the entries that
    // exist instead of looping or reserving by the count.
    group.Set("DealNum", 1e9);
    SaveObject deal = group["Deals"].AsObject();
    SaveObject reward = deal["Reward"].AsObject();
    // The same for items: two billion weapons are claimed, but only the first entry, under Items,
    // is there, so one weapon is loaded.
    reward.Set("WeaponNum", 2e9).Set("Items", "Goshawk");
    // The edits go back from the inside out, reward into deal and deal into group, so that the
    // group given to Load holds both false counts.
    deal.Set("Reward", reward);
    group.Set("Deals", deal);

    StoreDealGroup loaded;
    loaded.Load(group, document);
    ASSERT_EQ(loaded.dailyDeals.size(), 2U);
    EXPECT_EQ(loaded.dailyDeals[0].reward.weaponIds, std::vector<std::string>{"Goshawk"});
}

TEST(DailyDealsSave, WhatIsMissingReadsAsTheSaveFormatSays) {
    // A loaded group without deals has no "Deals" and comes back not loaded.
    StoreDealGroup empty = Group(0);
    StoreDealGroup loadedEmpty;
    loadedEmpty.Load(empty.Save(document), document);
    EXPECT_FALSE(loadedEmpty.isLoaded);

    // A deal saved without its multiplier loads with 0, not 1.
    SaveObject deal = Deal("a").Save(document).AsObject();
    SaveObject stripped;
    // Copies these six keys only, so the multiplier of 1.5 stays behind.
    for (const char* key : {"Id", "AlreadyPurchased", "Reward", "PurchaseInfo", "IapId", "PackType"})
        stripped.Set(key, deal[key]);
    StoreDeal loaded;
    loaded.Load(stripped, document);
    EXPECT_EQ(loaded.id, "a");
    EXPECT_EQ(loaded.itemMultiplier, 0);

    // A value that is no object leaves the record as it was.
    StoreDealGroup kept = Group(1);
    kept.Load(SaveValue("broken"), document);
    EXPECT_EQ(kept.dailyDeals.size(), 1U);
}

TEST(DailyDealsSave, TheGroupInForceTurnsAtItsExpiry) {
    StoreDealGroup current = Group(1);
    // The expiry itself still belongs to the group; it has expired only from the next tick on.
    EXPECT_FALSE(current.IsExpired(DateTime(2026, 12, 29, 0, 0, 0, DateTimeKind::Utc)));
    EXPECT_TRUE(current.IsExpired(DateTime(2026, 12, 29, 0, 0, 0, DateTimeKind::Utc).AddTicks(1)));
    EXPECT_NE(current.GetDealById("deal0"), nullptr);
    // Ids are matched with regard to case, and an id that isn't found gives a null pointer.
    EXPECT_EQ(current.GetDealById("Deal0"), nullptr);
}

TEST(DailyDealsSave, TheSectionReplacesItsGroupsOnlyFromAnObjectAndAnUnloadedGroupIsAnEmptyObject) {
    const DateTime expiry(2026, 12, 29, 0, 0, 0, DateTimeKind::Utc);
    DailyDealsRepository repository;
    repository.SetTodayDeals(Group(1));
    repository.SetTomorrowDeals(Group(2));
    const SaveValue saved = repository.Save(document);
    EXPECT_EQ(saved.AsObject()["Fallbacks"].AsObject().Count(), 0);  // never loaded

    // A number is no object, so the whole load is ignored and today's single deal stays.
    repository.Load(SaveValue(7), document);
    EXPECT_EQ(repository.GetDeals(expiry).dailyDeals.size(), 1U);

    SaveObject withoutNext = saved.AsObject();
    SaveObject section;
    // Tomorrow's group is left out on purpose. Once the section is an object, a missing group is
    // reset: the two deals set above are gone after this load, not kept.
    section.Set("Current", withoutNext["Current"]).Set("Fallbacks", withoutNext["Fallbacks"]);
    repository.Load(section, document);
    // At the very expiry the current group is still in force; a tick later the next one is, empty and not loaded.
    EXPECT_EQ(repository.GetDeals(expiry).dailyDeals.size(), 1U);
    EXPECT_TRUE(repository.CurrentDealsActive(expiry));
    // Past the expiry the repository hands out the next group even when it is empty, and doesn't
    // return to the expired one.
    StoreDealGroup& next = repository.GetDeals(expiry.AddTicks(1));
    EXPECT_TRUE(next.dailyDeals.empty());
    EXPECT_FALSE(next.isLoaded);
    EXPECT_FALSE(repository.GetFallbackDeals().isLoaded);
}

}  // namespace
}  // namespace karvex::store
