/*
 * Checks the performance-reward offers from their wire format up to a running game with a test
 * server. The plain tests cover error messages, record conversion, reward sums, remote config and
 * the save section without starting a game. The fixture tests open a game, ask the client for
 * offers and compare what the client holds with the device's preferences and the server's world.
 * Answers and errors arrive through callbacks that collect them in vectors, so a test that needs
 * the server lets game time pass before it looks. Much of the work is about one offer staying
 * consistent when the server goes away, the game restarts or the weapon is bought offline.
 */
#include "base/errors.h"
#include "economy_fixture.h"
#include "engine/device/preferences.h"
#include "framework/core/save/save_document.h"
#include "framework/core/time/app_date_time.h"
#include "framework/core/utils/time_utils.h"
#include "game/app/app.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/economy/performancerewards/offline_tutorial_offer_purchase.h"
#include "game/economy/performancerewards/performance_reward_analytics.h"
#include "game/economy/performancerewards/performance_reward_metrics.h"
#include "game/economy/performancerewards/performance_reward_offer_client.h"
#include "game/offers/special/special_offer_item.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"
#include "support/framework/logged_events.h"

namespace karvex::economy {
namespace {

using Error = PerformanceRewardError;
using Handler = PerformanceRewardOfferHandler;
using Store = PerformanceRewardPersistOfferMetagamedataOnPlayerPrefs;

TEST(PerformanceRewardErrors, AreReadFromTheWholeMessageWithItsCase) {
    // The match is exact: a different case, or one extra "s" at the end, falls through to
    // ServerNotFounded, the same result as for an empty text or a time-out. A server message
    // therefore can't be reworded without changing the error that the game sees.
    const std::pair<const char*, Error> cases[] = {
        {"PlayerOffer already exist", Error::OfferAlreadyExists},
        {"playeroffer already exist", Error::ServerNotFounded},
        {"PlayerOffer already exists", Error::ServerNotFounded},
        {"", Error::ServerNotFounded},
        {"Not found offer with given regionNumber", Error::NotFoundOfferWithTheGivenRegionNumber},
        {"Not found offer with given weaponID", Error::NotFoundOfferWithTheGivenWeaponId},
        {"time-out", Error::ServerNotFounded},
    };
    for (const auto& [message, error] : cases) {
        EXPECT_EQ(PerformanceRewardErrorMessages::GetErrorByMessage(message), error) << message;
    }
}

TEST(PerformanceRewardWire, CarriesWholeSecondsAndTheZeroDateAsItsOwnNegativeTime) {
    PerformanceRewardRecord record;
    record.WeaponId = "Peregrine";
    // The 900 ms must vanish on the wire. The expected value is that of 12:00:00, so the time is
    // cut down to whole seconds; rounding to the nearest would give 12:00:01.
    record.StartTime = DateTime(2026, 3, 4, 12, 0, 0, DateTimeKind::Utc).AddMilliseconds(900);
    const PerformanceRewardPlayerOffer wire = Handler::CreatePlayerOfferFromOfferMetagamedata(record);
    EXPECT_EQ(wire.unixStartTime, DateTime(2026, 3, 4, 12, 0, 0, DateTimeKind::Utc).ToUnixSeconds());
    // The zero date lies long before 1970, so its Unix time is negative. That keeps an offer that
    // was not refused apart from one with the time 0, which stands for the epoch, and the value
    // turns back into exactly the zero date below.
    EXPECT_EQ(wire.unixRefusedAt, DateTime().ToUnixSeconds());
    EXPECT_LT(wire.unixRefusedAt, 0);

    // Only the weapon is given, so the start time is left at its default and comes back as the
    // epoch, not as the zero date. The record counts as being on the server because it was built
    // from a server offer.
    const PerformanceRewardRecord back = Handler::CreateOfferMetagamedataFromPlayerOffer({.weaponId = "Wren"});
    EXPECT_TRUE(back.IsOnServer);
    EXPECT_EQ(back.StartTime, DateTime::UnixEpoch());
    EXPECT_EQ(Handler::CreateOfferMetagamedataFromPlayerOffer(wire).RefusedAt, DateTime());

    // Null entries and a missing array are skipped.
    EXPECT_EQ(Handler::RecordsOf(JsonValue::Parse(R"([null, {"weaponId": "Wren"}, 3])")).size(), 1U);
    EXPECT_TRUE(Handler::RecordsOf({}).empty());
}

TEST(PerformanceRewardOfferReward, IsTheShareOfThePriceRoundedUp) {
    // 75 x 0.5 is 37.5 and gives 38, and 99 x 0.01 is 0.99 and gives 1, while 100 x 0.25 is
    // exactly 25 and stays so. A missing price gives 0 instead of failing.
    const struct {
        std::optional<int> price;
        float multiplier;
        int reward;
    } cases[] = {
        {75, 0.5F, 38}, {75, 0, 0}, {std::nullopt, 0.5F, 0}, {100, 0.25F, 25}, {99, 0.01F, 1},
    };
    for (const auto& [price, multiplier, reward] : cases) {
        PerformanceRewardOffer offer;
        offer.PaidHardCurrency = price;
        offer.RewardHardCurrencyMultiplier = multiplier;
        // The message prints -1 for a missing price, so that this case can be told from a price of
        // 0.
        EXPECT_EQ(offer.RewardHardCurrency(), reward) << price.value_or(-1) << " x " << multiplier;
        // Without a weapon and without a reward there is nothing to list.
        if (reward == 0) EXPECT_TRUE(offer.GenerateOfferItems().empty());
    }
}

TEST(PerformanceRewardConfig, DiffersByOrderEnablingAndEntriesButNotByATinyMultiplier) {
    // Goes through the payload and Convert, so the comparisons below work on the converted form
    // and not on the JSON text.
    const auto config = [](std::string_view json) {
        return FromJson<PerformanceRewardRemoteConfig::Payload>(JsonValue::Parse(json)).Convert();
    };
    const auto base = config(R"({"enabled": true, "offerInfos": {
        "a": {"regionNumber": 1, "weaponId": "Peregrine", "rewardHardCurrencyMultiplier": 0.5, "durationInHours": 48},
        "b": {"regionNumber": 2, "weaponId": "Gyrfalcon", "rewardHardCurrencyMultiplier": 0.4, "durationInHours": 48}}})");
    ASSERT_EQ(base.OfferInfos.size(), 2U);
    // The entries keep the order of the JSON: "b" is the second one here. Order is part of the
    // comparison, so a container that sorts its keys would break the swapped case below.
    EXPECT_EQ(std::next(base.OfferInfos.begin())->second.WeaponId, "Gyrfalcon");
    const auto differs = [](const auto& held, const auto& other) { return held.IsDifferent(&other); };
    EXPECT_FALSE(differs(base, base));
    // Having nothing to compare with counts as a difference.
    EXPECT_TRUE(base.IsDifferent(nullptr));
    // The same two entries with the same values, only with "b" before "a".
    EXPECT_TRUE(differs(base, config(R"({"enabled": true, "offerInfos": {
        "b": {"regionNumber": 2, "weaponId": "Gyrfalcon", "rewardHardCurrencyMultiplier": 0.4, "durationInHours": 48},
        "a": {"regionNumber": 1, "weaponId": "Peregrine", "rewardHardCurrencyMultiplier": 0.5, "durationInHours": 48}}})")));
    // Only the first multiplier moves, from 0.5 to 0.5005. A difference of 0.0005 is within the
    // tolerance, so the two configs count as equal.
    EXPECT_FALSE(differs(base, config(R"({"enabled": true, "offerInfos": {
        "a": {"regionNumber": 1, "weaponId": "Peregrine", "rewardHardCurrencyMultiplier": 0.5005, "durationInHours": 48},
        "b": {"regionNumber": 2, "weaponId": "Gyrfalcon", "rewardHardCurrencyMultiplier": 0.4, "durationInHours": 48}}})")));
    EXPECT_TRUE(differs(base, config(R"({"enabled": false, "offerInfos": {
        "a": {"regionNumber": 1, "weaponId": "Peregrine", "rewardHardCurrencyMultiplier": 0.5, "durationInHours": 48},
        "b": {"regionNumber": 2, "weaponId": "Gyrfalcon", "rewardHardCurrencyMultiplier": 0.4, "durationInHours": 48}}})")));
    EXPECT_TRUE(config(R"({"enabled": true})").OfferInfos.empty());
}

/// A connected player with the stand-in's offers switched on.
class PerformanceRewardOffers : public EconomyTest {
protected:
    // Asks App anew on each call, so a test that relaunches the game doesn't go on using a
    // reference from the earlier run.
    PerformanceRewardOfferMetagameClient& Client() { return App::PerformanceRewardOfferMetagameClient(); }

    /// The first region's spec ops are all won.
    static void CompleteFirstCity() {
        for (const auto& level : App::User().Regions()[0].SpecialLevels()) level->SaveInfo().IsCompleted = true;
        // Winning the spec ops is already enough to make region 0 the last completed one, as the
        // test of the figures further down shows. With the normal missions marked too, the whole
        // city is won.
        for (const auto& level : App::User().Regions()[0].NormalLevels()) level->SaveInfo().IsCompleted = true;
    }

    // Reads the first player in the server's world, so a player must exist there before this is
    // called; with an empty map the iterator would point at nothing.
    JsonValue ServerOffers() {
        JsonValue offers;
        Game().Server().WithWorld([&](backend::World& world) {
            offers = world.players.begin()->second.features["performanceRewards"]["offers"];
        });
        return offers;
    }

    // Both lists grow for the whole length of a test and are not cleared between calls, so their
    // sizes count what has arrived so far, not what the last call gave.
    std::vector<Error> errors;
    std::vector<PerformanceRewardOfferPtr> answers;

    // The returned callback points back to the fixture and may run later, when the server answers.
    PerformanceRewardOfferCallback Answer() {
        return [this](const PerformanceRewardOfferPtr& offer) { answers.push_back(offer); };
    }
    PerformanceRewardErrorCallback Fail() {
        return [this](Error error) { errors.push_back(error); };
    }
};

TEST_F(PerformanceRewardOffers, HeadshotsCountedAfterARestartAreSavedWithTheRestartedGame) {
    Boot(Veteran);
    PerformanceRewardSaveInfoInstance().AddHeadshots(0, 3);
    App::ForceSaveGame();
    App::Restart();
    WaitForBoot();
    // 3 headshots come from the save and 2 are added after the restart. They must land in the
    // object that the restarted game saves; if they went to one left over from before, the
    // relaunch would bring back 3 instead of 5.
    PerformanceRewardSaveInfoInstance().AddHeadshots(0, 2);
    EXPECT_EQ(PerformanceRewardSaveInfoInstance().Headshots().at(0), 5);
    App::ForceSaveGame();
    Relaunch();
    EXPECT_EQ(PerformanceRewardSaveInfoInstance().Headshots().at(0), 5);
}

TEST_F(PerformanceRewardOffers, AreCreatedOnTheServerForTheNextRegionAndKeptOnTheDeviceToo) {
    Open(500);
    Game().Seconds(1);
    // Both are asserted before the offer is asked for, as a feature that is switched off would
    // answer with an error instead of an offer.
    ASSERT_TRUE(PerformanceRewardRemoteConfig::Get().IsEnabled);
    ASSERT_TRUE(Client().IsSyncedWithServer());
    // With region 0 won, the next region is 1 and its weapon is Peregrine. Without this step the
    // offer would be the one for region 0, which is Goshawk.
    CompleteFirstCity();
    Client().CreateOffer(Answer(), Fail());
    Game().Seconds(1);
    // Stops the test before front() is read from an empty list, and prints the first error if one
    // came instead of an answer.
    ASSERT_EQ(answers.size(), 1U) << (errors.empty() ? "" : EnumName(errors.front()));
    const PerformanceRewardOffer& offer = *answers.front();
    EXPECT_EQ(offer.WeaponData->UniqueId(), "Peregrine");
    // The client keeps the very object that it handed to the callback, so later changes to the
    // current offer also show through the answers list.
    EXPECT_EQ(Client().CurrentOffer(), answers.front());
    EXPECT_EQ(offer.ExpireTime - offer.StartTime, TimeSpan::FromHours(48));
    const std::optional<int> price = offer.WeaponData->HardCurrencyCost();
    ASSERT_TRUE(price);
    // The stored price is halved and rounded up, so an odd price gives the larger half.
    EXPECT_EQ(offer.RewardHardCurrency(), static_cast<int>(std::ceil(*price * 0.5F)));
    // Two items: the weapon and the hard currency that comes back as the reward.
    EXPECT_EQ(offer.GenerateOfferItems().size(), 2U);
    EXPECT_EQ(ServerOffers().Size(), 1U);

    // Read back through a new store object, so the record must really be in the preferences. It is
    // marked as being on the server; the next test shows that mark missing while the server is out
    // of reach.
    const PerformanceRewardRecords stored = Store().LoadAllOffers();
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_TRUE(stored.front().IsOnServer);
    EXPECT_TRUE(stored.front().IsActive);

    // The same region again: the server has that weapon's offer already, and the current offer stays.
    Client().CreateOffer(Answer(), Fail());
    Game().Seconds(1);
    // The failed second request adds one error and no answer.
    EXPECT_EQ(errors, std::vector{Error::OfferAlreadyExists});
    EXPECT_EQ(Client().CurrentOffer(), answers.front());
}

TEST_F(PerformanceRewardOffers, MadeOnTheDeviceWhileTheServerIsDownAreSentAtTheNextInitialisation) {
    Open(500);
    Game().Seconds(1);
    // No region completed: the offer for region 0.
    Client().CreateOffer(Answer(), Fail());
    Game().Seconds(1);
    ASSERT_EQ(answers.size(), 1U);
    // Region 0 has its own weapon, so the next offer, for region 1, can't clash with this one as a
    // duplicate.
    EXPECT_EQ(answers.back()->WeaponData->UniqueId(), "Goshawk");

    Game().Server().SetReachable(false);
    Game().Seconds(1);
    CompleteFirstCity();
    Client().CreateOffer(Answer(), Fail());
    // Waits for either outcome and not for a set time, so an error ends the wait too and is named
    // by the assertion below.
    Game().RunUntil([&] { return answers.size() == 2 || !errors.empty(); });
    ASSERT_EQ(answers.size(), 2U) << (errors.empty() ? "" : EnumName(errors.front()));
    EXPECT_EQ(answers.back()->WeaponData->UniqueId(), "Peregrine");
    // Making the new offer refuses the one before it. This shows in the first answer because the
    // client changes the shared object itself.
    EXPECT_TRUE(answers.front()->WasRefused);
    // This holds for the Goshawk offer as well, although it was made while the server could be
    // reached: its refusal is so far known only on the device, so it has to be sent again.
    for (const PerformanceRewardRecord& record : Store().LoadAllOffers()) EXPECT_FALSE(record.IsOnServer);

    // Cleared before the server comes back, so the requests examined below belong to the
    // reconnection alone.
    Game().Server().ForgetRequests();
    Game().Server().SetReachable(true);
    Connect();
    Client().Initialize();
    Game().Seconds(2);
    const auto sent = Game().Server().Requests("performanceRewardHandler.syncPlayerOfferList");
    ASSERT_FALSE(sent.empty());
    // Both records travel in one request, the refused one together with the active one.
    EXPECT_EQ(sent.front().body["playerOffers"].Size(), 2U);
    const JsonValue offers = ServerOffers();
    ASSERT_EQ(offers.Size(), 2U);
    // The server keeps the order in which they were made: the refused Goshawk offer first, the
    // active Peregrine offer second.
    EXPECT_TRUE(offers.At(0)["refused"].AsBool());
    EXPECT_TRUE(offers.At(1)["isActive"].AsBool());
    for (const PerformanceRewardRecord& record : Store().LoadAllOffers()) EXPECT_TRUE(record.IsOnServer);
}

TEST_F(PerformanceRewardOffers, AreSelectedByValidityNotByExpiry) {
    Open();
    Game().Seconds(1);
    Client().CreateOffer(Answer(), Fail());
    Game().Seconds(1);
    ASSERT_EQ(answers.size(), 1U);
    // Moves the end of the client's own offer one minute into the past, as the answer and the
    // current offer are the same object.
    answers.front()->ExpireTime = App::DateTime().UtcNow() - TimeSpan::FromMinutes(1);
    EXPECT_LT(answers.front()->RemainingTime(), TimeSpan());
    Client().UpdateCurrentOffer(Answer(), Fail());
    // The answer comes within the call, without any game time passing. The expired offer is still
    // delivered, since running out doesn't make it invalid.
    EXPECT_EQ(answers.size(), 2U);
    EXPECT_EQ(Client().CurrentOffer(), answers.front());

    Client().PurchaseCurrentOffer();
    EXPECT_FALSE(Client().CurrentOffer());
    EXPECT_TRUE(answers.front()->WasPurchased);
    // With no current offer left, this second purchase does nothing that shows here. The one error
    // below comes from UpdateCurrentOffer, which has a callback to report through.
    Client().PurchaseCurrentOffer();
    Client().UpdateCurrentOffer(Answer(), Fail());
    EXPECT_EQ(errors, std::vector{Error::NotExistsCurrentOffer});
}

// Each event names the weapon with its stored prices and the player's standing; the arsenal's tells the time left, and
// a purchase where it started.
TEST_F(PerformanceRewardOffers, AnalyticsTellTheWeaponItsPricesAndTheTimeLeft) {
    Open();
    Game().Seconds(1);
    Client().CreateOffer(Answer(), Fail());
    Game().Seconds(1);
    ASSERT_EQ(answers.size(), 1U);
    // A copy, so that changing its end time and its weapon below leaves the client's current offer
    // alone.
    PerformanceRewardOffer offer = *answers.front();
    ASSERT_TRUE(offer.WeaponData && offer.WeaponData->HardCurrencyCost());
    PerformanceRewardAnalytics analytics;
    // Gives the parameters of the newest event with that name. If none was logged it gives an
    // empty value, so the expectations fail instead of reading from an empty list.
    const auto last = [](std::string_view name) {
        const std::vector<JsonValue> events = analytics::LoggedEvents(name);
        return events.empty() ? JsonValue() : events.back()["parameters"];
    };

    // Adds up to 1 day, 2 hours and 3.5 seconds. The half second is slack: the text still begins
    // with 1.02:00:03 if a little time passes before the event is logged, and only that beginning
    // is compared.
    offer.ExpireTime =
        App::DateTime().UtcNow() + TimeSpan::FromDays(1) + TimeSpan::FromHours(2) + TimeSpan::FromSeconds(3.5);
    analytics.LogShowOnArsenal(offer);
    JsonValue shown = last("PerformanceRewardShowOfferOnArsenal");
    EXPECT_EQ(shown["weaponId"].AsString(), offer.WeaponData->UniqueId());
    EXPECT_EQ(shown["weaponName"].AsString(), offer.WeaponData->Title());
    // The log keeps every value as its text.
    EXPECT_EQ(shown["costHardCurrency"].AsString(), std::to_string(*offer.WeaponData->HardCurrencyCost()));
    EXPECT_EQ(shown["rewardHardCurrency"].AsString(), std::to_string(offer.RewardHardCurrency()));
    EXPECT_EQ(shown["playerHardCurrency"].AsString(), std::to_string(App::User().HardCurrency()));
    EXPECT_EQ(shown["playerRegion"].AsString(),
              std::to_string(PerformanceRewardsUtils::GetLastCompletedRegionNumber()));
    EXPECT_TRUE(shown["offerTimeRemaining"].AsString().starts_with("1.02:00:03"))
        << shown["offerTimeRemaining"].AsString();

    // An offer that has run out is logged with a negative time left and is not held at zero.
    offer.ExpireTime = App::DateTime().UtcNow() - TimeSpan::FromMinutes(10);
    analytics.LogShowOnArsenal(offer);
    EXPECT_TRUE(last("PerformanceRewardShowOfferOnArsenal")["offerTimeRemaining"].AsString().starts_with("-00:10:00"));

    analytics.LogBuyOffer(offer, PerformanceRewardAnalytics::Source::Arsenal);
    EXPECT_EQ(last("PerformanceRewardBuyOffer")["source"].AsString(), "Arsenal");
    analytics.LogBuyOffer(offer, PerformanceRewardAnalytics::Source::Popup);
    EXPECT_EQ(last("PerformanceRewardBuyOffer")["source"].AsString(), "Popup");

    // A weapon without a hard-currency price has none to tell, and gives no reward.
    for (const Ref<weapons::WeaponData>& weapon : App::User().Inventory().OfType<weapons::WeaponData>()) {
        // Takes the first weapon without a hard-currency price. If there were none, the offer
        // would keep its priced weapon and the assertion after the loop would stop the test.
        if (!weapon->HardCurrencyCost()) {
            offer.WeaponData = weapon;
            break;
        }
    }
    ASSERT_FALSE(offer.WeaponData->HardCurrencyCost());
    analytics.LogReplacingOffer(offer);
    const JsonValue replaced = last("PerformanceRewardReplacingOffer");
    EXPECT_EQ(replaced["costHardCurrency"].AsString(), "none") << "the log's text of an empty value";
    EXPECT_EQ(replaced["rewardHardCurrency"].AsString(), "0");
    EXPECT_FALSE(replaced.Contains("offerTimeRemaining"));
}

TEST_F(PerformanceRewardOffers, AnswerSwitchedOffWithoutAskingTheServer) {
    Open();
    // Changed in the server's world first; the game takes up the new setting when it is relaunched
    // and connects again.
    Game().Server().WithWorld([](backend::World& world) {
        world.backendConfig.Set("performanceRewardConfig", JsonValue::Object({{"enabled", false}}));
    });
    Relaunch();
    Connect();
    Game().Seconds(1);
    ASSERT_FALSE(PerformanceRewardRemoteConfig::Get().IsEnabled);
    // Drops what connecting itself has sent, so that the last check sees only what the calls below
    // cause.
    Game().Server().ForgetRequests();
    Client().CreateOffer(Answer(), Fail());
    Client().UpdateCurrentOffer(Answer(), Fail());
    // Either callback may be left out: the answer then goes nowhere.
    Client().CreateOffer();
    Client().GetAll();
    Client().GetCurrent();
    Game().Seconds(1);
    // One error from CreateOffer and one from UpdateCurrentOffer. The three calls without
    // callbacks add none, and the second of waiting gives a request time to show up if one had
    // been sent.
    EXPECT_EQ(errors, (std::vector{Error::FeatureNotEnabled, Error::FeatureNotEnabled}));
    EXPECT_TRUE(Game().Server().Requests("performanceRewardHandler").empty());
}

TEST_F(PerformanceRewardOffers, TheDeviceStoreKeepsItsListInOrderPerUser) {
    Open();
    Store store;
    EXPECT_TRUE(store.LoadAllOffers().empty());
    EXPECT_FALSE(store.HasWeaponUniqueId("W1"));
    PerformanceRewardRecord first{.IsActive = true, .WeaponId = "W1", .RewardHardCurrencyMultiplier = 0.5F};
    first.StartTime = DateTime(2026, 1, 2, 10, 0, 0, DateTimeKind::Utc);
    store.SaveOffer(&first);
    PerformanceRewardRecord second{.Purchased = true, .WeaponId = "W2"};
    store.SaveOffer(&second);
    // Saving the same weapon again overwrites its record in place. The id list stays "W1;W2",
    // without a second W1 and without moving it to the end.
    first.Refused = true;
    store.SaveOffer(&first);
    EXPECT_EQ(Preferences::GetString(Store::IdListKey()), "W1;W2");
    const PerformanceRewardRecords all = store.LoadAllOffers();
    ASSERT_EQ(all.size(), 2U);
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(all[1], second);

    // A list ending in ";" gives an empty record; a time that is not in the round-trip form reads as the zero date;
    // a flag stored as another number than 1 is false.
    Preferences::SetString(Store::IdListKey(), "W1;W2;");
    // A field's key is made of the user id, the weapon id and the field's name, which lets the
    // test spoil single values without going through the store.
    Preferences::SetString(App::UserId() + "-W1-StartTime", "yesterday");
    Preferences::SetInt(App::UserId() + "-W1-IsActive", 2);
    const PerformanceRewardRecords odd = store.LoadAllOffers();
    ASSERT_EQ(odd.size(), 3U);
    EXPECT_EQ(odd[2], PerformanceRewardRecord{});
    EXPECT_EQ(odd[0].StartTime, DateTime());
    EXPECT_FALSE(odd[0].IsActive);

    const std::string user = App::UserId();
    // Both the id list and the records belong to a user, so another user on the same device starts
    // with an empty list.
    App::SetUserId("another-user");
    EXPECT_TRUE(store.LoadAllOffers().empty());
    App::SetUserId(user);
    // Still three, because the list with the trailing ";" was left as it was when the user
    // changed.
    EXPECT_EQ(store.LoadAllOffers().size(), 3U);
}

TEST_F(PerformanceRewardOffers, OnTheDeviceAreMadeOncePerWeaponAndRefuseTheActiveOnes) {
    Open();
    PerformanceRewardOfferLocalLogic device;
    std::vector<PerformanceRewardRecord> made;
    const auto keep = [&](const PerformanceRewardRecord& record) { made.push_back(record); };
    // The device logic answers within the call, so the results are read without letting time pass.
    // Region 1 gives Peregrine and region 2 gives Gyrfalcon.
    device.Create(1, keep, Fail());
    ASSERT_EQ(made.size(), 1U);
    EXPECT_EQ(made[0].WeaponId, "Peregrine");
    EXPECT_FALSE(made[0].IsOnServer);
    EXPECT_EQ(made[0].ExpireTime - made[0].StartTime, TimeSpan::FromHours(48));
    device.Create(2, keep, Fail());
    ASSERT_EQ(made.size(), 2U);
    // Loaded again because made[0] is a copy from when the offer was created. The refusal that
    // came with the second offer is only in the store.
    const PerformanceRewardRecord refused = Store().LoadOffer("Peregrine");
    EXPECT_TRUE(refused.Refused);
    EXPECT_FALSE(refused.IsActive);
    EXPECT_GE(refused.RefusedAt, made[0].StartTime);

    // Peregrine counts as already offered even though it was refused, so a weapon is not offered a
    // second time.
    device.Create(1, keep, Fail());
    device.Create(7, keep, Fail());
    // Region 7 has no weapon. Without an error callback the failure is silent, which is why two
    // errors are expected and not three.
    device.Create(7, keep);
    EXPECT_EQ(errors, (std::vector{Error::OfferAlreadyExists, Error::NotFoundWeaponIdForCompletedRegion}));
    // The failed calls refuse nothing: an active offer gives way only when a new one is really
    // made.
    EXPECT_TRUE(Store().LoadOffer("Gyrfalcon").IsActive);
}

TEST_F(PerformanceRewardOffers, BoughtOfflineAreKeptAcrossARelaunchAndReportedOnceConnected) {
    Open(500);
    Game().Seconds(1);
    Client().CreateOffer(Answer(), Fail());
    Game().Seconds(1);
    ASSERT_EQ(answers.size(), 1U);
    // The offer, its price and its reward are taken down before the purchase, because the sums are
    // checked again after the relaunch.
    const PerformanceRewardOffer offer = *answers.front();
    const int price = offer.WeaponData->HardCurrencyCost().value();
    const int reward = offer.RewardHardCurrency();

    Game().Server().SetReachable(false);
    Game().Seconds(1);
    {
        PerformanceRewardOfflineTutorialOfferPurchase purchase;
        purchase.PurchaseOfflineOffer(offer);
        // The price is taken from the local balance at once, without the server, and the weapon is
        // both owned and selected.
        EXPECT_EQ(App::User().HardCurrency(), 500 - price);
        EXPECT_TRUE(offer.WeaponData->Owned());
        EXPECT_EQ(App::User().SelectedWeapon(), offer.WeaponData);
    }
    // The offline purchase has only taken the price, so the test adds the reward itself. The
    // balance must be saved before the relaunch, or it would be lost with the running game.
    App::User().SetHardCurrency(App::User().HardCurrency() + reward);
    App::SaveGame();
    Relaunch();
    // A newly made object finds the record, so the pending purchase is kept outside the object
    // that made it.
    EXPECT_TRUE(PerformanceRewardOfflineTutorialOfferPurchase().HasOfflinePurchasedOffer());

    Game().Server().ForgetRequests();
    Game().Server().SetReachable(true);
    Connect();
    Game().Seconds(2);
    const auto reports = Game().Server().Requests("syncTutorialOfflinePurchasedOffer");
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports.front().body["weaponMultiplierGroup"], JsonValue(4));
    EXPECT_GT(reports.front().body["purchasedAt"].AsInt64(), 0) << "when it was bought, kept across the relaunch";
    // The report holds only the weapon's group and the time of purchase, no amounts. The server
    // works out the price and the reward itself and must still arrive at the same balance as the
    // device.
    EXPECT_EQ(reports.front().body.Members().size(), 2U);
    // Once reported the record is gone, and without a record nothing more is sent, as the next
    // test shows.
    EXPECT_FALSE(PerformanceRewardOfflineTutorialOfferPurchase().HasOfflinePurchasedOffer());
    EXPECT_EQ(ServerGems(), 500 - price + reward);
    EXPECT_EQ(App::User().HardCurrency(), ServerGems());
    EXPECT_TRUE(ServerOffers().At(0)["purchased"].AsBool());
}

TEST_F(PerformanceRewardOffers, ReportingWithoutARecordFailsAndSendsNothing) {
    Open();
    Game().Seconds(1);
    Game().Server().ForgetRequests();
    PerformanceRewardOfflineTutorialOfferPurchase purchase;
    std::vector<std::string> codes;
    purchase.SyncTutorialOfflinePurchasedOffer([&](const auto&) { codes.push_back("success"); },
                                               [&](const net::ErrorResponse& error) { codes.push_back(error.Code); });
    Game().Seconds(1);
    // The failure is decided on the device: the code arrives although no request was sent.
    EXPECT_EQ(codes, std::vector<std::string>{"KVX-OTOPC-001"});
    EXPECT_TRUE(Game().Server().Requests("syncTutorialOfflinePurchasedOffer").empty());
}

TEST_F(PerformanceRewardOffers, FiguresCountToTheLastCompletedLevelOfTheLastCompletedCity) {
    Open();
    PrimaryMissionsPerformanceMetricCalculator primary;
    SpecOpsMissionsPerformanceMetricCalculator specOps;
    HeadshotsPerformanceMetricCalculator headshots;
    campaign::RegionData& city = App::User().Regions()[0];
    // Without its spec ops no city counts as completed, so both the value and the maximum of the
    // primary missions are 0.
    for (const auto& level : city.SpecialLevels()) level->SaveInfo().IsCompleted = false;
    EXPECT_EQ(PerformanceRewardsUtils::GetNextRegionToUnlockNumber(), 0);
    EXPECT_EQ(primary.GetPerformanceMetricValue(), 0);
    EXPECT_EQ(primary.GetPerformanceMetricMaxValue(), 0);

    for (const auto& level : city.SpecialLevels()) level->SaveInfo().IsCompleted = true;
    for (const auto& level : city.NormalLevels()) level->SaveInfo().IsCompleted = false;
    // Missions 0, 1 and 4 are won. The figure is 5 and not 3, because it counts up to the last
    // completed mission, at index 4, and includes the gaps before it.
    city.NormalLevels()[0].SaveInfo().IsCompleted = true;
    city.NormalLevels()[1].SaveInfo().IsCompleted = true;
    city.NormalLevels()[4].SaveInfo().IsCompleted = true;
    EXPECT_EQ(PerformanceRewardsUtils::GetLastCompletedRegionNumber(), 0);
    EXPECT_EQ(PerformanceRewardsUtils::GetNextRegionToUnlockNumber(), 1);
    EXPECT_EQ(primary.GetPerformanceMetricValue(), 5);
    EXPECT_EQ(primary.GetPerformanceMetricMaxValue(), city.NormalLevels().Count());
    EXPECT_EQ(specOps.GetPerformanceMetricValue(), city.SpecialLevels().Count());

    PerformanceRewardSaveInfo& save = PerformanceRewardSaveInfoInstance();
    save.AddHeadshots(0, 3);
    // Adding to region 2 grows the list to three entries and fills region 1 with 0. The metric
    // still gives 3, as it reads the last completed region, which is 0.
    save.AddHeadshots(2, 4);
    EXPECT_EQ(headshots.GetPerformanceMetricValue(), 3);
    EXPECT_EQ(save.Headshots(), (std::vector{3, 0, 4}));
    EXPECT_FALSE(headshots.GetPerformanceMetricMaxValue());
    // 3 is not a type that the factory knows, so it throws instead of returning nothing.
    EXPECT_THROW(PerformanceMetricCalculatorFactory::Create(static_cast<PerformanceType>(3)), ArgumentError);
}

/// A player with the first city's first missions won, so that the first city is the frontier.
using PerformanceRewardHeadshots = GameTest;

TEST_F(PerformanceRewardHeadshots, EachWonMissionOfTheFrontierCityAddsItsHeadshotsOnce) {
    Boot({.primaryMissions = 3});
    HeadshotsPerformanceMetricCalculator counting;
    // The headshots are counted for the frontier city, so this must be region 0 for the index used
    // below to be the right one.
    ASSERT_EQ(PerformanceRewardsUtils::GetNextRegionToUnlockNumber(), 0);
    // Taken as a baseline, so the test doesn't depend on what the prepared profile already holds.
    const int before = PerformanceRewardSaveInfoInstance().GetHeadshots(0);
    // The same mission is won twice. A replay counts again, but each win adds exactly one: the
    // count is before + 1, then before + 2.
    for (int win = 1; win <= 2; ++win) {
        Play(*App::User().Regions().FindUniqueIdLevel("RushHour"));
        StartFromTheBriefing();
        Game().Drag("ZoomArea", {0, 260});
        Game().Seconds(1);
        Game().Aim("Accountant/Head");
        Game().Hold("Fire");
        Game().Frames(2);
        Game().Release();
        // The count is read only after the result's total line is there, since it is the won
        // mission that adds the headshots, not the shot itself.
        Game().Wait("TotalLine");
        Game().Seconds(1);
        EXPECT_EQ(PerformanceRewardSaveInfoInstance().GetHeadshots(0), before + win) << "win " << win;
    }
}

TEST(PerformanceRewardSaveInfoSection, KeepsTheFlagAndEachRegionsHeadshotsUnderItsCityKey) {
    PerformanceRewardSaveInfo saved;
    saved.HasPendingCeremonial = true;
    saved.AddHeadshots(2, 7);
    const core::SaveValue section = saved.Save({});
    const core::SaveObject& form = section.AsObject();
    EXPECT_TRUE(form["HasPendingCeremonial"].AsBool());
    // The highest region used has index 2, so three regions are saved. The city keys use the same
    // index counted from 0, which puts the 7 headshots under City2.
    EXPECT_EQ(form["NbRegions"].AsInt(), 3);
    EXPECT_EQ(form["Headshots"].AsObject()["City2"].AsInt(), 7);

    PerformanceRewardSaveInfo loaded;
    loaded.Load(section, {});
    EXPECT_TRUE(loaded.HasPendingCeremonial);
    EXPECT_EQ(loaded.Headshots(), (std::vector{0, 0, 7}));

    // A region without its key counts none; a section without the flag leaves it as it was.
    PerformanceRewardSaveInfo partial;
    // With a size of 2 only City0 and City1 are read: the first is missing and gives 0, the second
    // gives 5. City9 lies beyond the size and is ignored.
    partial.Load(
        core::SaveObject().Set("NbRegions", 2).Set("Headshots", core::SaveObject().Set("City1", 5).Set("City9", 8)),
        {});
    EXPECT_FALSE(partial.HasPendingCeremonial);
    EXPECT_EQ(partial.Headshots(), (std::vector{0, 5}));

    // A negative size empties the counts rather than asking for an impossible array.
    partial.ResizeArray(-1);
    EXPECT_TRUE(partial.Headshots().empty());
}

}  // namespace
}  // namespace karvex::economy
