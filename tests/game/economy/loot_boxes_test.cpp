/*
 * Takes loot boxes from their definitions on the server to the rewards and the odds that a player
 * sees, with a test server whose answers can be scripted. The service fetches definitions after
 * connecting, uses a hash to learn whether its saved copy still holds, and turns a purchase into a
 * claimable id, then a claim, then a receipt. Popups and bundles are then checked against those
 * definitions and receipts. Answers arrive only while the game runs, so tests advance the clock
 * between a request and its checks.
 */
#include "base/fields.h"
#include "base/strings.h"
#include "economy_fixture.h"
#include "engine/device/preferences.h"
#include "engine/input/input.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/loading_popup.h"
#include "framework/ui/popups/popup_info_view.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/manifest.h"
#include "game/economy/lootboxes/loot_box_bundles.h"
#include "game/economy/lootboxes/loot_box_container_view.h"
#include "game/economy/lootboxes/loot_box_info_popup.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/economy/lootboxes/loot_box_store_controller.h"
#include "game/economy/lootboxes/loot_box_utils.h"
#include "game/economy/rewards/screen/apply_and_deliver_claimable_receipt_rewards.h"
#include "game/economy/rewards/screen/reward_view.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"
#include "shots.h"
#include "support/framework/logged_events.h"

namespace karvex::economy {
namespace {

using LootBoxes = EconomyTest;

/// "getLootBoxInfo" alone, not its hash.
int InfoRequests(backend::Backend& server) {
    // The shorter name is also the beginning of "getLootBoxInfoHash", so requests for the hash can
    // be among the matches. Counting only routes equal to the full name leaves them out.
    const auto requests = server.Requests("lootBoxHandler.getLootBoxInfo");
    return static_cast<int>(
        std::ranges::count(requests, std::string("metagame.lootBoxHandler.getLootBoxInfo"), &backend::Request::route));
}

// Looked up afresh on each call, so a test that relaunches the game speaks to the service of the
// new run. Don't keep the returned reference across a Relaunch.
LootBoxService& Service() {
    return App::ServicesProvider().GetLootBoxService();
}

// Goes through three launches: one that fetches the whole definitions, one that finds them in the
// preferences and asks only for the hash, and one whose saved text is cut short and so has to
// fetch them again.
TEST_F(LootBoxes, AreFetchedOnceAndThenConfirmedByTheirHash) {
    Open();
    Game().Seconds(1);
    ASSERT_TRUE(Service().IsValid());
    ASSERT_EQ(Service().GetLootBoxData().size(), 2U);
    const LootBoxData& standard = *Service().GetLootBoxDataById("supply-cache-standard");
    EXPECT_EQ(standard.Name(), "STANDARD SUPPLY CACHE");
    EXPECT_EQ(standard.HardCurrencyCost(), 30);
    // By its look: the first box drawn so, and none for a look that no box has.
    EXPECT_EQ(Service().GetLootBoxDataByVisualId("elite"), Service().GetLootBoxDataById("supply-cache-elite"));
    EXPECT_EQ(Service().GetLootBoxDataByVisualId("golden"), nullptr);
    EXPECT_TRUE(App::Store().FindItemById("supply-cache-elite"));
    EXPECT_TRUE(Preferences::HasKey(LootBoxInfoCache::Key));
    EXPECT_GE(InfoRequests(Game().Server()), 1);

    // The requests of the first launch are dropped, so the checks below speak of the second launch
    // alone.
    Game().Server().ForgetRequests();
    Relaunch();
    Connect();
    Game().Seconds(1);
    EXPECT_TRUE(Service().IsValid());
    EXPECT_FALSE(Game().Server().Requests("lootBoxHandler.getLootBoxInfoHash").empty());
    EXPECT_EQ(InfoRequests(Game().Server()), 0);

    // A cache that does not read is no cache: the definitions are fetched whole.
    Preferences::SetString(LootBoxInfoCache::Key, "{\"lootBoxes\": [");
    Game().Server().ForgetRequests();
    Relaunch();
    // Checked before Connect, while no answer from the server can have filled the cache again.
    EXPECT_FALSE(Service().InfoCache().CurrentCache());
    Connect();
    Game().Seconds(1);
    EXPECT_TRUE(Service().IsValid());
    EXPECT_GE(InfoRequests(Game().Server()), 1);
}

TEST_F(LootBoxes, ABuyShowsLoadingThenGrantsWhatTheRewardsScreenLists) {
    Open(100);
    Game().Seconds(1);
    // Nothing calls the controller directly, but it must exist before the buy and live until the
    // rewards are shown, as it is what joins the service to the windows and popups.
    LootBoxStoreController controller(Service(), Windows(), Popups());
    int answers = 0;
    ClaimableReceipt granted;
    Service().BuyLootBox("supply-cache-standard", [&](const ClaimableHandler::ApplyClaimResponse& claim) {
        ++answers;
        // value() throws when the optional is empty, so a claim without a receipt cannot pass for
        // one that gave nothing.
        granted = claim.receipt.value();
    });
    // Two frames are enough for the loading popup to come up and too few for the purchase to be
    // over; the answer is counted only after the second that follows.
    Game().Frames(2);
    EXPECT_TRUE(Game().Find("LoadingErrorPopupView"));
    Game().Seconds(1);
    EXPECT_EQ(answers, 1);
    // The price is taken and what the box gave is granted, on the server and in the profile alike.
    EXPECT_EQ(ServerGems(), 100 - 30 + granted.gems);
    EXPECT_EQ(App::User().HardCurrency(), 100 + granted.gems);
    Game().Seconds(3);
    Shot(Game(), "loot_box_rewards.png");
    const Ref<SceneObject> screen = Game().Find("RewardsScreenPopup");
    ASSERT_TRUE(screen);
    // The views on the screen must be as many as CountRewards finds in the same receipt, so a
    // reward that is left out or drawn twice shows up as a difference.
    const int shown = static_cast<int>(screen->GetComponentsInChildren<RewardView>(true).size());
    EXPECT_EQ(shown, ApplyAndDeliverClaimableReceiptRewards::CountRewards(granted, 0, 0));

    // The purchase is told once, as bought in the store for its price in diamonds.
    const std::vector<JsonValue> purchases = analytics::LoggedEvents("LootBoxPurchased");
    ASSERT_EQ(purchases.size(), 1U);
    const JsonValue& parameters = purchases[0]["parameters"];
    EXPECT_EQ(parameters["lootBoxId"].AsString(), "supply-cache-standard");
    EXPECT_EQ(parameters["distributedAt"].AsString(), "Store");
    EXPECT_EQ(parameters["currency"].AsString(), "Hard");
    EXPECT_EQ(parameters["price"].AsString(), "30");
    // The reward is JSON text held inside a string parameter. It is parsed and dumped again, as
    // the receipt is, so that both sides are compared in the same layout and spacing cannot
    // matter.
    EXPECT_EQ(JsonValue::Parse(parameters["reward"].AsString()).Dump(), granted.ToAnalyticsFormat().ToJson().Dump());
}

// The two receipts hold 5 and 7 gems and have different ids and looks, so each box can be told
// from the other when it comes out again.
TEST_F(LootBoxes, BoxesWonInsideOtherRewardsWaitInTheirOrderUntilTaken) {
    Open();
    ClaimableReceipt first;
    first.gems = 5;
    ClaimableReceipt second;
    second.gems = 7;
    Service().AddLootBoxReceipt(first, "supply-cache-standard", "standard");
    Service().AddLootBoxReceipt(second, "supply-cache-elite", "elite");
    EXPECT_EQ(Service().GetClaimableFromCurrentSessionAmount(), 2);
    EXPECT_EQ(Service().PendingReceiptCache().Count(), 2);

    // Taking a box also removes it: the count goes from 2 to 1 here and to 0 with the next, and
    // the oldest comes first. With nothing left, the call gives an empty optional.
    const std::optional<PendingLootBox> oldest = Service().GetClaimableFromCurrentSession();
    ASSERT_TRUE(oldest);
    EXPECT_EQ(oldest->lootBoxID, "supply-cache-standard");
    EXPECT_EQ(oldest->receipt.gems, 5);
    EXPECT_EQ(Service().PendingReceiptCache().Count(), 1);
    const std::optional<PendingLootBox> next = Service().GetClaimableFromCurrentSession();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->lootBoxVisualID, "elite");
    EXPECT_EQ(Service().PendingReceiptCache().Count(), 0);
    EXPECT_FALSE(Service().GetClaimableFromCurrentSession());

    // Nothing of them is kept: a new run starts with none.
    Service().AddLootBoxReceipt(first, "supply-cache-standard", "standard");
    Relaunch();
    EXPECT_EQ(Service().GetClaimableFromCurrentSessionAmount(), 0);
    EXPECT_EQ(Service().PendingReceiptCache().Count(), 0);
}

// Fails a purchase at three successive points: the server refuses it, the answer has a success
// code but no claimable id, and the claim succeeds but brings an empty receipt.
TEST_F(LootBoxes, FailuresAreToldAndNothingIsGranted) {
    Open(10);
    Game().Seconds(1);
    LootBoxStoreController controller(Service(), Windows(), Popups());
    std::vector<std::string> failures;
    // Both events write to one list, which keeps the order in which they came. The "claim " prefix
    // tells a failed claim from a failed buy, as the first passes on a message and the second a
    // code.
    Service().OnLootBoxBuyFail.Subscribe(&Popups(), [&](const std::string& code) { failures.push_back(code); });
    Service().OnLootBoxClaimFail.Subscribe(&Popups(),
                                           [&](const std::string& msg) { failures.push_back("claim " + msg); });
    int answers = 0;
    const auto count = [&](const ClaimableHandler::ApplyClaimResponse&) { ++answers; };

    Service().BuyLootBox("supply-cache-elite", count);  // 80 diamonds, with 10
    // Each buy is settled before the next answer is scripted, so a scripted answer meets the buy
    // it is meant for and the failures come in a known order.
    Game().Seconds(1);
    // A success code is not enough without an id to claim. The failure then carries the code as it
    // came, which is why "KVX-200" is expected among the failures.
    Game().Server().Script("metagame.lootBoxHandler.buyLootBox",
                           backend::Reply::Answer(JsonValue::Parse(R"({"code": "KVX-200", "claimableID": ""})")));
    Service().BuyLootBox("supply-cache-standard", count);
    Game().Seconds(1);
    // This time the purchase does give an id, so the flow goes on to the claim. An empty receipt
    // there counts as a failure, and the listener gets the answer's msg, "empty".
    Game().Server().Script("metagame.lootBoxHandler.buyLootBox",
                           backend::Reply::Answer(JsonValue::Parse(R"({"code": "KVX-200", "claimableID": "c1"})")));
    Game().Server().Script(
        "metagame.claimableHandler.applyClaim",
        backend::Reply::Answer(JsonValue::Parse(R"({"code": "KVX-200", "msg": "empty", "receipt": {}})")));
    Service().BuyLootBox("supply-cache-standard", count);
    Game().Seconds(1);
    Shot(Game(), "loot_box_failure.png");

    ASSERT_EQ(failures.size(), 3U);
    EXPECT_EQ(failures[0], "KVX-403");
    EXPECT_EQ(failures[1], "KVX-200");
    EXPECT_EQ(failures[2], "claim empty");
    // The callback given to BuyLootBox is for success alone; failures reach only the listeners of
    // the two events.
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(ServerGems(), 10);
    EXPECT_TRUE(analytics::LoggedEvents("LootBoxPurchased").empty());
}

// The definitions are taken on "KVX-200" alone: a hash confirmed with another success code sends for the whole
// definitions, and whole definitions answered so are asked for again, 2 s and then 4 s later.
TEST_F(LootBoxes, AreTakenOnlyOnTheirExactSuccess) {
    Open();
    Game().Seconds(1);
    ASSERT_TRUE(Service().IsValid());
    // The true hash is sent back, so the code is the only thing that can make the service turn the
    // confirmation down.
    const std::string hash = Service().InfoCache().CurrentCache()->hash;
    Game().Server().Script("metagame.lootBoxHandler.getLootBoxInfoHash",
                           backend::Reply::Answer(JsonValue::Object({{"code", "KVX-201"}, {"hash", hash}})).Times(1));
    // Definitions that would read well, but come with another success code.
    const JsonValue unchanged = JsonValue::Parse(Preferences::GetString(LootBoxInfoCache::Key));
    Game().Server().Script(
        "metagame.lootBoxHandler.getLootBoxInfo",
        backend::Reply::Answer(JsonValue::Object({{"code", "KVX-304"}, {"lootBoxInfo", unchanged}})).Times(2));
    Game().Server().ForgetRequests();
    Service().FetchInfo();
    // Counted from FetchInfo, the requests fall at about 0, 2 and 6 s, and they are counted at
    // 0.5, 2.5 and 6.5 s. The first two get the scripted code, and the third gets the server's
    // usual answer because the script is used up after two.
    Game().Seconds(0.5);
    EXPECT_EQ(InfoRequests(Game().Server()), 1);
    Game().Seconds(2);
    EXPECT_EQ(InfoRequests(Game().Server()), 2);
    Game().Seconds(4);
    EXPECT_EQ(InfoRequests(Game().Server()), 3);
    // If the waits went on doubling, the next request would come 8 s after the third. Ten seconds
    // are long enough to see it.
    Game().Seconds(10);
    EXPECT_EQ(InfoRequests(Game().Server()), 3) << "the usual answer ends the retries";
    EXPECT_TRUE(Service().IsValid());
    EXPECT_EQ(Service().GetLootBoxData().size(), 2U);
}

TEST_F(LootBoxes, AreValidWithAPriceAnIdAndRewardsThatEachHaveAKindARangeAndAChance) {
    Open();
    // Builds a box that is valid as it stands and lays the given members over it, so that a case
    // has to name only what it changes.
    const auto box = [](const std::string& changes) {
        JsonValue json = JsonValue::Parse(R"({"lootBoxID": "b", "price": 5, "isEnable": true,
            "mostValuableItems": [{"itemID": "Hornet", "itemType": {"type": "weapon"}, "minMax": {"min": 1, "max": 1}}],
            "rewardTableInstances": [{"itemType": {"type": "gold"}, "truePercentage": 50, "minMax": {"min": 1, "max": 2}}]})");
        json.Merge(JsonValue::Parse(changes));
        return FromJson<LootBox>(json);
    };
    // The unchanged box has to pass first; otherwise the refusals below could come from the base
    // and would prove nothing about the changes.
    EXPECT_TRUE(LootBoxService::IsLootBoxValid(box("{}")));
    // In order: no price, no id, no most valuable items, a reward without truePercentage, and a
    // reward without minMax.
    for (const char* change : {R"({"price": 0})", R"({"lootBoxID": ""})", R"({"mostValuableItems": []})",
                               R"({"rewardTableInstances": [{"itemType": {"type": "gold"}, "minMax": {"min": 1}}]})",
                               R"({"rewardTableInstances": [{"itemType": {"type": "gold"}, "truePercentage": 5}]})"}) {
        EXPECT_FALSE(LootBoxService::IsLootBoxValid(box(change))) << change;
    }
}

// New definitions replace the old ones only if at least one of their boxes is valid. Otherwise
// both the boxes in memory and the text in the preferences stay as they were.
TEST_F(LootBoxes, DefinitionsWithoutAValidBoxKeepTheOldOnes) {
    Open();
    Game().Seconds(1);
    ASSERT_TRUE(Service().IsValid());
    const std::string cached = Preferences::GetString(LootBoxInfoCache::Key);
    // A hash unlike the saved one makes the service ask for the whole definitions; with a matching
    // hash the scripted answer below would not be reached.
    Game().Server().Script("metagame.lootBoxHandler.getLootBoxInfoHash",
                           backend::Reply::Answer(JsonValue::Parse(R"({"code": "KVX-200", "hash": "other"})")));
    // The code is the right one, so it is the content that gets refused: the only box has a price
    // of 0, which IsLootBoxValid turns down.
    Game().Server().Script(
        "metagame.lootBoxHandler.getLootBoxInfo",
        backend::Reply::Answer(JsonValue::Parse(
            R"({"code": "KVX-200", "lootBoxInfo": {"hash": "other", "lootBoxes": [{"lootBoxID": "x", "price": 0}]}})")));
    Service().FetchInfo();
    Game().Seconds(1);
    EXPECT_TRUE(Service().IsValid());
    EXPECT_EQ(Service().GetLootBoxData().size(), 2U);
    EXPECT_EQ(Preferences::GetString(LootBoxInfoCache::Key), cached);
    // The switched-off box is still known by its id.
    EXPECT_TRUE(Service().GetLootBoxById("x"));
}

TEST_F(LootBoxes, TheCacheReadsBackEveryMemberOfTheDefinitionsAsTheyWere) {
    Open();
    // The values are chosen to be hard to keep: quotes, a backslash, a line break, a letter
    // outside ASCII, a negative minimum, an item with nothing but its id, and 9007199254740993,
    // which is 2^53 + 1. A double cannot hold that number and would bring it back as
    // 9007199254740992.
    const auto info = FromJsonText<LootBoxInfo>(R"({
        "segmentationID": "payers \"A\"", "hash": "h\\1",
        "lootBoxes": [{
            "lootBoxID": "caf\u00e9", "lootBoxHash": "bh", "price": 40, "isEnable": true, "visualID": "elite\n",
            "mostValuableItems": [{"itemID": "Hornet", "itemType": {"type": "weapon", "subType": "x"},
                                   "minMax": {"min": 1, "max": 9007199254740993}},
                                  {"itemID": "bare"}],
            "rewardTableInstances": [{"itemID": "", "itemType": {"type": "gold"}, "percentage": 33.33,
                                      "truePercentage": 2.5, "minMax": {"min": -3, "max": 7}}],
            "rewardGroupInfos": [{"itemType": {"type": "gems"},
                                  "groupInfo": {"minMax": [{"min": 1, "max": 2}, {"min": 3, "max": 4}],
                                                "percentages": [0.1, 25]}}]}]})");
    LootBoxInfoCache cache;
    cache.Save(info);
    // A second cache object has to read what the first one wrote; asking the first would only show
    // what it still has in memory.
    LootBoxInfoCache reread;
    reread.Load();
    ASSERT_TRUE(reread.CurrentCache());
    EXPECT_EQ(ToJsonText(*reread.CurrentCache()), ToJsonText(info));
}

TEST_F(LootBoxes, WhatABoxGaveHasItsPicturesAskedForUnderEachItemsId) {
    Open();
    const std::vector<Ref<gear::TemporaryBoostData>> boosts = App::GearManager().AllTemporaryBoosts();
    Ref<gear::TemporaryBoostData> decal;
    Ref<gear::TemporaryBoostData> pattern;
    // Takes the first decal and the first pattern that the game lists, so the test does not depend
    // on particular ids.
    for (const Ref<gear::TemporaryBoostData>& boost : boosts) {
        if (!decal && dynamic_cast<const gear::DecalData*>(boost.Get())) decal = boost;
        if (!pattern && dynamic_cast<const gear::PatternData*>(boost.Get())) pattern = boost;
    }
    ASSERT_TRUE(decal && pattern);
    const mods::SpecialBullets bullets = App::SpecialBulletManager().AllSpecialBullets();
    ASSERT_FALSE(bullets.empty());
    const std::string bullet = bullets.front()->UniqueId();
    // The ids are pasted into the JSON text without escaping, so this works only for ids that have
    // no quotes or backslashes in them.
    const ClaimableReceipt receipt =
        TryFromJsonText<ClaimableReceipt>(R"({"temporaryBoosts": [{"id": ")" + decal->UniqueId() + R"("}, {"id": ")" +
                                          pattern->UniqueId() + R"("}], "specialBullets": [{"id": ")" + bullet +
                                          R"(", "amount": 3}]})")
            .value();
    LootBoxBundleProvider& provider = Service().GetLootBoxBundleProvider();
    // Asked twice, as a second box that gives the same items asks, each container still lists its bundle once.
    provider.RequestBundleDependencies(receipt);
    provider.RequestBundleDependencies(receipt);
    // An ASSERT inside a lambda returns from the lambda alone. A container that is missing
    // therefore ends the checks for its own key, and the test goes on with the next.
    const auto only = [&](const std::string& key, const std::string& bundle) {
        const CompositeBundleContainer* container = provider.Container(key);
        ASSERT_TRUE(container) << key;
        ASSERT_EQ(container->Bundles().size(), 1U) << key;
        ASSERT_TRUE(container->Bundles().front()) << key;
        EXPECT_EQ(container->Bundles().front()->GetName(), bundle) << key;
    };
    // The decal and the pattern share one bundle, in two containers.
    only(decal->UniqueId(), bundles::BundleNames::PatternsAndDecals);
    only(pattern->UniqueId(), bundles::BundleNames::PatternsAndDecals);
    only(bullet, bundles::BundleNames::SpecialBullets);

    // Once its bundle is in, the bullet has its picture, as weapons and gear have theirs.
    Sprite picture;
    EXPECT_TRUE(Game().RunUntil(
        [&] {
            // Asked for again on every pass, because the sprite stays empty until the bundle has
            // arrived. The last result is kept for the check after the wait.
            picture = provider.GetItemTexture(bullet, {"specialBullet", ""});
            return bool(picture);
        },
        30))
        << bullet;
    EXPECT_TRUE(picture.Resolve().texture);
    // An unknown id gives an empty sprite and not some other bullet's picture, even now that the
    // bundle is in.
    EXPECT_FALSE(provider.GetItemTexture("no-such-bullet", {"specialBullet", ""}));
}

TEST_F(LootBoxes, TheBundleProviderNamesTheBundlesOfEachKindOfReward) {
    Open();
    const LootBoxBundleProvider& provider = Service().GetLootBoxBundleProvider();
    // A null bundle is listed as "(none)", so a missing one fails the comparison with a readable
    // text instead of being dereferenced.
    const auto names = [](const bundles::BundleSet& set) {
        std::vector<std::string> list;
        for (const bundles::IBundle* bundle : set) list.push_back(bundle ? bundle->GetName() : "(none)");
        return list;
    };
    const Ref<weapons::WeaponData> hornet = App::User().Inventory().FindUniqueId("Hornet").As<weapons::WeaponData>();
    ASSERT_TRUE(hornet);
    const std::vector<std::string> hornetContent = names(provider.GetWeaponBundle("Hornet"));
    ASSERT_FALSE(hornetContent.empty());
    // The bundle is asked for by the weapon's unique id but is named after its Name(). Only the
    // first of the set is pinned down here, so a weapon may have more.
    EXPECT_EQ(hornetContent.front(), bundles::BundleNames::Weapon(hornet->Name()));
    EXPECT_TRUE(provider.GetWeaponBundle("no-such-weapon").empty());

    // The expected names are written out instead of taken from BundleNames, so a changed constant
    // is noticed here. The two getters that give a single bundle are wrapped in a set to share the
    // same helper.
    const struct {
        const char* what;
        std::vector<std::string> bundles;
        std::vector<std::string> expected;
    } rows[] = {
        {"gear", names(provider.GetGearBundle()), {"GearsBundle"}},
        {"patterns and decals", names({provider.GetPatternAndDecalBundle()}), {"PatternsAndDecalsBundle"}},
        {"special bullets", names({provider.GetSpecialBulletBundle()}), {"SpecialBulletsBundle"}},
    };
    for (const auto& row : rows) EXPECT_EQ(row.bundles, row.expected) << row.what;
}

TEST_F(LootBoxes, AClaimIsGrantedOnce) {
    Open(100);
    Game().Seconds(1);
    std::string claimable;
    // Subscribed before the buy, since this event is where the test learns the claimable id that
    // it needs for the second claim.
    Service().OnLootBoxSuccessfulClaimed.Subscribe(
        &Popups(), [&](const std::string& id, const ClaimableReceipt&, const std::string&, const std::string&) {
            claimable = id;
        });
    Service().BuyLootBox("supply-cache-standard", {});
    Game().Seconds(1);
    ASSERT_FALSE(claimable.empty());
    const int gems = ServerGems();
    bool again = false;
    // The handler is a temporary that is gone at the end of this statement, while its answer comes
    // during the second that follows. The callback must therefore be able to run without it.
    ClaimableHandler(App::MetagameCommunication())
        .ApplyClaim(claimable, [&](bool success, const ClaimableHandler::ApplyClaimResponse& answer) {
            // Claiming again is not an error: the answer is a success whose receipt is present but
            // empty, and the diamonds on the server stay as they were.
            again = success && answer.receipt && answer.receipt->IsEmpty();
        });
    Game().Seconds(1);
    EXPECT_TRUE(again);
    EXPECT_EQ(ServerGems(), gems);
}

TEST_F(LootBoxes, OddsMergeByKindAndReadAsThePlayerSeesThem) {
    Open();
    const LootBox box = FromJson<LootBox>(JsonValue::Parse(R"({"rewardGroupInfos": [
        {"itemType": {"type": "gold"}, "groupInfo": {"minMax": [{"min": 100, "max": 250}], "percentages": [10]}},
        {"itemType": {"type": "weapon"}, "groupInfo": {"minMax": [{"min": 1, "max": 1}], "percentages": [5]}},
        {"itemType": {"type": "gold"}, "groupInfo": {"minMax": [{"min": 300, "max": 400}], "percentages": [20]}},
        {"itemType": {"type": "generic-currency", "subType": "alphaCurrency"}, "groupInfo": {"minMax": [{"min": 1, "max": 1}], "percentages": [1]}},
        {"itemType": {"type": "generic-currency", "subType": "x"}, "groupInfo": {"minMax": [{"min": 1, "max": 2}], "percentages": [3]}},
        {"itemType": {"type": "weapon"}, "groupInfo": {"minMax": [{"min": 2, "max": 2}], "percentages": [1]}}],
        "rewardTableInstances": [{"itemID": "Hornet", "itemType": {"type": "weapon"}, "truePercentage": 33.333, "minMax": {"min": 1, "max": 1}},
                                 {"itemID": "Kestrel", "itemType": {"type": "weapon"}, "truePercentage": 50, "minMax": {"min": 1, "max": 1}}]})"));
    // Six groups become four. Groups of the same type and subType are joined in the order they
    // came, so gold keeps 10 and then 20, while the two generic currencies differ in subType and
    // stay apart.
    const std::vector<RewardGroupInfo> groups = LootBoxUtils::SortRewardGroupInfos(LootBoxUtils::FilterGroupInfos(box));
    std::vector<std::string> order;
    for (const RewardGroupInfo& group : groups) order.push_back(group.itemType.ToString());
    EXPECT_EQ(order,
              (std::vector<std::string>{"generic-currencyx", "generic-currencyalphaCurrency", "gold", "weapon"}));
    EXPECT_EQ(groups[2].groupInfo.percentages, (std::vector<float>{10, 20}));
    const LootBoxRewardGroupInfoData weapons(groups[3], box.rewardTableInstances);
    // A range whose ends are equal is written as one number, and the noun follows the amount: 1 to
    // 1 gives "1 Weapon" and 2 to 2 gives "2 Weapons".
    EXPECT_EQ(weapons.GetMinMaxFormatted(), (std::vector<std::string>{"1 Weapon", "2 Weapons"}));
    // 33.333 is cut to two decimals and 50 is written with none. Each entry ends in a space, the
    // last one too. In the literals, the space after the final \x escape is needed, as C++ would
    // otherwise read the digits that follow as part of it.
    EXPECT_EQ(LootBoxPopupInfoViewController::GetProbabilitiesByItemType("weapon", box),
              "\xE2\x80\xA2 33.33% " + App::User().Inventory().FindUniqueId("Hornet")->Title() + " \xE2\x80\xA2 50% " +
                  App::User().Inventory().FindUniqueId("Kestrel")->Title() + " ");
}

// Two shard groups give one section, listing every shard currency of the table; a kind that the table does not list
// keeps its probability list, empty, as the section's last line.
TEST_F(LootBoxes, TheOddsPopupListsTheShardsOnceAndKeepsEveryLineOfAKind) {
    Open();
    const LootBox box = FromJson<LootBox>(JsonValue::Parse(R"({"rewardGroupInfos": [
        {"itemType": {"type": "weapon"}, "groupInfo": {"minMax": [{"min": 1, "max": 1}], "percentages": [5]}},
        {"itemType": {"type": "generic-currency", "subType": "x"}, "groupInfo": {"minMax": [{"min": 1, "max": 2}], "percentages": [3]}},
        {"itemType": {"type": "generic-currency", "subType": "y"}, "groupInfo": {"minMax": [{"min": 3, "max": 4}], "percentages": [4]}}],
        "rewardTableInstances": [
            {"itemID": "x", "itemType": {"type": "generic-currency", "subType": "x"}, "percentage": 40, "minMax": {"min": 1, "max": 2}},
            {"itemID": "y", "itemType": {"type": "generic-currency", "subType": "y"}, "percentage": 25.5, "minMax": {"min": 3, "max": 4}},
            {"itemID": "x2", "itemType": {"type": "generic-currency", "subType": "x"}, "percentage": 9, "minMax": {"min": 5, "max": 6}}]})"));
    // The shard text is made from percentage, where the weapon list in the test before uses
    // truePercentage. The third row has subType "x" again, and its 9% does not appear: a currency
    // is listed once, with the figure of its first row.
    EXPECT_EQ(LootBoxPopupInfoViewController::BuildShardsInfoText(box),
              "\xE2\x80\xA2 40% " + localization::Localization::Get("x") + " \xE2\x80\xA2 25.5% " +
                  localization::Localization::Get("y") + " ");
    EXPECT_EQ(LootBoxPopupInfoViewController::GetProbabilitiesByItemType("weapon", box), "");

    const Ref<ui::PopupInfoView> popup = Popups().Get<ui::PopupInfoView>();
    LootBoxPopupInfoViewController(ui::PopupInfoViewController(popup)).OpenPopupInfo(&box);
    Game().Seconds(1);
    ASSERT_TRUE(popup->IsShowing());
    const auto sections = popup->GetSceneObject().GetComponentsInChildren<ui::InfoSectionView>();
    // The table has three groups, but the two of generic currency share a section, and it comes
    // first although the weapon group is first in the definitions.
    ASSERT_EQ(sections.size(), 2U) << "the shards, then the weapons";
    std::vector<std::string> lines;
    for (const Ref<ui::InfoFieldTextView>& field :
         popup->GetSceneObject().GetComponentsInChildren<ui::InfoFieldTextView>())
        lines.push_back(field->GetSceneObject().GetComponentInChildren<Label>()->Text());
    // Each of the two sections has a line for the chance and then one for the probability list, so
    // the lists are at 1 and 3. The size is asserted because those places are read next.
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[1], ToUpper(LootBoxPopupInfoViewController::BuildShardsInfoText(box))) << "lines are in capitals";
    EXPECT_EQ(lines[3], "") << "the weapons' probability list, with no weapon in the table";
    Game().ExpectText(ToUpper("3% chance of 1 - 2 " + localization::Localization::Get("Shards")));
    Shot(Game(), "loot_box_odds_shards.png");
}

// Follows one popup through a whole visit: the cards appear, the odds open over them and close
// again, the buy closes the popup, and a second showing is left without buying.
TEST_F(LootBoxes, TheInfoPopupListsTheKindsInTypeOrderAndOpensTheOdds) {
    Open();
    Game().Seconds(1);
    const LootBoxData& elite = *Service().GetLootBoxDataById("supply-cache-elite");
    LootBoxInfoPopupViewController controller(
        Popups().Get<LootBoxInfoPopupView>(), elite,
        LootBoxPopupInfoViewController(ui::PopupInfoViewController(Popups().Get<ui::PopupInfoView>())));
    int bought = 0;
    CompositeBundleContainer* boxBundle =
        Service().GetLootBoxBundleProvider().Container(LootBoxBundleProvider::LootBoxBundleName);
    ASSERT_TRUE(boxBundle);
    // Only a request mounts the bundle, so the popup's download views are the ones that wait for it.
    ASSERT_FALSE(boxBundle->isReady());
    controller.ShowPopup(localization::Localization::Get(elite.lootBoxItemData->LootBoxLocalizationKey), 800, boxBundle,
                         {}, [&] { ++bought; });
    Game().Seconds(1);
    const Ref<LootBoxInfoPopupView> popup = Popups().GetSceneObject().GetComponentInChildren<LootBoxInfoPopupView>();
    const Ref<Transform> box = popup->GetTransform().FindDescendant("Box");
    for (const char* picture : {"Background", "Icon"}) {
        EXPECT_TRUE(box->Find(picture)->GetSceneObject().GetComponent<Image>()->GetSprite().Resolve().texture)
            << picture;
    }
    std::vector<std::string> kinds;
    // The cards are expected sorted by the name of their type, whatever the order of the groups in
    // the box.
    for (const Ref<LootBoxItemInfoView>& card : popup->ItemInfoViews()) kinds.push_back(card->Group().itemType.type);
    EXPECT_EQ(kinds, (std::vector<std::string>{"gems", "gold", "token", "weapon"}));
    // Three small cards and then the wide weapon card: five units, one row.
    EXPECT_EQ(popup->GetTransform().FindDescendant("Cards")->ChildCount(), 1);
    Game().ExpectText("ELITE SUPPLY CACHE");
    Game().ExpectText("100-300");
    Game().ExpectText("20% CHANCE");
    Shot(Game(), "loot_box_info.png");

    Game().Tap("LootBoxItemInfoWideCard/Info");
    Game().Seconds(1);
    // The two weapon lines, 18% and 2%, add up to the 20% that was looked for among the cards.
    Game().ExpectText("18% CHANCE OF 1 WEAPON");
    Game().ExpectText("2% CHANCE OF 2 WEAPONS");
    Shot(Game(), "loot_box_odds.png");
    // The key closes only the odds, which lie on top. The info popup has to stay open beneath
    // them, or the tap on "Buy" that follows would find nothing.
    Game().PressKey(Key::Escape);
    Game().Seconds(1);
    Game().Tap("Buy");
    Game().Seconds(1);
    // One tap calls the callback once, and the popup closes itself afterwards without any further
    // call from the test.
    EXPECT_EQ(bought, 1);
    EXPECT_FALSE(popup->IsShowing());
    // Closing clears the content whole, so the next showing starts from empty rows.
    EXPECT_EQ(popup->GetTransform().FindDescendant("Cards")->ChildCount(), 0);

    // The back key closes the popup as its close button does, without buying.
    controller.ShowPopup("ELITE", 800, boxBundle, {}, [&] { ++bought; });
    Game().Seconds(1);
    ASSERT_TRUE(popup->IsShowing());
    Game().PressKey(Key::Escape);
    Game().Seconds(1);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(bought, 1);
    EXPECT_TRUE(popup->ItemInfoViews().empty());
}

// Sets up one panel several times, locked, ready, locked and ready again, because each set-up must
// undo all that the one before it changed.
TEST_F(LootBoxes, TheSupplyCachePanelIsGreyUntilItCanBeClaimed) {
    Open();
    const Ref<LootBoxContainerView> panel = Popups().GetOrCreateView<LootBoxContainerView>(
        "economy/lootboxes/LootBoxContainerView", Popups().GetTransform().Parent());
    int infos = 0;
    panel->SetupUi(
        {.LocalizedStateMessage = "Tomorrow", .ReadyToClaim = false, .OnInfoButtonClicked = [&] { ++infos; }});
    panel->Show();
    Game().Seconds(0.5);
    Game().ExpectText("PREMIUM PLUS SUPPLY CACHE");
    EXPECT_FALSE(Game().Find("LootBoxContainerView/Ready"));
    // The name must be that of an existing child of the panel, as the result of Find is used
    // without a check.
    const auto part = [&](std::string_view name) { return Ref(&panel->GetTransform().Find(name)->GetSceneObject()); };
    const Ref<Image> box = part("Box")->GetComponent<Image>();
    const Ref<Image> border = part("Border")->GetComponent<Image>();
    const Ref<SceneObject> glow = part("Glow");
    const float lockedBorder = border->BorderWidth();
    // With a width of 0 the later comparison would hold whatever the multiplier was, since 0 / 0.4
    // is still 0.
    EXPECT_GT(lockedBorder, 0);
    // Locked, the picture has a material and an alpha of 0.7, and the glow is off. Ready, it has
    // no material, is plain white, and the glow is on.
    EXPECT_TRUE(box->GetMaterial());
    EXPECT_FLOAT_EQ(box->GetColor().a, 0.7F);
    EXPECT_FALSE(glow->ActiveSelf());
    Shot(Game(), "supply_cache_locked.png");
    panel->SetupUi({.LocalizedStateMessage = "Today", .ReadyToClaim = true, .OnInfoButtonClicked = [&] { ++infos; }});
    Game().Seconds(0.5);
    Game().ExpectText("Ready to claim");
    // Ready, the frame is drawn at the pixels-per-unit multiplier 0.4 in place of 1: two and a half times as wide.
    EXPECT_FLOAT_EQ(border->BorderWidth(), lockedBorder / 0.4F);
    EXPECT_FALSE(box->GetMaterial());
    EXPECT_EQ(box->GetColor(), Color::White);
    EXPECT_TRUE(glow->ActiveSelf());
    Shot(Game(), "supply_cache_ready.png");
    panel->SetupUi(
        {.LocalizedStateMessage = "Tomorrow", .ReadyToClaim = false, .OnInfoButtonClicked = [&] { ++infos; }});
    // The width comes back to exactly the first one, so it is worked out from the state each time
    // and does not build up: dividing by 0.4 again and again would make the frame ever wider.
    EXPECT_FLOAT_EQ(border->BorderWidth(), lockedBorder);
    // A listener added by anyone else goes too: the button then does only what the last set-up asks.
    int others = 0;
    const Ref<Button> info = part("Info")->GetComponent<Button>();
    info->Clicked.Subscribe([&others] { ++others; });
    panel->SetupUi({.LocalizedStateMessage = "Today", .ReadyToClaim = true, .OnInfoButtonClicked = [&] { ++infos; }});
    Game().Tap("LootBoxContainerView/Info");
    // Every set-up above passed a handler that adds to infos, so a single tap giving exactly 1
    // shows that each new handler replaced the one before.
    EXPECT_EQ(infos, 1);
    EXPECT_EQ(others, 0);
}

}  // namespace
}  // namespace karvex::economy
