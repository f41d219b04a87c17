/*
 * Exercises the backend's routes from outside: each test starts a server with the shipped options
 * and talks to it over its socket, its HTTP hosts and its scripts. The usual path is to create a
 * player over HTTP, sign in on the socket, send actions and read the outcome back from the
 * profile. Where no route sets up a state, the test writes it into the server's world directly.
 * The world's data outlives a restart but the sign-in does not, so tests sign in again after one.
 * Days pass by moving the world's clock, not by waiting.
 */
#include <fmt/format.h>

#include <limits>
#include <map>
#include <set>
#include <vector>

#include "base/bytes.h"
#include "base/files.h"
#include "base/length_frames.h"
#include "engine/device/settings.h"
#include "engine/http/http.h"
#include "engine/http/url.h"
#include "framework/net/socket/pelorn_client_wrapper.h"
#include "framework/net/socket/tcp_stream.h"
#include "support/engine/engine_test.h"
#include "support/framework/stand_in_socket.h"

#include "backend/backend.h"
#include "backend/routes/iap.h"

namespace karvex::backend {
namespace {

// The player that `SignUp` creates. Tests that take the first entry of the world's players rely on
// this being the only one.
constexpr const char* UserId = "0f8fad5b-d9cb-469f-a165-70867728950e";

class StandInServices : public StandInSocketTest {
protected:
    StandInServices() { Restart(); }

    // Starts the server anew on the same data. The new connection is not signed in, so a test must
    // authenticate before it uses a player's routes again.
    void Restart() { StartStandIn(ShippedOptions()); }

    // Takes the body as JSON text. It hides the base class's function of the same name, so a call
    // that passes a `JsonValue` has to name the base.
    JsonValue Ask(const std::string& action, const std::string& body = "{}") {
        return StandInSocketTest::Ask(action, JsonValue::Parse(body));
    }

    HttpResponse Web(const std::string& method, const std::string& path, const std::string& body = {},
                     Host host = Host::Game) {
        const auto transfer = http::Send({.method = method, .url = server->Url(host) + path, .body = body});
        // Steps the test's engine until the transfer ends. An error status comes back as a
        // response like any other, so callers can check for 404 or 401.
        StepUntil([&] { return transfer->IsDone(); });
        return transfer->Response();
    }

    std::string Authenticate() {
        return Ask("playerHandler.authenticate", JsonValue::Object({{"userId", UserId}}).Dump())["code"].AsString();
    }

    // Creates the player over HTTP, then signs in on the socket. As creation leaves a known player
    // alone, it also serves as the sign-in after a restart. The `ASSERT` leaves only this helper:
    // a failed sign-in marks the test as failed, but its caller runs on.
    void SignUp(int gems) {
        const JsonValue player = JsonValue::Object({{"userId", UserId}, {"gems", gems}, {"xpLevel", 1}});
        Web("POST", "player/create", JsonValue::Object({{"profile", JsonValue::Object({{"player", player}})}}).Dump());
        ASSERT_EQ(Authenticate(), "KVX-200");
    }

    // Needs a signed-in socket; without one the route answers KVX-401 and there is no profile to
    // read.
    JsonValue Profile() { return Ask("playerHandler.getPlayerProfile")["profile"]; }
};

TEST_F(StandInServices, RefusesStrangersAndUnknownRoutes) {
    // No player has been created yet, so the id is unknown.
    EXPECT_EQ(Authenticate(), "KVX-AUTH-001");
    EXPECT_EQ(Ask("playerHandler.getPlayerProfile")["code"].AsString(), "KVX-401");
    // Answered 404 although nobody is signed in, while the known route above answered 401: the
    // name is looked up before the sign-in is checked.
    EXPECT_EQ(Ask("playerHandler.winTheGame")["code"].AsString(), "KVX-404");
    EXPECT_EQ(Ask("x/../../energies")["code"].AsString(), "KVX-404");
    // The encoded slashes would lead out of the bundle folder to a configuration file; the request
    // must find nothing.
    EXPECT_EQ(Web("GET", "bundles/android/1/..%2F..%2Fconfig%2Fmetagame.json").status, 404);
}

// The world's ban of a player refuses their authentication with the ban's facts in the error's metadata, while it
// lasts; a ban that has run out lets them in.
TEST_F(StandInServices, RefusesABannedPlayerWithTheBansFactsWhileItLasts) {
    const JsonValue player = JsonValue::Object({{"userId", UserId}, {"xpLevel", 1}});
    // Created without `SignUp`, so the first sign-in of this test is the one made under the ban.
    Web("POST", "player/create", JsonValue::Object({{"profile", JsonValue::Object({{"player", player}})}}).Dump());
    // Writes the ban as a record under the player's id, replacing the one before, so each call
    // sets the state for the next sign-in.
    const auto ban = [&](std::int64_t until, bool permanent) {
        server->RunScript(JsonValue::Array({JsonValue::Object(
            {{"setRecord", JsonValue::Object({{"kind", "bans"},
                                              {"id", UserId},
                                              {"value", JsonValue::Object({{"bannedUntil", until},
                                                                           {"permanent", permanent},
                                                                           {"reason", "Impossible shots"}})}})}})}));
    };
    // Sends the request with an error callback of its own, because the ban's facts travel in the
    // error's metadata. An empty result means that no refusal came.
    const auto refusal = [&] {
        std::optional<net::PelornError> error;
        bool answered = false;
        socket->SendRequest(
            "metagame.playerHandler.authenticate", JsonValue::Object({{"userId", UserId}}),
            [&](const JsonValue&) { answered = true; }, [&](const net::PelornError& refused) { error = refused; });
        // Either callback ends the wait, so an accepted sign-in does not run into the time limit.
        StepUntil([&] { return answered || error.has_value(); });
        return error;
    };

    std::int64_t now = 0;
    // Read from the world, since the ban's end is compared with the server's time.
    server->WithWorld([&](World& world) { now = world.UnixNow(); });
    ban(now + 3600, false);
    const std::optional<net::PelornError> refused = refusal();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Code, "KVX-AUTH-003");
    ASSERT_TRUE(refused->Metadata);
    // Metadata values are strings: the end as decimal digits, the flag as a capitalised word.
    EXPECT_EQ(refused->Metadata->at("banned_until"), std::to_string(now + 3600));
    EXPECT_EQ(refused->Metadata->at("permanent_ban"), "False");
    EXPECT_EQ(refused->Metadata->at("ban_reason"), "Impossible shots");
    EXPECT_TRUE(refused->Metadata->contains("serverVersion"));

    // An end of 0 lies long in the past, yet the permanent flag keeps the ban in force.
    ban(0, true);
    ASSERT_TRUE(refusal());
    ban(now - 1, false);
    EXPECT_FALSE(refusal()) << "the ban has run out";
}

TEST_F(StandInServices, OwnsGemsAndKeepsThemAcrossARestart) {
    SignUp(30);
    // Currency type 2 pays in gems: 20 of the 30 are taken.
    const std::string purchase = R"({"itemPurchase": {"itemId": "rifle", "currencyType": 2, "cost": {"gems": 20}}})";
    EXPECT_EQ(Ask("itemHandler.purchaseWeapon", purchase)["code"].AsString(), "KVX-200");
    // Only 10 gems are left for a price of 20, so the second purchase is refused.
    EXPECT_EQ(Ask("itemHandler.purchaseGear", purchase)["code"].AsString(), "KVX-403");

    Restart();
    SignUp(999);  // creating a known player again changes nothing
    const JsonValue profile = Profile();
    // 10 is 30 less the rifle, so neither the restart nor the second creation with 999 touched the
    // balance.
    EXPECT_EQ(profile["player"]["gems"].AsInt(), 10);
    EXPECT_EQ(profile["weapons"].At(0)["weaponId"].AsString(), "rifle");
    // The refused gear purchase must not have left its item behind.
    for (const JsonValue& gear : profile["gears"].Items()) EXPECT_NE(gear["gearId"].AsString(), "rifle");
}

TEST_F(StandInServices, SellsPremiumsRifleOnlyToASubscriber) {
    SignUp(30);
    const std::string purchase = R"({"itemPurchase": {"itemId": "Merlin", "currencyType": 2, "cost": {"gems": 20}}})";
    EXPECT_EQ(Ask("itemHandler.purchaseWeapon", purchase)["code"].AsString(), "KVX-403");
    // The refusal came before any payment.
    EXPECT_EQ(Profile()["player"]["gems"].AsInt(), 30);
    // A premium that ends a day from now makes the player a subscriber at once, without a new
    // sign-in.
    server->WithWorld([](World& world) { world.players.begin()->second.info.premiumExpiry = world.UnixNow() + 86400; });
    EXPECT_EQ(Ask("itemHandler.purchaseWeapon", purchase)["code"].AsString(), "KVX-200");
    // The same request as before, now accepted: 30 - 20.
    EXPECT_EQ(Profile()["player"]["gems"].AsInt(), 10);
    // A name that leaves the weapons' folder names no weapon of the content, and no rule of one.
    const std::string odd = R"({"itemPurchase": {"itemId": "../App", "currencyType": 2, "cost": {"gems": 0}}})";
    EXPECT_EQ(Ask("itemHandler.purchaseWeapon", odd)["code"].AsString(), "KVX-200");
}

// A new player owns the outfit that the game dresses them in, and a player whom the stand-in registered without it is
// given it at the next sign-in, keeping on what they wear. A slot's default item is worn where nothing else is, and is
// never marked so, even when a migrating game sends it as worn: the game compares only what is worn beyond the
// defaults, and would otherwise send its equipment again at every sync.
TEST_F(StandInServices, GivesTheStartingOutfitToAPlayerWhoOwnsNoneOfIt) {
    const char* plainShirt = "6ea2000a";
    const char* faceB = "6ea20005";  // of tier 0, and no slot's default
    const char* combatHelmet = "6ea2002a";
    // Maps each owned item to whether it is marked as worn, so a whole wardrobe can be compared in
    // one step.
    const auto gears = [&] {
        std::map<std::string, bool> owned;
        for (const JsonValue& gear : Profile()["gears"].Items()) {
            owned[gear["gearId"].AsString()] = gear["isEquipped"].AsBool();
        }
        return owned;
    };
    // Reads the player's own score from a power leaderboard, which reflects what the server
    // regards as worn or collected.
    const auto power = [&](const char* kind) {
        return Ask("powerLeaderboardsHandler.getLeaderboard",
                   JsonValue::Object({{"leaderboardKind", kind}, {"leaderboardScope", "global"}})
                       .Dump())["leaderboard"]["player"]["score"]
            .AsInt64();
    };

    SignUp(0);
    const std::map<std::string, bool> outfit = gears();
    EXPECT_EQ(outfit.size(), 15U);
    EXPECT_TRUE(outfit.contains(plainShirt));
    EXPECT_TRUE(outfit.contains(faceB));
    // The defaults are worn, as the power below shows, but carry no mark.
    EXPECT_TRUE(std::ranges::none_of(outfit, [](const auto& gear) { return gear.second; }));
    const std::int64_t worn = power("currentGearPower");
    EXPECT_GT(worn, 0) << "the defaults are worn";
    EXPECT_GT(power("gearsCollectionPower"), worn) << "the faces that are not worn count in the collection";
    // Not a slot's default, so this face gets a mark when it is worn.
    EXPECT_EQ(Ask("itemHandler.equipGear", JsonValue::Object({{"gearId", faceB}}).Dump())["code"].AsString(),
              "KVX-200");
    EXPECT_TRUE(gears().at(faceB));
    // Puts the wardrobe back as it was, so that the comparison after the restart can be exact.
    Ask("itemHandler.equipGear", R"({"gearId": "6ea20004"})");  // back to the default face
    Restart();
    SignUp(0);
    // A second sign-in neither adds an item nor marks one.
    EXPECT_EQ(gears(), outfit) << "given once";

    // Stands for a player registered without the outfit: one helmet, worn, and nothing else.
    server->WithWorld([&](World& world) { world.FindPlayer(UserId)->gears = {Gear{combatHelmet, true}}; });
    // The outfit is given at sign-in, so a new connection is needed to trigger it.
    Restart();
    ASSERT_EQ(Authenticate(), "KVX-200");
    std::map<std::string, bool> healed = outfit;
    // Expected are all 15 items of the outfit plus the helmet, which stays on.
    healed[combatHelmet] = true;
    EXPECT_EQ(gears(), healed);

    // A second player, who arrives by migration and never signs in on this socket.
    const char* migrating = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
    // The shirt is sent as worn on purpose, to show that the mark is dropped for a default item.
    const JsonValue sent = JsonValue::Object(
        {{"player", JsonValue::Object({{"userId", migrating}})},
         {"gears", JsonValue::Array({JsonValue::Object({{"gearId", plainShirt}, {"isEquipped", true}})})}});
    Web("POST", "player/migrate", JsonValue::Object({{"profile", sent}}).Dump());
    server->WithWorld([&](World& world) {
        const std::vector<Gear>& migrated = world.FindPlayer(migrating)->gears;
        // The player owns one item of the outfit already, so the other 14 are not added.
        ASSERT_EQ(migrated.size(), 1U) << "the game sent its own outfit";
        EXPECT_EQ(migrated[0].gearId, plainShirt);
        // Sent as true, kept as false.
        EXPECT_FALSE(migrated[0].isEquipped);
    });
}

// One item is worn in each slot: putting one on takes the slot's other item off, default gear included, and leaves the
// other slots as they were.
TEST_F(StandInServices, WearsOneGearItemInEachSlot) {
    SignUp(0);
    const char* combatHelmet = "6ea2002a";
    const char* assaultHelmet = "6ea2002b";
    const char* goggles = "6ea2002d";
    // Currency type 0 charges nothing, which is why a player with no gems can buy all three.
    for (const char* gear : {combatHelmet, assaultHelmet, goggles}) {
        Ask("itemHandler.purchaseGear",
            JsonValue::Object({{"itemPurchase", JsonValue::Object({{"itemId", gear}, {"currencyType", 0}})}}).Dump());
    }
    const auto equip = [&](const char* gear) {
        EXPECT_EQ(Ask("itemHandler.equipGear", JsonValue::Object({{"gearId", gear}}).Dump())["code"].AsString(),
                  "KVX-200");
    };
    // Holds only marked items; a default that is worn without a mark does not show here.
    const auto worn = [&] {
        std::set<std::string> ids;
        for (const JsonValue& gear : Profile()["gears"].Items()) {
            if (gear["isEquipped"].AsBool()) ids.insert(gear["gearId"].AsString());
        }
        return ids;
    };
    equip(assaultHelmet);
    equip(goggles);
    // The two helmets share a slot and the goggles have another, so this takes off the assault
    // helmet alone.
    equip(combatHelmet);
    EXPECT_EQ(worn(), (std::set<std::string>{combatHelmet, goggles}));
    equip(combatHelmet);  // again: still worn
    EXPECT_EQ(worn(), (std::set<std::string>{combatHelmet, goggles}));
    // Choosing a default clears the slot's mark, and the goggles stay.
    equip("6ea20001");  // the bare head, which is worn without being marked
    EXPECT_EQ(worn(), (std::set<std::string>{goggles}));
    // The list states the whole outfit: the goggles are not in it and come off. Of the two entries
    // for the head, the helmet, which comes later, is the one worn.
    Ask("itemHandler.equipItems",
        JsonValue::Object({{"equippedWeaponId", ""}, {"equippedGearIds", JsonValue::Array({"6ea20001", combatHelmet})}})
            .Dump());
    EXPECT_EQ(worn(), (std::set<std::string>{combatHelmet}));
}

// The game sends a charged request again when it did not hear the answer: the same charge is handled once, and its
// repetition answers as the first did, a refusal included, and changes nothing.
TEST_F(StandInServices, HandlesEachChargeOnceAndAnswersItsRepetitionAsTheFirstTime) {
    // Enough for each purchase but the bow at 5000.
    SignUp(1060);
    // The upgrades and claims below need a rifle and a helmet that the player owns. These two
    // purchases carry no charge id and cost nothing.
    Ask("itemHandler.purchaseWeapon", R"({"itemPurchase": {"itemId": "rifle", "currencyType": 0}})");
    Ask("itemHandler.purchaseGear", R"({"itemPurchase": {"itemId": "helmet", "currencyType": 0}})");
    const struct {
        const char* route;
        const char* body;
    } charged[] = {
        {"itemHandler.purchaseWeapon",
         R"({"itemPurchase": {"chargeId": "c1", "itemId": "pistol", "currencyType": 2, "cost": {"gems": 200}}})"},
        {"itemHandler.purchaseWeapon",  // refused: the game never showed it as bought
         R"({"itemPurchase": {"chargeId": "c2", "itemId": "bow", "currencyType": 2, "cost": {"gems": 5000}}})"},
        {"itemHandler.upgradeWeapon",
         R"({"weaponId": "rifle", "itemPurchase": {"chargeId": "c3", "itemId": "Barrel", "currencyType": 2,
             "cost": {"gems": 30}}})"},
        {"itemHandler.claimWeaponUpgrade",
         R"({"weaponId": "rifle", "ItemPurchase": {"chargeId": "c4", "itemId": "Barrel", "currencyType": 2,
             "playerGems": 700}})"},
        {"itemHandler.purchaseGear",
         R"({"itemPurchase": {"chargeId": "c5", "itemId": "vest", "currencyType": 2, "cost": {"gems": 40}}})"},
        {"itemHandler.upgradeGear",
         R"({"itemPurchase": {"chargeId": "c6", "itemId": "helmet", "currencyType": 2, "cost": {"gems": 10}}})"},
        {"itemHandler.claimGearUpgrade",
         R"({"itemPurchase": {"chargeId": "c7", "itemId": "helmet", "currencyType": 2, "playerGems": 600}})"},
        {"itemHandler.purchaseConsumable",
         R"({"itemPurchase": {"chargeId": "c8", "itemId": "medkit", "currencyType": 2, "cost": {"gems": 5}}})"},
        {"itemHandler.purchaseSpecialBulletOffer",
         R"({"itemPurchase": {"chargeId": "c9", "offerId": "sb_card_piercer", "currencyType": 2,
             "cost": {"gems": 30}}})"},
        {"playerHandler.buyEnergy", R"({"chargeId": "c10", "energyType": "singlePlayer", "currencyType": 2})"},
    };
    // Each request is sent twice, and the second must neither be worked out anew nor change the
    // profile.
    for (const auto& [route, body] : charged) {
        const JsonValue first = Ask(route, body);
        const JsonValue before = Profile();
        // With 5000 more gems the refused bow would be affordable, so a repetition that was judged
        // again would succeed and be noticed. The gems also change any balance that would be
        // worked out afresh.
        server->WithWorld([](World& world) { world.players.begin()->second.info.gems += 5000; });
        EXPECT_EQ(Ask(route, body), first) << route << " " << body;
        // Takes the extra gems back, so the profile must match exactly. A repeated claim that set
        // the balance again would show here as a difference.
        server->WithWorld([](World& world) { world.players.begin()->second.info.gems -= 5000; });
        EXPECT_EQ(Profile(), before) << route << " " << body;
    }
    // 1060 - 200 for the pistol leaves 860, and the rifle's upgrade 830. The first claim sets 700;
    // the vest and the helmet's upgrade take 50. The second claim sets 600; the medkit takes 5,
    // the bullets 30 and the energy 15.
    EXPECT_EQ(Profile()["player"]["gems"].AsInt(), 550);  // the claims leave the gems that the game has left
    // The charges that the game settles later are taken only if no request took them.
    Ask("itemHandler.settleCharges", R"({"charges": {"c1": {"gems": 200}, "c2": {"gems": 5000}, "c11": {"gems": 1}}})");
    // Only c11 is new, for 1 gem. c1 was paid before, and c2 counts as handled although it was
    // refused.
    EXPECT_EQ(Profile()["player"]["gems"].AsInt(), 550 - 1);
}

// An upgrade counts in every score from its purchase: the item's score that the purchase answers, the item asked
// again, the lists, the totals and the power leaderboard agree while it is on its way, and its delivery adds nothing.
TEST_F(StandInServices, CountsAnUpgradeInEveryScoreFromItsPurchase) {
    // One weapon and one gear item are enough here: each total must then equal its single item's
    // score.
    SignUp(0);
    const char* helmet = "6ea2002a";
    // The starting outfit's part of the gear totals, which nothing here changes.
    const std::int64_t outfit = Ask("powerScoreHandler.getTotalPowerScore")["powerScore"]["totalGearScore"].AsInt64();
    Ask("itemHandler.purchaseWeapon", R"({"itemPurchase": {"itemId": "Badger", "currencyType": 0}})");
    Ask("itemHandler.purchaseGear",
        JsonValue::Object({{"itemPurchase", JsonValue::Object({{"itemId", helmet}, {"currencyType", 0}})}}).Dump());
    // `scores` fills the fields by position, so their order matters. The defaulted comparison
    // covers all seven, and one check therefore catches any score that disagrees.
    struct Scores {
        std::int64_t weapon, weaponListed, gear, gearListed, weapons, gears, leaderboard;
        bool operator==(const Scores&) const = default;
    };
    // Searches the list by id, since it holds the starting outfit as well. The answer -1 marks an
    // absent item and cannot pass for a score.
    const auto listedGearScore = [&] {
        for (const JsonValue& score : Ask("powerScoreHandler.getAllGearsPowerScore")["scores"].Items()) {
            if (score["id"].AsString() == helmet) return score["score"].AsInt64();
        }
        return std::int64_t{-1};
    };
    // Asks each route afresh at every call, and takes the starting outfit's part off the gear
    // total and the leaderboard, so that both compare with the one helmet.
    const auto scores = [&] {
        const JsonValue totals = Ask("powerScoreHandler.getTotalPowerScore")["powerScore"];
        return Scores{
            Ask("powerScoreHandler.getWeaponPowerScore", R"({"id": "Badger"})")["itemScore"]["score"].AsInt64(),
            Ask("powerScoreHandler.getAllWeaponsPowerScore")["scores"].At(0)["score"].AsInt64(),
            Ask("powerScoreHandler.getGearPowerScore", JsonValue::Object({{"id", helmet}}).Dump())["itemScore"]["score"]
                .AsInt64(),
            listedGearScore(),
            totals["totalWeaponScore"].AsInt64(),
            totals["totalGearScore"].AsInt64() - outfit,
            Ask("powerLeaderboardsHandler.getLeaderboard",
                R"({"leaderboardKind": "totalCollectionPower", "leaderboardScope": "global"})")["leaderboard"]["player"]
                                                                                               ["score"]
                                                                                                   .AsInt64() -
                outfit,
        };
    };
    const Scores before = scores();
    // Scores of 0 would make the later comparisons hold without proving anything.
    ASSERT_GT(before.weapon, 0);
    ASSERT_GT(before.gear, 0);
    // Before any upgrade, the item, its list entry and its total agree for both kinds, and the
    // leaderboard holds their sum.
    EXPECT_EQ(before, (Scores{before.weapon, before.weapon, before.gear, before.gear, before.weapon, before.gear,
                              before.weapon + before.gear}));

    const JsonValue weapon = Ask("itemHandler.upgradeWeapon",
                                 R"({"weaponId": "Badger", "itemPurchase": {"itemId": "Barrel", "currencyType": 0}})");
    const std::int64_t upgradedWeapon = weapon["weapon"]["powerScore"].AsInt64();
    EXPECT_EQ(upgradedWeapon, before.weapon + 40);  // one level of one part
    const JsonValue gear =
        Ask("itemHandler.upgradeGear",
            JsonValue::Object({{"itemPurchase", JsonValue::Object({{"itemId", helmet}, {"currencyType", 0}})}}).Dump());
    const std::int64_t upgradedGear = gear["gear"]["powerScore"].AsInt64();
    EXPECT_GT(upgradedGear, before.gear);
    // Built from the scores that the purchases answered, so that the other routes are measured
    // against them.
    const Scores onTheirWay{upgradedWeapon,
                            upgradedWeapon,
                            upgradedGear,
                            upgradedGear,
                            upgradedWeapon,
                            upgradedGear,
                            upgradedWeapon + upgradedGear};
    // Nothing is delivered yet, and still each route counts both upgrades.
    EXPECT_EQ(scores(), onTheirWay);

    // The game's sync brings the weapon's delivery time before the delivery; then both are delivered.
    Ask("itemHandler.syncItems",
        R"({"weapons": [{"weaponId": "Badger", "upgrades": {"Barrel": {"level": 0, "deliveryTimeUnix": 4102444800}}}]})");
    // The report has level 0 with a delivery still to come, which must not take the purchased
    // level away.
    EXPECT_EQ(scores(), onTheirWay);
    Ask("itemHandler.claimWeaponUpgrade",
        R"({"weaponId": "Badger", "ItemPurchase": {"itemId": "Barrel", "currencyType": 0}})");
    Ask("itemHandler.claimGearUpgrade",
        JsonValue::Object({{"itemPurchase", JsonValue::Object({{"itemId", helmet}, {"currencyType", 0}})}}).Dump());
    // The delivered level was counted from its purchase, so the claims change no score.
    EXPECT_EQ(scores(), onTheirWay);

    // A sync that reports the weapon as it was before, with no delivery on its way (a restored save), is believed.
    Ask("itemHandler.upgradeWeapon",
        R"({"weaponId": "Badger", "itemPurchase": {"itemId": "Barrel", "currencyType": 0}})");
    Ask("itemHandler.syncItems", R"({"weapons": [{"weaponId": "Badger", "upgrades": {"Barrel": {"level": 0}}}]})");
    // A report of level 0 without a delivery takes back both the delivered level and the one just
    // bought.
    EXPECT_EQ(scores().weapons, before.weapon);
}

TEST_F(StandInServices, AVideoShortensAWeaponPartsDeliveryBeforeTheGameReportsIt) {
    SignUp(0);
    Ask("itemHandler.purchaseWeapon", R"({"itemPurchase": {"itemId": "Badger", "currencyType": 0}})");
    // The part as the profile shows it, which can differ from what the server knows to be on its
    // way.
    const auto muzzle = [&] {
        for (const JsonValue& weapon : Profile()["weapons"].Items()) {
            if (weapon["weaponId"].AsString() == "Badger") return weapon["upgrades"]["Muzzle"];
        }
        return JsonValue();
    };
    // Each purchase needs a charge id of its own; with a repeated one the server would answer as
    // it did the first time and buy nothing.
    const auto buy = [&](int charge) {
        const JsonValue purchase =
            JsonValue::Object({{"itemId", "Muzzle"}, {"currencyType", 0}, {"chargeId", std::to_string(charge)}});
        Ask("itemHandler.upgradeWeapon",
            JsonValue::Object({{"weaponId", "Badger"}, {"itemPurchase", purchase}}).Dump());
    };
    // Names the base's `Ask`, since the fixture's takes text and not a `JsonValue`.
    const auto speedUp = [&] {
        return StandInSocketTest::Ask("itemHandler.speedUpUpgradeDelivery",
                                      JsonValue::Parse(R"({"upgradableItemID": "Badger", "weaponPartID": "Muzzle"})"));
    };
    std::int64_t before = 0;
    // The reference for the delivery time reported and checked at the end.
    server->WithWorld([&](World& world) { before = world.UnixNow(); });

    // The content's first two levels arrive at once: nothing of them is on its way to shorten.
    buy(1);
    buy(2);
    EXPECT_EQ(speedUp()["code"].AsString(), "KVX-404");
    // The third is shipped for 30 s, and the shipped section halves what is left of it. The weapon's record, which
    // the game rebuilds its own from, learns of neither until the game reports its weapons.
    buy(3);
    // Half of 30 s. The tolerance of 2 covers the seconds that may pass between the purchase and
    // the request.
    EXPECT_NEAR(speedUp()["newRemainingTime"].AsDouble(), 15, 2);
    // Half of the 15 s left is 7.5, which the tolerance around 7 includes.
    EXPECT_NEAR(speedUp()["newRemainingTime"].AsDouble(), 7, 2) << "what is left is cut again";
    // No delivery time stands in the weapon's record, although one is running on the server.
    EXPECT_LT(muzzle()["deliveryTimeUnix"].AsInt64(), 1);
    EXPECT_EQ(muzzle()["level"].AsInt(), 0);

    // Claimed, nothing is on its way; the fourth level counts the three bought before it, and is shipped for 90 s.
    Ask("itemHandler.claimWeaponUpgrade",
        R"({"weaponId": "Badger", "ItemPurchase": {"itemId": "Muzzle", "currencyType": 0, "chargeId": "4"}})");
    // The claim ended the delivery, so there is nothing left to shorten.
    EXPECT_EQ(speedUp()["code"].AsString(), "KVX-404");
    buy(5);
    // Half of the fourth level's 90 s.
    EXPECT_NEAR(speedUp()["newRemainingTime"].AsDouble(), 45, 2);

    // The game's report carries its own deliveries, and the video shortens the one it reports: 40 % off a delivery
    // of 5 to 30 minutes.
    Ask("itemHandler.syncItems", JsonValue::Object({{"weapons", JsonValue::Parse(fmt::format(
                                                                    R"([{{"weaponId": "Badger", "upgrades":
                                                                        {{"Muzzle": {{"level": 3, "deliveryTimeUnix": {}}}}}}}])",
                                                                    before + 1000))}})
                                     .Dump());
    // 1000 s is between 5 and 30 minutes, and 40 % off leaves 600.
    EXPECT_NEAR(speedUp()["newRemainingTime"].AsDouble(), 600, 3);
    // A delivery that the game reported is in the record, so the shortened time is written back
    // there and shows in the profile.
    EXPECT_NEAR(static_cast<double>(muzzle()["deliveryTimeUnix"].AsInt64() - before), 600, 3);
}

TEST_F(StandInServices, RewardsEachLevelOnce) {
    SignUp(0);
    // The player starts at level 1 without gems, so the amount answered can only come from the
    // levels up to 4.
    const int gems = Ask("playerHandler.levelUp", R"({"level": 4})")["gems"].AsInt();
    EXPECT_GT(gems, 0);
    // The same level reported again must answer the same amount, not a higher one.
    EXPECT_EQ(Ask("playerHandler.levelUp", R"({"level": 4})")["gems"].AsInt(), gems);
}

// What the stand-in grants once is listed among the player's claims, whatever feature grants it, so that a check of
// the game's save can see every grant; a refused second claim lists nothing more.
TEST_F(StandInServices, RecordsEachOneTimeGrantAmongTheClaims) {
    SignUp(0);
    // Both features have to be enabled for their claims to be open.
    server->WithWorld([](World& world) {
        for (const char* section : {"loginRewards", "battlePass"})
            world.backendConfig.Set(section, JsonValue::Object({{"enabled", true}}));
    });
    // Reports a later region, which puts the mission that the login rewards wait for behind the
    // player. Without it the check-in would answer no tracks.
    Ask("playerHandler.syncPlayerCampaign", R"({"topRegion": 1, "topSpecOps": -1, "topPrimary": 0})");
    const JsonValue tracks = Ask("loginRewards.checkin")["playerTracks"];
    ASSERT_GT(tracks.Size(), 0u);
    // The check-in names the first day's claimable, and only that id can be claimed.
    const std::string day = tracks.At(0)["rewards"].At(0)["claimableId"].AsString();
    const std::string claim = JsonValue::Object({{"claimableId", day}}).Dump();
    Ask("battlePassHandler.get");
    // The second round repeats each claim and must record nothing.
    for (int twice = 0; twice < 2; ++twice) {
        Ask("claimableHandler.applyClaim", claim);
        Ask("battlePassHandler.claimMilestone", R"({"milestoneIndex": 0})");
        Ask("playerHandler.levelUp", R"({"level": 3})");
    }
    server->WithWorld([&](World& world) {
        const std::vector<std::string> claims = world.claims.ClaimsOf(UserId);
        // Level 3 reached from level 1 lists levels 2 and 3 apart, one claim for each level.
        EXPECT_EQ(std::set<std::string>(claims.begin(), claims.end()),
                  (std::set<std::string>{"loginRewards:" + tracks.At(0)["id"].AsString() + ":day0",
                                         "battlePass:season-1:milestone0", "levelUp:level2", "levelUp:level3"}));
        // The set above hides duplicates, so the count is what shows that no claim was recorded
        // twice.
        EXPECT_EQ(claims.size(), 4u);
    });
}

// The login rewards wait for the fourth mission of the first city, the first after the tutorial's rifle: until the
// game reports it won, a check-in names that mission and answers no track, and reaches no day of one.
TEST_F(StandInServices, HoldsTheLoginRewardsBackUntilTheRequiredMissionIsWon) {
    SignUp(0);
    // Called again after the restart below, so that the feature is on in the restarted server too.
    const auto switchOn = [&] {
        server->WithWorld(
            [](World& world) { world.backendConfig.Set("loginRewards", JsonValue::Object({{"enabled", true}})); });
    };
    switchOn();
    // `region` counts from 0. `primary` is the number of missions won there: 3 still holds the
    // rewards back, 4 opens them.
    const auto report = [&](int region, int primary) {
        Ask("playerHandler.syncPlayerCampaign",
            JsonValue::Object({{"topRegion", region}, {"topSpecOps", -1}, {"topPrimary", primary}}).Dump());
    };
    // The requirement in the answer counts from 1, so region 1 is the one that the reports call 0.
    const auto expectHeld = [&](const std::string& when) {
        const JsonValue answer = Ask("loginRewards.checkin");
        EXPECT_EQ(answer["playerTracks"].Size(), 0u) << when;
        EXPECT_EQ(answer["minimumLevelRequirement"]["region"].AsInt(), 1) << when;
        EXPECT_EQ(answer["minimumLevelRequirement"]["level"].AsInt(), 4) << when;
    };
    expectHeld("no campaign reported");
    // Two missions won, two short of the requirement.
    report(0, 2);
    expectHeld("the tutorial's missions won, its rifle not yet bought");
    report(0, 3);
    expectHeld("mission 4 reached but not won");

    report(0, 4);
    const JsonValue opened = Ask("loginRewards.checkin");
    // The requirement leaves the answer once it is met, so its presence alone tells the game that
    // the rewards are held back.
    EXPECT_FALSE(opened.Contains("minimumLevelRequirement"));
    ASSERT_GT(opened["playerTracks"].Size(), 0u);
    const JsonValue days = opened["playerTracks"].At(0)["rewards"];
    EXPECT_EQ(days.At(0)["status"].AsInt(), 1) << "the first day is reached on the check-in that opens the track";
    // The three earlier check-ins must not have been saved up as days.
    EXPECT_EQ(days.At(1)["status"].AsInt(), 0) << "the held-back check-ins reached no day";

    // Kept with the player, and a later city has the mission behind it whatever its own top mission is.
    Restart();
    switchOn();
    ASSERT_EQ(Authenticate(), "KVX-200");
    // Nothing was reported since the restart, so the stored campaign has to meet the requirement.
    EXPECT_GT(Ask("loginRewards.checkin")["playerTracks"].Size(), 0u);
    // No mission of the next region is won, yet the rewards stay open: the region is compared
    // before the mission.
    report(1, 0);
    EXPECT_GT(Ask("loginRewards.checkin")["playerTracks"].Size(), 0u);
}

TEST_F(StandInServices, AWonTournamentMissionCountsTowardsItsAchievementAndALostOneDoesNot) {
    SignUp(0);
    // Reads the state of the achievement's first step: 1 while in progress, 2 when its reward
    // waits, 3 once it is collected.
    const auto firstStep = [&] {
        const JsonValue answer = Ask("achievementsHandler.updateAchievements", R"({"achievementTypes": [8]})");
        return answer["achievements"]["8"]["steps"].At(0)["stepStatus"].AsInt();
    };
    // A lost mission is reported with a score and must still leave the step unfinished.
    Ask("zivazAruHandler.reportLevelResult", R"({"result": {"scoreDelta": 120, "won": false}})");
    EXPECT_EQ(firstStep(), 1) << "in progress";
    // A reward cannot be collected ahead of its step.
    EXPECT_EQ(Ask("achievementsHandler.collectStepRewards", R"({"achievement": 8, "step": 0})")["code"].AsString(),
              "KVX-ACH-004");
    // One win is enough for the first step.
    Ask("zivazAruHandler.reportLevelResult", R"({"result": {"scoreDelta": 300, "won": true}})");
    EXPECT_EQ(firstStep(), 2) << "completed: its reward waits";
    const JsonValue collected = Ask("achievementsHandler.collectStepRewards", R"({"achievement": 8, "step": 0})");
    EXPECT_EQ(collected["code"].AsString(), "KVX-200");
    EXPECT_EQ(firstStep(), 3) << "collected";
}

TEST_F(StandInServices, TheZivazAruMetricsAddUpTheTournamentLevelsReported) {
    SignUp(0);
    // Asks for two counted metrics and one that is not counted, in the same request.
    const auto metrics = [&] {
        return Ask("metricsHandler.getMetrics",
                   R"({"metrics": {"zaru_kills": [], "zaru_headshots": [], "zaru_bronze": []}})")["metrics"];
    };
    EXPECT_EQ(metrics()["zaru_kills"].AsInt(), 0) << "nothing before the first level";
    // Left out rather than answered as 0, so the game can tell an unknown metric from an empty
    // one.
    EXPECT_FALSE(metrics().Contains("zaru_bronze")) << "what the stand-in does not count is left out";
    Ask("zivazAruHandler.reportLevelResult", R"({"result": {"scoreDelta": 120, "kills": 4, "headshots": 1}})");
    // Headshots are some of the kills: a report of more is held to them.
    Ask("zivazAruHandler.reportLevelResult", R"({"result": {"scoreDelta": 90, "kills": 2, "headshots": 9}})");
    // 4 + 2.
    EXPECT_EQ(metrics()["zaru_kills"].AsInt(), 6);
    // 1 from the first report and 2 from the second, whose 9 headshots are cut to its 2 kills.
    EXPECT_EQ(metrics()["zaru_headshots"].AsInt(), 3);
}

TEST_F(StandInServices, ScriptsAddPlayersAndClansAndActAsThem) {
    SignUp(0);
    // The script answers one result for each step in order, so the index in `made` is the step's
    // position. Steps name players by their current name: after the fourth, Bob can be reached
    // only as Robert.
    const JsonValue made = server->RunScript(JsonValue::Parse(R"([
        {"addPlayer": {"name": "Alice", "countryCode": "DE", "scores": {"arena": 700}}},
        {"addPlayer": {"name": "Bob", "countryCode": "FR", "scores": {"arena": 300}}},
        {"addClan": {"name": "Test Squad", "owner": "Alice", "members": ["Bob"]}},
        {"as": "Bob", "route": "metagame.playerHandler.changeName", "body": {"name": "Robert"}},
        {"as": "Robert", "route": "metagame.playerHandler.changeName", "body": {"name": " "}}
    ])"));
    EXPECT_EQ(made.At(3)["code"].AsString(), "KVX-200");
    // A route that refuses puts its code into the step's result; it does not stop the script.
    EXPECT_EQ(made.At(4)["code"].AsString(), "KVX-PLAYER-001");

    std::string alice;
    server->WithWorld([&](World& world) {
        const std::vector<RankedPlayer> top = world.rankings.Top("arena", 5);
        // Five places were asked for and two come back: the signed-up player has no arena score
        // and is not ranked.
        ASSERT_EQ(top.size(), 2U);
        // The ranking shows the new name and the squad, although the score was set before either.
        EXPECT_EQ(top[1].name, "Robert");
        EXPECT_EQ(top[1].clanName, "Test Squad");
        // The clan step answers the clan's id, and its owner comes first among the members.
        EXPECT_EQ(world.clans.Members(made.At(2).AsString()).front().name, "Alice");
        alice = top[0].publicId;
    });
    // The game's player sees the others through the usual routes.
    const JsonValue profile =
        Ask("playerHandler.getPlayerPublicProfile", JsonValue::Object({{"publicId", alice}}).Dump());
    EXPECT_EQ(profile["name"].AsString(), "Alice");
    EXPECT_EQ(profile["countryCode"].AsString(), "DE");
    // A step that the script does not know throws, unlike a refusal by a route; so does a player
    // that nobody is called, with an error of another kind.
    EXPECT_THROW(server->RunScript(JsonValue::Parse(R"([{"fly": {}}])")), ArgumentError);
    EXPECT_THROW(server->RunScript(JsonValue::Parse(R"([{"as": "Nobody", "route": "x"}])")), KeyNotFoundError);
}

/// The player's own profile names their squad, which the game takes at each launch, and names none once they leave it.
TEST_F(StandInServices, TellsThePlayerTheirSquadInTheirProfile) {
    SignUp(0);
    EXPECT_EQ(Profile()["player"]["clanId"].AsString(), "");
    // Members can be given by id as well as by name, which is how the signed-up player, added
    // without a name, gets into the squad.
    const std::string script = R"([{"addPlayer": {"name": "Alice"}},
        {"addClan": {"name": "Night Owls", "owner": "Alice", "members": [")" +
                               std::string(UserId) + R"("]}}])";
    // The second step's result is the new clan's id.
    const std::string clanId = server->RunScript(JsonValue::Parse(script)).At(1).AsString();
    const JsonValue player = Profile()["player"];
    EXPECT_EQ(player["clanId"].AsString(), clanId);
    EXPECT_EQ(player["clanName"].AsString(), "Night Owls");
    // Removed in the world directly; the next profile must show it without a new sign-in.
    server->WithWorld([&](World& world) { world.clans.RemoveMembership(clanId, UserId); });
    EXPECT_EQ(Profile()["player"]["clanId"].AsString(), "");
    // The name goes together with the id.
    EXPECT_EQ(Profile()["player"]["clanName"].AsString(), "");
}

TEST_F(StandInServices, SetSomeKeysOfAPlayersFeatureAndKeepTheRest) {
    SignUp(0);
    // `values` overwrites the keys it names, and `add` adds to a number. The later steps name only
    // some keys, so the rest must survive them.
    const JsonValue ids = server->RunScript(JsonValue::Parse(R"([{"addPlayer": {"name": "Alice"}},
        {"addPlayer": {"name": "Bob"}},
        {"setFeature": {"player": "Alice", "feature": "pvp", "values": {"trophies": 400, "collected": ["feature-squad"]}}},
        {"setFeature": {"player": "Alice", "feature": "pvp", "values": {"trophies": 450}, "add": {"wins": 2}}},
        {"setFeature": {"player": "Alice", "feature": "pvp", "add": {"wins": 3}}}])"));
    server->WithWorld([&](World& world) {
        const Player& alice = *world.FindPlayer(ids.At(0).AsString());
        // Overwritten, from 400 to 450.
        EXPECT_EQ(alice.features.at("pvp")["trophies"].AsInt(), 450);
        EXPECT_EQ(alice.features.at("pvp")["wins"].AsInt(), 5) << "added to nothing, then to 2";
        // Set by the first step alone and named by none after it.
        EXPECT_EQ(alice.features.at("pvp")["collected"].At(0).AsString(), "feature-squad");
        // Setting a feature for Alice creates none for Bob.
        EXPECT_FALSE(world.FindPlayer(ids.At(1).AsString())->features.contains("pvp"));
    });
    EXPECT_THROW(server->RunScript(JsonValue::Parse(R"([{"setFeature": {"player": "Nobody", "feature": "pvp"}}])")),
                 KeyNotFoundError);
}

TEST_F(StandInServices, PlacesEachDeviceInOneGroupOfAnExperimentAndServesItThatGroupsConfiguration) {
    // The device names itself in the query; the player's sign-in plays no part here.
    const auto configurationOf = [&](const std::string& device) {
        return JsonValue::Parse(Web("GET", "config?fiu=" + device).body);
    };
    // Looks the test up by name in the served configuration, and answers an empty string when the
    // device takes no part in it.
    const auto groupOf = [](const JsonValue& configuration) {
        for (const JsonValue& test : configuration["VornABTests"]["tests"].Items()) {
            if (test["name"].AsString() == "VaultExtraDiamonds") return test["group"].AsString();
        }
        return std::string();
    };
    std::map<std::string, int> devicesOfGroup;
    // Enough devices for both groups to fill.
    for (int device = 0; device < 40; ++device) {
        const JsonValue configuration = configurationOf("device-" + std::to_string(device));
        const std::string group = groupOf(configuration);
        ++devicesOfGroup[group];
        // The configuration has to match the group named in the same answer, not just be one of
        // the two.
        EXPECT_EQ(configuration["DezivesVaultConfig"]["ExtraIap"].AsBool(), group == "ExtraDiamonds") << group;
        // The group changes one key of the section, and the others keep their values.
        EXPECT_TRUE(configuration["DezivesVaultConfig"]["IsEnabled"].AsBool()) << "the group's record is laid over";
    }
    // A loose bound: an even split would be 20 each, and the test asks only that neither group is
    // nearly empty.
    EXPECT_GT(devicesOfGroup["Control"], 5);
    EXPECT_GT(devicesOfGroup["ExtraDiamonds"], 5);
    // Together they make 40, so no device landed outside the two groups.
    EXPECT_EQ(devicesOfGroup["Control"] + devicesOfGroup["ExtraDiamonds"], 40) << "every device is in a group";
    EXPECT_EQ(groupOf(JsonValue::Parse(Web("GET", "config").body)), "") << "a device without an id is in none";

    const std::string first = groupOf(configurationOf("device-0"));
    // The group that the device is not in, so that a move which did nothing would be noticed.
    const std::string other = first == "Control" ? "ExtraDiamonds" : "Control";
    server->RunScript(JsonValue::Parse(R"([{"setExperimentGroup": {"test": "VaultExtraDiamonds", "group": ")" + other +
                                       R"(", "device": "device-0"}}])"));
    Restart();
    EXPECT_EQ(groupOf(configurationOf("device-0")), other) << "kept across a restart";
    // Without a device the step moves all devices of the test. It answers 40, so the request
    // without an id was not placed.
    const JsonValue moved = server->RunScript(
        JsonValue::Parse(R"([{"setExperimentGroup": {"test": "VaultExtraDiamonds", "group": "ExtraDiamonds"}}])"));
    EXPECT_EQ(moved.At(0).AsInt(), 40) << "every device placed so far";
    // One of the devices moved along with all the others, checked by the configuration it is
    // served.
    EXPECT_TRUE(configurationOf("device-7")["DezivesVaultConfig"]["ExtraIap"].AsBool());
    // A group that the test does not have is refused, so no device can be left in it.
    EXPECT_THROW(server->RunScript(JsonValue::Parse(
                     R"([{"setExperimentGroup": {"test": "VaultExtraDiamonds", "group": "Nobody"}}])")),
                 ArgumentError);
}

TEST_F(StandInServices, ServeEachDeviceThePopupRevampOfItsGroupInTheGameServersSections) {
    SignUp(0);
    // Has to run before the first request, since the sections checked below come from this
    // configuration.
    server->WithWorld([](World& world) { ServePlayedConfiguration(world); });
    // Each game authenticates on a connection of its own, naming its device, and then asks for the sections.
    const auto sectionsOf = [&](const std::string& device) {
        // A connection of its own for each call, because the device is tied to the connection's
        // sign-in.
        net::PelornClientWrapper game(server->SocketAddress(), std::nullopt);
        game.Connect({});
        EXPECT_TRUE(StepUntil([&] { return game.IsConnected(); }));
        // Sends one request and waits for its answer. A wait that ends without one gives an empty
        // value, so the checks fail and the test does not hang.
        const auto ask = [&](const std::string& action, const JsonValue& body) {
            std::optional<JsonValue> answer;
            game.SendRequest("metagame." + action, body, [&](const JsonValue& json) { answer = json; });
            StepUntil([&] { return answer.has_value(); });
            return answer.value_or(JsonValue());
        };
        JsonValue sync = JsonValue::Object();
        // A game without a device leaves the key out altogether.
        if (!device.empty()) sync.Set("fiu", device);
        const JsonValue authenticated =
            ask("playerHandler.authenticate", JsonValue::Object({{"userId", UserId}, {"rcSyncParams", sync}}));
        const JsonValue fetched = ask("retrieveRemoteConfigHandler.getRemoteConfig", JsonValue::Object())["config"];
        // The sections come with the sign-in and again on request; both must put the device in the
        // same group.
        EXPECT_EQ(authenticated["remoteConfig"], fetched) << "the same sections either way";
        return fetched;
    };
    const auto groupOf = [](const JsonValue& served, const std::string& name) {
        for (const JsonValue& test : served["VornABTests"]["tests"].Items()) {
            if (test["name"].AsString() == name) return test["group"].AsString();
        }
        return std::string();
    };
    std::map<std::string, int> devicesOfGroup;
    for (int device = 0; device < 20; ++device) {
        const JsonValue sections = sectionsOf("device-" + std::to_string(device));
        const std::string group = groupOf(sections, "PopupRevamp");
        ++devicesOfGroup[group];
        // Both switches follow the group, so the two popups change together.
        EXPECT_EQ(sections["popupRevampConfig"]["enableRevampedEnergyRefillPopup"].AsBool(), group == "Revamped");
        EXPECT_EQ(sections["popupRevampConfig"]["enableRevampedLoadingPopup"].AsBool(), group == "Revamped");
        EXPECT_TRUE(sections["tournamentConfig"].IsObject()) << "the other sections are served as they were";
    }
    EXPECT_GT(devicesOfGroup["Control"], 3);
    EXPECT_GT(devicesOfGroup["Revamped"], 3);
    // Together they make 20: each device that named itself is in one of the two.
    EXPECT_EQ(devicesOfGroup["Control"] + devicesOfGroup["Revamped"], 20);

    // A test of the game server's is not the client configuration's, nor the other way round.
    const JsonValue client = JsonValue::Parse(Web("GET", "config?fiu=device-0").body);
    // The two configurations keep separate lists of tests, and the same device shows only the
    // tests of the one it asks.
    EXPECT_EQ(groupOf(client, "PopupRevamp"), "");
    EXPECT_NE(groupOf(client, "VaultExtraDiamonds"), "");
    EXPECT_EQ(groupOf(sectionsOf("device-0"), "VaultExtraDiamonds"), "");
    const JsonValue nameless = sectionsOf("");
    // The whole section is absent, not just empty.
    EXPECT_FALSE(nameless.Contains("VornABTests")) << "a game that names no device is in no test";
    // Without a group, the section's own values are served.
    EXPECT_FALSE(nameless["popupRevampConfig"]["enableRevampedEnergyRefillPopup"].AsBool());

    const std::string first = groupOf(sectionsOf("device-0"), "PopupRevamp");
    const std::string other = first == "Control" ? "Revamped" : "Control";
    server->RunScript(JsonValue::Parse(R"([{"setExperimentGroup": {"test": "PopupRevamp", "group": ")" + other +
                                       R"(", "device": "device-0"}}])"));
    // Read over a new connection, so the move holds for the device and not just for one sign-in.
    EXPECT_EQ(groupOf(sectionsOf("device-0"), "PopupRevamp"), other);
    EXPECT_EQ(sectionsOf("device-0")["popupRevampConfig"]["enableRevampedLoadingPopup"].AsBool(), other == "Revamped");
    const JsonValue moved = server->RunScript(
        JsonValue::Parse(R"([{"setExperimentGroup": {"test": "PopupRevamp", "group": "Revamped"}}])"));
    EXPECT_EQ(moved.At(0).AsInt(), 20) << "every device placed in the test, and none that named no device";
}

TEST_F(StandInServices, KeepEachPlayersRefundBlockUntilItIsLifted) {
    SignUp(0);
    // The last step blocks Alice alone, so that Bob can show that a block stays with its player.
    server->RunScript(JsonValue::Parse(R"([{"addPlayer": {"name": "Alice"}}, {"addPlayer": {"name": "Bob"}},
                                           {"blockPlayer": {"player": "Alice", "gems": 120}}])"));
    // Asks the route as the named player through a script, since the test's socket is signed in as
    // someone else.
    const auto status = [&](const std::string& who) {
        const JsonValue script = JsonValue::Array(
            {JsonValue::Object({{"as", who}, {"route", "metagame.refundSystemHandler.getBlockStatus"}})});
        return server->RunScript(script).At(0)["blockStatus"];
    };
    EXPECT_TRUE(status("Alice")["isPlayerBlocked"].AsBool());
    EXPECT_EQ(status("Alice")["gemsNecessaryToUnblock"].AsInt(), 120);
    EXPECT_FALSE(status("Bob")["isPlayerBlocked"].AsBool());
    // The signed-up player, asked over the socket, is not blocked either.
    EXPECT_FALSE(Ask("refundSystemHandler.getBlockStatus", "{}")["blockStatus"]["isPlayerBlocked"].AsBool());

    server->RunScript(JsonValue::Parse(R"([{"unblockPlayer": "Alice"}])"));
    EXPECT_FALSE(status("Alice")["isPlayerBlocked"].AsBool());
    // Lifting the block also clears the gems that were owed.
    EXPECT_EQ(status("Alice")["gemsNecessaryToUnblock"].AsInt(), 0);

    // Nothing, less than nothing, and 2 to the power of 32, which cut to 32 bits would become 0.
    for (const char* gems : {"0", "-5", "4294967296"}) {
        const std::string script = std::string(R"([{"blockPlayer": {"player": "Bob", "gems": )") + gems + "}}]";
        EXPECT_THROW(server->RunScript(JsonValue::Parse(script)), ArgumentError) << gems;
    }
    // None of the refused amounts may have left a block.
    EXPECT_FALSE(status("Bob")["isPlayerBlocked"].AsBool());
    EXPECT_THROW(server->RunScript(JsonValue::Parse(R"([{"unblockPlayer": "Nobody"}])")), KeyNotFoundError);
}

TEST_F(StandInServices, FreeRefillsComeBackTheNextDay) {
    SignUp(0);
    const auto refills = [&] {
        return Ask("energyHandler.getEnergies")["energies"]["singlePlayer"]["status"]["refills"].AsInt();
    };
    // Read from the server and not written out, so the test holds for any size of the pool above
    // 0.
    const int pool = refills();
    // Currency type 0 takes one of the free refills.
    Ask("playerHandler.buyEnergy", R"({"energyType": "singlePlayer", "currencyType": 0})");
    EXPECT_EQ(refills(), pool - 1);
    // Paying in gems is refused, as the player has none.
    EXPECT_EQ(Ask("playerHandler.buyEnergy", R"({"energyType": "singlePlayer", "currencyType": 2})")["code"].AsString(),
              "KVX-403");
    // A day later the pool is full again, without any request that fills it.
    server->WithWorld([](World& world) { world.clockSkew = TimeSpan::FromDays(1); });
    EXPECT_EQ(refills(), pool);
}

TEST_F(StandInServices, OffersThePacksOfTheGamesTableThatCoverAShortfall) {
    SignUp(0);
    // Joins the answer's code, each pack with its multiplier and the best-offer flag into one
    // string, so that a single comparison covers the choice and its order.
    const auto offered = [&](const std::string& currency, std::int64_t needed) {
        const JsonValue answer =
            Ask("notEnoughCurrencyHandler.getOptions",
                JsonValue::Object({{"CurrencyType", currency}, {"CurrencyAmountNeeded", needed}}).Dump());
        std::string packs = answer["code"].AsString();
        for (const JsonValue& option : answer["options"].Items()) {
            packs += fmt::format(" {}x{:g}", option["uniqueId"].AsString(), option["valueMultiplier"].AsDouble());
        }
        // The default is true, so an answer that lacks the flag fails too.
        EXPECT_FALSE(answer["useFallback"].AsBool(true));
        return packs + (answer["bestOfferOption"].AsBool() ? " best" : "");
    };
    // The hard currency's packs hold 20, 55, 120, 260, 700 and 1500 gems.
    EXPECT_EQ(offered("Hard", 50), "KVX-200 hardcurrencypack2x1 hardcurrencypack3x1 hardcurrencypack6x1 best");
    // Offered are the two smallest packs that cover the need, then the biggest: a need of 50 gives
    // those of 55, 120 and 1500 gems, and a need below 0 starts at the smallest.
    EXPECT_EQ(offered("Hard", -10), "KVX-200 hardcurrencypack1x1 hardcurrencypack2x1 hardcurrencypack6x1 best");
    // A pack of exactly the needed size covers it. That leaves only two packs, and here the
    // best-offer flag is absent.
    EXPECT_EQ(offered("Hard", 700), "KVX-200 hardcurrencypack5x1 hardcurrencypack6x1");
    EXPECT_EQ(offered("Hard", 1000), "KVX-200 hardcurrencypack6x1") << "only the biggest pack covers it";
    EXPECT_EQ(offered("Hard", 9000), "KVX-200 hardcurrencypack6x1") << "none covers it: the biggest comes nearest";
    // For the other currencies only the acceptance is checked, not which packs come.
    EXPECT_EQ(offered("Soft", 1).substr(0, 8), "KVX-200 ");
    EXPECT_EQ(offered("Pvp", 1).substr(0, 8), "KVX-200 ");
    // The currency goes by fixed names, and this is none of them.
    EXPECT_EQ(
        Ask("notEnoughCurrencyHandler.getOptions", R"({"CurrencyType": "Gold", "CurrencyAmountNeeded": 5})")["code"]
            .AsString(),
        "KVX-400");
    // While the first purchase doubles, every pack counts twice.
    server->WithWorld(
        [](World& world) { world.backendConfig.Set("firstIapDouble", JsonValue::Object({{"enabled", true}})); });
    // Doubled, the pack of 700 gives 1400 and now covers 1000, which it did not before.
    EXPECT_EQ(offered("Hard", 1000), "KVX-200 hardcurrencypack5x2 hardcurrencypack6x2");
}

TEST_F(StandInServices, PlacesThePlayerInSegmentsByWhatTheyBoughtAndWhen) {
    SignUp(0);
    // Joins the properties and the segment ids in their order. On the way it checks that a second
    // route agrees on whether the player has paid.
    const auto segmentation = [&] {
        const JsonValue answer = Ask("segmentationHandler.getSegmentation");
        std::string segments = answer["user_properties"].Dump();
        for (const JsonValue& segment : answer["segmentation"].Items()) segments += " " + segment["id"].AsString();
        const bool payer =
            Ask("monetizationConfigsHandler.getMonetizationConfigs")["monetizationConfigs"]["playerProperties"]["pu"]
                .AsBool();
        EXPECT_EQ(payer, answer["user_properties"]["pu"].AsBool()) << "both answers agree";
        return segments;
    };
    int transaction = 0;
    // Each purchase needs a new transaction id, as a repeated one credits nothing. The receipt
    // repeats the product and that id.
    const auto buy = [&] {
        const std::string product = "com.brisvale.karvex.hardcurrencypack1";
        const std::string id = std::to_string(++transaction);
        Ask("iapHandler.redeem",
            JsonValue::Object(
                {{"transactionId", id}, {"productId", product}, {"receipt", "sandbox:" + product + ":" + id}})
                .Dump());
    };
    // Adds to the time already skipped, so 3 and then 40 days make 43.
    const auto later = [&](int days) {
        server->WithWorld([&](World& world) { world.clockSkew = world.clockSkew + TimeSpan::FromDays(days); });
    };
    // `dslp` is -1 as long as nothing was bought.
    EXPECT_EQ(segmentation(), R"({"dsi":0,"dslp":-1,"pu":false} newPlayers)");
    buy();
    later(3);
    // Three days in, the player counts as new and as a recent payer at once.
    EXPECT_EQ(segmentation(), R"({"dsi":3,"dslp":3,"pu":true} newPlayers payers recentPayers)");
    later(40);
    // After 43 days the player is no longer new, and the purchase no longer recent.
    EXPECT_EQ(segmentation(), R"({"dsi":43,"dslp":43,"pu":true} payers lapsedPayers)");
    buy();
    // A new purchase sets `dslp` back to 0 and makes the payer recent again, while `dsi` runs on.
    EXPECT_EQ(segmentation(), R"({"dsi":43,"dslp":0,"pu":true} payers recentPayers)");
}

TEST_F(StandInServices, KeepsEachUserIdChangeThatTheGameReports) {
    SignUp(0);
    const std::string newId = "5c3e1a2b-0d4f-4b6a-9e8f-7a6b5c4d3e2f";
    // Answers the code alone. Its second parameter hides the outer `newId` on purpose, so other
    // new ids can be tried.
    const auto report = [&](const std::string& oldId, const std::string& newId) {
        return Ask("historyIDCheaterHandler.reportUserIDChange",
                   JsonValue::Object({{"oldUserID", oldId}, {"newUserID", newId}}).Dump())["code"]
            .AsString();
    };
    EXPECT_EQ(report(UserId, newId), "KVX-200");
    // Repeating the same pair is accepted, so the game may send a report again when it heard no
    // answer.
    EXPECT_EQ(report(UserId, newId), "KVX-200") << "a report sent again";
    // One new id cannot follow from two old ones.
    EXPECT_EQ(report("0f8fad5b-0000-469f-a165-70867728950e", newId), "KVX-409") << "the new id is another's change";
    EXPECT_EQ(report("0f8fad5b-0000-469f-a165-70867728950e", UserId), "KVX-409") << "the new id is a player's";
    EXPECT_EQ(report(UserId, "not a guid"), "KVX-400");
    // A change to the same id is no change.
    EXPECT_EQ(report(UserId, UserId), "KVX-400");
    server->WithWorld([&](World& world) {
        // Changes are kept under the new id, which is what lets the server find a conflict.
        EXPECT_EQ(world.records["userIdChanges"][newId]["oldUserId"].AsString(), UserId);
        // One record after six reports: neither the repetition nor a refusal added one.
        EXPECT_EQ(world.records["userIdChanges"].size(), 1U);
    });
}

TEST_F(StandInServices, TakesTheNewPlayerBundleForBoughtOnlyOnceItsProductIsCredited) {
    SignUp(0);
    server->WithWorld([](World& world) {
        // Takes the whole section, changes one key and puts it back, so that the bundle's other
        // settings stay.
        JsonValue config = world.backendConfig["newPlayerBundle"];
        world.backendConfig.Set("newPlayerBundle", config.Set("enabled", true));
    });
    const auto purchased = [&] {
        return Ask("newPlayerBundleHandler.getOfferStatus")["offerStatus"]["purchased"].AsBool();
    };
    EXPECT_FALSE(purchased());
    // The game's word alone does not mark the bundle as bought.
    EXPECT_EQ(Ask("newPlayerBundleHandler.setPurchased")["code"].AsString(), "KVX-409") << "nothing was bought";
    EXPECT_FALSE(purchased());
    const std::string product = "com.brisvale.karvex.newplayerbundle";
    const JsonValue order = JsonValue::Object({{"transactionId", "t1"},
                                               {"productId", product},
                                               {"receipt", "sandbox:" + product + ":t1"},
                                               {"processor", "NewPlayerBundle"}});
    ASSERT_EQ(Ask("iapHandler.redeem", order.Dump())["code"].AsString(), "KVX-200");
    // True before the game reports anything: crediting the product is what counts.
    EXPECT_TRUE(purchased());
    // The same report as before, accepted now that the purchase is there to back it.
    EXPECT_EQ(Ask("newPlayerBundleHandler.setPurchased")["code"].AsString(), "KVX-200");
}

TEST_F(StandInServices, AStepOfTheLadderIsFreeWhenTheGameHasNoDiscountPackForIt) {
    SignUp(0);
    // Only two discount packs: for the ladder of a pack of tier 5 they serve the first two steps (4 and 3), and no
    // pack serves the third (2) or any later one.
    server->WithWorld([](World& world) {
        // Changes a copy of the content and puts it in place of the loaded one, which limits the
        // packs for this server.
        JsonValue profile = world.Content("resources/profile/ProfileData.json");
        profile.Set("storeItemPacks", JsonValue::Array({"packs/HardCurrencyPack2", "offers/discounts/DiscountPack4",
                                                        "offers/discounts/DiscountPack3"}));
        world.SetContent("resources/profile/ProfileData.json", profile);
    });
    int transaction = 0;
    // The processor tells the server which feature sold the pack: an ordinary purchase opens the
    // ladder, a discount purchase climbs it.
    const auto buy = [&](const std::string& pack, const char* processor) {
        const std::string product = "com.brisvale.karvex." + pack;
        const std::string id = std::to_string(++transaction);
        return Ask("iapHandler.redeem", JsonValue::Object({{"transactionId", id},
                                                           {"productId", product},
                                                           {"receipt", "sandbox:" + product + ":" + id},
                                                           {"processor", processor}})
                                            .Dump())["code"]
            .AsString();
    };
    const auto claim = [&] { return Ask("postPurchaseDiscountHandler.buyDiscountReward")["code"].AsString(); };
    // The game always sends level 0 here, so the number in the answer is the server's own count.
    const auto level = [&] {
        const JsonValue answer = Ask("postPurchaseDiscountHandler.validateDiscountProgress",
                                     R"({"originalProductID": "com.brisvale.karvex.hardcurrencypack2", "level": 0})");
        return answer["level"].AsInt();
    };

    EXPECT_EQ(claim(), "KVX-PPD-002") << "no ladder";
    ASSERT_EQ(buy("hardcurrencypack2", "Default"), "KVX-200");
    // Taken after the opening pack, so the later sum covers only the steps of the ladder.
    const int opened = Profile()["player"]["gems"].AsInt();
    // The two steps that have a pack must be paid; the free claim is tried at each and refused.
    for (const int step : {1, 2}) {
        SCOPED_TRACE(step);
        EXPECT_EQ(level(), step);
        EXPECT_EQ(claim(), "KVX-PPD-002") << "a discount pack serves this step";
        // The discount packs count down, 4 and then 3, as the steps count up.
        ASSERT_EQ(buy(step == 1 ? "discountpack4" : "discountpack3", "PostPurchaseDiscount"), "KVX-200");
    }
    // The third step would need the pack of tier 2, which this content does not have.
    EXPECT_EQ(level(), 3);
    const JsonValue free = Ask("postPurchaseDiscountHandler.buyDiscountReward");
    EXPECT_EQ(free["code"].AsString(), "KVX-200");
    EXPECT_EQ(free["iapItems"]["gems"].AsInt(), 55) << "the opening pack's contents";
    // Two discount packs and the free step, each with the 55 gems of the opening pack.
    EXPECT_EQ(Profile()["player"]["gems"].AsInt(), opened + 3 * 55);
    EXPECT_EQ(level(), 0) << "the free claim closes the ladder before its last step";
    // With the ladder closed, the same claim is refused as it was before any purchase.
    EXPECT_EQ(claim(), "KVX-PPD-002");
}

TEST_F(StandInServices, AnAssemblyPricedInGoldTakesTheGoldOrIsRefused) {
    SignUp(0);
    server->WithWorld([](World& world) {
        JsonValue terms = world.Content("backend/materials.json");
        JsonValue gold = JsonValue::Object({{"gold", 5000}, {"gems", 0}, {"tokens", 0}});
        // The same price under all three keys, so the test does not depend on which of them the
        // weapon uses.
        terms.Set("assemblyCost", JsonValue::Object({{"1", gold}, {"2", gold}, {"3", gold}}));
        world.SetContent("backend/materials.json", terms);
        Player& player = world.players.begin()->second;
        JsonValue parts = JsonValue::Object();
        // Gives the player all five parts, so that gold alone decides the outcome.
        for (const char* part : {"Muzzle", "Ammo", "BodyGrip", "Scope", "Magazine"}) parts.Set(part, 0);
        player.features["materials"] = JsonValue::Object({{"Badger", parts}});
        // 2000 short of the price.
        player.info.gold = 3000;
    });
    const auto owned = [&] { return Profile()["weapons"].Size(); };
    EXPECT_EQ(Ask("materialsHandler.assemble", R"({"weaponId": "Badger"})")["code"].AsString(), "KVX-403");
    EXPECT_EQ(owned(), 0U) << "not given for the gold that is not there";
    // Only the gold changes between the two attempts; the refused one must have left the parts in
    // place.
    server->WithWorld([](World& world) { world.players.begin()->second.info.gold = 8000; });
    EXPECT_EQ(Ask("materialsHandler.assemble", R"({"weaponId": "Badger"})")["code"].AsString(), "KVX-200");
    EXPECT_EQ(owned(), 1U);
    // 8000 - 5000.
    EXPECT_EQ(Profile()["player"]["gold"].AsInt64(), 3000);
}

TEST_F(StandInServices, RaisesAListedWeaponToTheCampaignsUpgradesForNothingAndNeverGivesIt) {
    SignUp(0);
    const auto ask = [&](const char* body) { return Ask("itemHandler.fullyUpgradeWeapon", body); };
    // The levels of the weapon's parts, or an empty list while the player does not hold it.
    const auto lannerLevels = [&] {
        std::vector<int> levels;
        server->WithWorld([&](World& world) {
            if (const Weapon* weapon = world.players.begin()->second.FindWeapon("Lanner")) {
                for (const auto& [name, part] : weapon->upgrades) levels.push_back(part.level);
            }
        });
        return levels;
    };
    // The section lists the tournament's rifle alone.
    for (const char* body : {R"({"weaponId": "Condor", "level": 5})", R"({"weaponId": "Lanner", "level": 99})",
                             R"({"weaponId": "Lanner", "level": -1})"}) {
        SCOPED_TRACE(body);
        EXPECT_NE(ask(body)["code"].AsString(), "KVX-200");
    }
    // Asked before the server knows of the weapon, as the game asks once it has it: the weapon is not given, and
    // comes with its upgrades when it is the player's.
    const JsonValue early = ask(R"({"weaponId": "Lanner", "level": 5})");
    // Accepted although the weapon is not held; the levels are kept for later.
    EXPECT_EQ(early["code"].AsString(), "KVX-200");
    EXPECT_EQ(early["weaponInfo"]["weaponId"].AsString(), "Lanner");
    EXPECT_EQ(Profile()["weapons"].Size(), 0U) << "nothing granted";
    // Granted by other means, the weapon takes on the levels that were asked for before.
    server->WithWorld([](World& world) { world.players.begin()->second.GrantWeapon("Lanner"); });
    // Six parts at level 5 each. The parentheses matter: braces would make a list of the two
    // numbers 6 and 5.
    EXPECT_EQ(lannerLevels(), std::vector<int>(6, 5));

    // Asked again once it is held: answered with the weapon as it is.
    const JsonValue again = ask(R"({"weaponId": "Lanner", "level": 5})");
    EXPECT_EQ(again["code"].AsString(), "KVX-200");
    EXPECT_EQ(again["weaponInfo"]["upgrades"]["Scope"]["level"].AsInt(), 5);
    // Asking twice sets the level and does not add to it.
    EXPECT_EQ(lannerLevels(), std::vector<int>(6, 5));
    EXPECT_EQ(Profile()["weapons"].Size(), 1U);
    EXPECT_EQ(Profile()["player"]["gems"].AsInt(), 0) << "the upgrades cost nothing";
}

TEST_F(StandInServices, SellsSpecialBulletsAtNoLessThanTheirCardsPriceInTheCardsCurrency) {
    SignUp(100);
    // Takes the cost as JSON text, because each currency goes under a key of its own.
    const auto buy = [&](int currencyType, const std::string& cost) {
        return Ask("itemHandler.purchaseSpecialBulletOffer",
                   R"({"itemPurchase": {"offerId": "sb_card_piercer", "currencyType": )" +
                       std::to_string(currencyType) + R"(, "cost": )" + cost + "}}")["code"]
            .AsString();
    };
    // The card costs 30 gems.
    EXPECT_EQ(buy(2, R"({"gems": 1})"), "KVX-400");
    EXPECT_EQ(buy(3, R"({"tokens": 30})"), "KVX-400") << "not sold for tokens";
    EXPECT_EQ(buy(1, R"({"gold": 30})"), "KVX-400") << "nor for gold";
    // None of the three refusals took a gem.
    EXPECT_EQ(Profile()["player"]["gems"].AsInt(), 100);
    // The price is a lower bound: 36 for a card of 30 is accepted and charged in full, 100 - 36.
    EXPECT_EQ(buy(2, R"({"gems": 36})"), "KVX-200") << "multiplied by the player's currency multipliers";
    EXPECT_EQ(Profile()["player"]["gems"].AsInt(), 64);
}

// Gold is the game's to count, and a purchase says how much the player holds after it; what cannot be is refused.
TEST_F(StandInServices, RefusesAPurchaseThatLeavesGoldBelowNothingOrPricesGoldBelowNothing) {
    SignUp(100);
    server->WithWorld([](World& world) { world.players.begin()->second.info.gold = 700; });
    // The whole profile is kept, so that one comparison covers the balances and the items after
    // all the refusals.
    const JsonValue before = Profile();
    for (const char* route :
         {"itemHandler.purchaseWeapon", "itemHandler.purchaseGear", "itemHandler.purchaseConsumable"}) {
        // A balance below 0, a price below 0 that raises the balance, and a gem purchase that
        // carries the lowest 64-bit number as its gold. The last shows that gold is checked
        // whatever the currency.
        for (const char* purchase :
             {R"({"itemId": "rifle", "currencyType": 1, "cost": {"gold": 100}, "playerGold": -1})",
              R"({"itemId": "rifle", "currencyType": 1, "cost": {"gold": -100}, "playerGold": 800})",
              R"({"itemId": "rifle", "currencyType": 2, "cost": {"gems": 5}, "playerGold": -9223372036854775808})"}) {
            EXPECT_EQ(Ask(route, std::string(R"({"itemPurchase": )") + purchase + "}")["code"].AsString(), "KVX-400")
                << route << " " << purchase;
        }
    }
    // Tried apart from the loop, as this route names an offer and not an item.
    EXPECT_EQ(Ask("itemHandler.purchaseSpecialBulletOffer",
                  R"({"itemPurchase": {"offerId": "sb_card_piercer", "currencyType": 2, "cost": {"gems": 30},
                      "playerGold": -1}})")["code"]
                  .AsString(),
              "KVX-400");
    EXPECT_EQ(Profile(), before) << "nothing bought, nothing paid";
    EXPECT_EQ(
        Ask("itemHandler.purchaseWeapon",
            R"({"itemPurchase": {"itemId": "rifle", "currencyType": 1, "cost": {"gold": 100}, "playerGold": 600}})")
            ["code"]
                .AsString(),
        "KVX-200");
    // The balance that the purchase reported is the one kept, here 700 - 100.
    EXPECT_EQ(Profile()["player"]["gold"].AsInt64(), 600);
}

// The top region that the game reports is one of the campaign's three, counted from 0: the vault counts with it.
TEST_F(StandInServices, KeepsOnlyATopRegionOfTheCampaignAndCountsTheVaultsPrizeWithIt) {
    SignUp(100);
    // Takes the region as JSON text, so that a string, null and a number beyond 32 bits can be
    // sent as well.
    const auto sync = [&](const std::string& region) {
        return Ask("playerHandler.syncPlayerCampaign", R"({"topRegion": )" + region + "}")["code"].AsString();
    };
    // -1 and 3 lie just outside the range from 0 to 2; the others are the limits of wider numbers
    // and values that are no number.
    for (const char* region : {"-1", "3", "2147483647", "-2147483648", "9223372036854775807", "\"2\"", "null"}) {
        EXPECT_EQ(sync(region), "KVX-400") << region;
    }
    // A refused report leaves the region as it was.
    EXPECT_EQ(Profile()["player"]["topRegion"].AsInt(), 0);
    EXPECT_EQ(sync("2"), "KVX-200");
    EXPECT_EQ(Profile()["player"]["topRegion"].AsInt(), 2);
    // The vault's prize grows with the region. Region 2 is the third, so the first tier still pays
    // its plain 1000.
    const JsonValue opened = Ask("dezivesVaultHandler.breakDezivesVault", R"({"currentTier": 0, "fillAmount": 1})");
    ASSERT_EQ(opened["code"].AsString(), "KVX-200") << opened.Dump();
    EXPECT_EQ(opened["currencyReward"]["gold"].AsInt64(), 1000)
        << "the first tier's, from the fourth region on doubled";
}

TEST_F(StandInServices, ARealMoneyPurchaseGrantsWhatTheFeatureThatSoldItOffered) {
    SignUp(0);
    const std::string product = "com.brisvale.karvex.hardcurrencypack1";  // 20 gems
    // Fills in the common product unless the offer names another, and records the offer as the
    // feature that sells it would.
    const auto offer = [&](RealMoneyOffer offered) {
        if (offered.productId.empty()) offered.productId = product;
        server->WithWorld([&](World& world) { OfferForRealMoney(*world.FindPlayer(UserId), offered); });
    };
    const JsonValue bonus = JsonValue::Object({{"gems", 30}});
    const std::int64_t now = DateTime(Clock().UtcTicks()).ToUnixSeconds();
    offer({.processor = "DailyDeals", .offerId = "deal-1", .items = bonus});
    // Expired a second ago by the same clock that the server reads.
    offer({.processor = "SpecialOffer", .offerId = "gone", .items = bonus, .expiresAt = now - 1});
    offer({.processor = "SpecialOffer",
           .offerId = "other-product",
           .productId = "com.brisvale.karvex.hardcurrencypack6",
           .items = bonus});

    int transaction = 0;
    // The processor is a `JsonValue`, so that a number, a name and no value at all can be sent.
    const auto redeem = [&](const JsonValue& processor, const std::string& offerId) {
        const std::string id = std::to_string(++transaction);
        const JsonValue order = JsonValue::Object({{"transactionId", id},
                                                   {"productId", product},
                                                   {"receipt", "sandbox:" + product + ":" + id},
                                                   {"processor", processor},
                                                   {"offerId", offerId}});
        return Ask("iapHandler.redeem", order.Dump());
    };
    // The game names the feature by its number: 1 the piggy bank, 2 special offers, 4 daily deals.
    const struct {
        JsonValue processor;
        const char* offerId;
        int gems;
    } cases[] = {
        {4, "deal-1", 30},             // the deal's bonus
        {4, "deal-1", 20},             // bought up: the product's own
        {2, "gone", 20},               // expired
        {2, "other-product", 20},      // sold under another product
        {1, "", 20},                   // a feature that offered nothing
        {99, "deal-1", 20},            // a feature that the stand-in does not know
        {JsonValue(), "deal-1", 20},   // sent without one, as before
        {"DailyDeals", "deal-2", 20},  // an offer that was never made
    };
    int gems = 0;
    // In order, because the second case depends on the first having used up the deal. Only a live
    // offer of the right feature, id and product replaces the product's own 20 gems.
    for (const auto& [processor, offerId, expected] : cases) {
        const JsonValue answer = redeem(processor, offerId);
        EXPECT_EQ(answer["items"]["gems"].AsInt(), expected) << processor.Dump() << " " << offerId;
        // The product is no subscription, so the answer names no end.
        EXPECT_TRUE(answer["subscriptionExpiresAt"].IsNull());
        gems += expected;
    }
    // 30 + 7 x 20 = 170, the sum of what the single answers said.
    EXPECT_EQ(Profile()["player"]["gems"].AsInt(), gems);

    // Asked again, a transaction answers what it gave the first time, and gives nothing more.
    const JsonValue first = JsonValue::Object({{"transactionId", "1"},
                                               {"productId", product},
                                               {"receipt", "sandbox:" + product + ":1"},
                                               {"processor", "Default"}});
    // Sent with another processor than the first time and without the offer. The transaction's id
    // decides, so it still answers 30.
    const JsonValue again = Ask("iapHandler.redeem", first.Dump());
    EXPECT_TRUE(again["alreadyCredited"].AsBool());
    EXPECT_EQ(again["items"]["gems"].AsInt(), 30);
    EXPECT_EQ(Profile()["player"]["gems"].AsInt(), gems);
}

TEST_F(StandInServices, ASubscriptionRunsOnFromItsEndAndTheAnswerSaysUntilWhen) {
    SignUp(0);
    const std::string weekly = "com.brisvale.karvex.weeklypremium.bundle.low";
    // Answers the end that the purchase reports, which is compared with the test's clock.
    const auto subscribe = [&](const std::string& id) {
        const JsonValue order = JsonValue::Object(
            {{"transactionId", id}, {"productId", weekly}, {"receipt", "sandbox:" + weekly + ":" + id}});
        return Ask("iapHandler.redeem", order.Dump())["subscriptionExpiresAt"].AsInt64();
    };
    const std::int64_t now = DateTime(Clock().UtcTicks()).ToUnixSeconds();
    constexpr std::int64_t Week = 7 * 24 * 60 * 60;
    EXPECT_EQ(subscribe("a"), now + Week);
    // The second week starts where the first ends, not at the time of purchase.
    EXPECT_EQ(subscribe("b"), now + 2 * Week);
    // Answers the end of its own purchase, a week from now, although the subscription by now runs
    // for two.
    EXPECT_EQ(subscribe("a"), now + Week);  // the same purchase again
    EXPECT_EQ(Profile()["player"]["premiumExpiry"].AsInt64(), now + 2 * Week);
    // The multiplayer subscription has an end of its own, which this product does not move.
    EXPECT_EQ(Profile()["player"]["premiumPlusExpiry"].AsInt64(), 0);

    Restart();
    SignUp(0);
    EXPECT_EQ(Profile()["player"]["premiumExpiry"].AsInt64(), now + 2 * Week);

    // However many the game says it bought, a subscription ends within the calendar, or is refused.
    const auto many = [&](const std::string& id) {
        const JsonValue order = JsonValue::Object({{"transactionId", id},
                                                   {"productId", weekly},
                                                   {"receipt", "sandbox:" + weekly + ":" + id},
                                                   {"quantity", std::numeric_limits<int>::max()}});
        return Ask("iapHandler.redeem", order.Dump());
    };
    // Accepted, with the end held to what the calendar allows.
    EXPECT_EQ(many("c")["code"].AsString(), "KVX-200");
    server->WithWorld([](World& world) {
        // From here one more week already reaches the largest 64-bit number, and the quantity
        // would pass it.
        world.players.begin()->second.info.premiumExpiry = std::numeric_limits<std::int64_t>::max() - Week;
    });
    EXPECT_EQ(many("d")["code"].AsString(), "KVX-400");
    // The refusal leaves the end untouched.
    EXPECT_EQ(Profile()["player"]["premiumExpiry"].AsInt64(), std::numeric_limits<std::int64_t>::max() - Week);
}

// The multiplayer subscriber's perks box and daily reward come once per turn, and a restart neither takes nor repeats
// them: a box whose claimable was generated but never claimed is still the player's to claim, under the same id.
TEST_F(StandInServices, GivesTheSubscribersBoxAndDailyRewardOnceAndKeepsThemOverARestart) {
    SignUp(0);
    const auto checkin = [&] { return Ask("subscriptionPerksHandler.checkin"); };
    const auto generate = [&] { return Ask("subscriptionPerksHandler.generateLootBoxClaimable"); };
    const auto claim = [&](const std::string& id) {
        return Ask("subscriptionPerksHandler.claimLootBox", JsonValue::Object({{"claimableId", id}}).Dump());
    };
    // Without the subscription there is no box, no claimable and no daily reward.
    EXPECT_FALSE(checkin()["hasLootBoxToClaim"].AsBool());
    EXPECT_EQ(generate()["code"].AsString(), "KVX-SUB-001");
    EXPECT_FALSE(Ask("itemHandler.hasSubscriptionReward")["hasReward"].AsBool());

    // Set in the world directly; the subscription's purchase is not what is tested here.
    server->WithWorld(
        [](World& world) { world.players.begin()->second.info.premiumPlusExpiry = world.UnixNow() + 30 * 86400; });
    EXPECT_TRUE(checkin()["hasLootBoxToClaim"].AsBool());
    // Generating a claimable gives nothing yet. Its id is kept to be compared after the restart.
    const std::string first = generate()["claimableId"].AsString();
    ASSERT_FALSE(first.empty());

    // The claim's answer never came: after a restart the box still waits, under the claimable already made.
    Restart();
    SignUp(0);
    EXPECT_TRUE(checkin()["hasLootBoxToClaim"].AsBool());
    // A new id here would mean that the box had been made twice.
    EXPECT_EQ(generate()["claimableId"].AsString(), first);
    // Read just before the claim, so the difference is the box's gems alone.
    const int gems = Profile()["player"]["gems"].AsInt();
    const int boxGems = claim(first)["receipt"]["gems"].AsInt();
    EXPECT_GT(boxGems, 0);
    EXPECT_EQ(Profile()["player"]["gems"].AsInt(), gems + boxGems);

    // Claimed: the next box is a day off, and the same claimable gives nothing more.
    const JsonValue after = checkin();
    EXPECT_FALSE(after["hasLootBoxToClaim"].AsBool());
    const std::int64_t now = DateTime(Clock().UtcTicks()).ToUnixSeconds();
    // The next box comes later than now and at most a day from now, whatever the hour.
    EXPECT_GT(after["nextReward"].AsInt64(), now);
    EXPECT_LE(after["nextReward"].AsInt64(), now + 86400);
    // Another code than for a player without the subscription: here it is only the day's box that
    // is gone.
    EXPECT_EQ(generate()["code"].AsString(), "KVX-SUB-002");
    // The answer to the repeated claim is left open; only the balance must not move.
    claim(first);
    EXPECT_EQ(Profile()["player"]["gems"].AsInt(), gems + boxGems);

    // The daily reward: once a day, and the day's taking survives a restart.
    ASSERT_TRUE(Ask("itemHandler.hasSubscriptionReward")["hasReward"].AsBool());
    EXPECT_EQ(Ask("itemHandler.receiveSubscriptionReward")["code"].AsString(), "KVX-200");
    // The reward has just been taken, so the restart must not forget it.
    Restart();
    SignUp(0);
    EXPECT_FALSE(Ask("itemHandler.hasSubscriptionReward")["hasReward"].AsBool());
    EXPECT_EQ(Ask("itemHandler.receiveSubscriptionReward")["code"].AsString(), "KVX-SUB-004");
    // One day on, the reward and the box are both there again.
    server->WithWorld([](World& world) { world.clockSkew = TimeSpan::FromDays(1); });
    EXPECT_TRUE(Ask("itemHandler.hasSubscriptionReward")["hasReward"].AsBool());
    EXPECT_TRUE(checkin()["hasLootBoxToClaim"].AsBool());
}

TEST_F(StandInServices, AuthenticatesAnAccountOnlyByItsTokenWhichItDoesNotKeep) {
    // The token is in the answer to the creation, and is taken from there for the checks below.
    const JsonValue created = JsonValue::Parse(Web("POST", "accounts", R"({"id": "a"})", Host::Accounts).body);
    const std::string token = created["account"]["securityToken"].AsString();
    const auto authenticate = [&](const std::string& shown) {
        return Web("POST", "accounts:authenticate",
                   JsonValue::Object({{"accountId", "a"}, {"securityToken", shown}}).Dump(), Host::Accounts)
            .status;
    };
    EXPECT_EQ(authenticate(token), 200);
    // The right account with a wrong token is refused.
    EXPECT_EQ(authenticate("guess"), 401);
    // SQLite may keep recent writes in its write-ahead log for a while, so searching the database
    // alone could miss the token. A file that cannot be read counts as empty.
    for (const char* file : {"backend/world.sqlite", "backend/world.sqlite-wal"}) {
        EXPECT_EQ(TryReadFile(DataPath() / file).value_or("").find(token), std::string::npos) << file;
    }
}

TEST_F(StandInServices, LinksAProviderUserOnlyFromItsAccountAndGivesTheAccountBackOnlyForTheLinkingToken) {
    const auto create = [&](const std::string& id) {
        return JsonValue::Parse(Web("POST", "accounts", JsonValue::Object({{"id", id}}).Dump(), Host::Accounts)
                                    .body)["account"]["securityToken"]
            .AsString();
    };
    const std::string owner = create("owner");
    const std::string other = create("other");
    // Sends the caller's account and token as headers, apart from the body, so that a test can ask
    // for one account while signed in as another.
    const auto call = [&](const std::string& method, const std::string& path, const std::string& body,
                          const std::string& accountId, const std::string& token) {
        HttpRequest request{.method = method, .url = server->Url(Host::Accounts) + path, .body = body};
        request.headers.Set("Orlenta-Platform-Player-Id", accountId);
        request.headers.Set("Orlenta-Platform-Player-Token", token);
        const auto transfer = http::Send(std::move(request));
        StepUntil([&] { return transfer->IsDone(); });
        return transfer->Response();
    };
    // `accountId` is the account to link, `signedInAs` the one that asks; only when they agree,
    // and the token fits, may the link be made.
    const auto link = [&](const std::string& accountId, const std::string& signedInAs, const std::string& token) {
        const JsonValue body = JsonValue::Object({{"tenantId", "karvex:production"},
                                                  {"providerUserId", "tester"},
                                                  {"providerUserToken", "dummy-token"},
                                                  {"accountId", accountId}});
        return call("POST", "providers/dummy/accounts", body.Dump(), signedInAs, token).status;
    };
    EXPECT_EQ(link("owner", "other", other), 401) << "another account cannot link this one";
    // The right account by name, but without its token.
    EXPECT_EQ(link("owner", "owner", "guess"), 401);
    EXPECT_EQ(link("owner", "owner", owner), 200);
    // The caller is in order here, so the conflict is about the provider's user, who belongs to
    // one account only.
    EXPECT_EQ(link("other", "other", other), 409) << "the user is the owner's already";

    // Asked while signed in as the other account, so it is the provider's token and not the
    // caller's account that opens the link.
    const auto find = [&](const std::string& providerToken) {
        return call("GET", "providers/dummy/accounts?providerUserId=tester&providerUserToken=" + providerToken, {},
                    "other", other);
    };
    EXPECT_EQ(find("guess").status, 401) << "the user's id alone does not give the account away";
    // The token used for linking finds the owner's account, even for a caller who is signed in
    // elsewhere.
    const HttpResponse found = find("dummy-token");
    ASSERT_EQ(found.status, 200);
    EXPECT_EQ(JsonValue::Parse(found.body)["account"]["id"].AsString(), "owner");
}

TEST_F(StandInServices, GrantsOnTheCurrencyRouteOnlyWhatIsSoldForCurrenciesAndCountsItPerPlayer) {
    const JsonValue account =
        JsonValue::Parse(Web("POST", "accounts", R"({"id": "buyer"})", Host::Accounts).body)["account"];
    // Buys as the account created above, which the headers name; the socket's player has no part
    // in it.
    const auto buy = [&](const std::string& productId, const std::string& token) {
        HttpRequest request{.method = "POST",
                            .url = server->Url(Host::Store) + "v1/products/buy",
                            .body = JsonValue::Object({{"productId", productId}}).Dump()};
        request.headers.Set("Orlenta-Platform-Player-Id", "buyer");
        request.headers.Set("Orlenta-Platform-Player-Token", token);
        const auto transfer = http::Send(std::move(request));
        StepUntil([&] { return transfer->IsDone(); });
        return transfer->Response();
    };
    const std::string token = account["securityToken"].AsString();
    // The token is checked even for a product that this route does sell.
    EXPECT_EQ(buy("coins_bundle", "guess").status, 401);
    EXPECT_EQ(buy("gems_small", token).status, 400) << "a real-money product is not given away on this route";
    for (int bought = 0; bought < 3; ++bought) EXPECT_EQ(buy("rifle_crate", token).status, 200) << bought;
    // The fourth purchase is a conflict, while the three before it were good.
    EXPECT_EQ(buy("rifle_crate", token).status, 409) << "the crate's supply of three is used up";
    // The crate's limit is the crate's own, so another product can still be bought.
    const HttpResponse coins = buy("coins_bundle", token);
    ASSERT_EQ(coins.status, 200);
    EXPECT_EQ(JsonValue::Parse(coins.body)["content"]["currencies"]["soft"].AsInt(), 1000);
}

TEST_F(StandInServices, KeepsCloudSaves) {
    // The login comes from the same settings that the game reads, so the test follows them when
    // they change.
    const JsonValue account = Settings::Topic("cloud_save");
    const auto web = [&](const std::string& method, const std::string& path, const std::string& body = {}) {
        HttpRequest request{.method = method, .url = server->Url() + path, .body = body};
        // HTTP's Basic scheme: login and password joined by a colon and encoded as Base64.
        request.headers.Set("Authorization",
                            "Basic " + ToBase64(account["login"].AsString() + ":" + account["password"].AsString()));
        const auto transfer = http::Send(std::move(request));
        StepUntil([&] { return transfer->IsDone(); });
        return transfer->Response();
    };
    // Nothing is stored yet, so the profile is unknown.
    EXPECT_EQ(web("GET", "acc/p/profiles/p/metadata").status, 404);
    EXPECT_EQ(web("PUT", "acc/p/profiles/p", R"({"metadata": {"level": 3}, "data": "QUJD"})").status, 200);
    // The list answers each profile's metadata with its id added, and leaves the data out.
    EXPECT_EQ(web("GET", "acc/p/profiles").body, R"([{"level":3,"profile_id":"p"}])");
    // The data comes back as the text that was sent, not decoded.
    EXPECT_EQ(web("GET", "acc/p/profiles/p/data").body, "QUJD");
}

TEST_F(StandInServices, HangsUpOnBadFramesAndServesOn) {
    // The address has no scheme, so one is put in front for the parser to find the port.
    const auto port = static_cast<std::uint16_t>(Url::Parse("tcp://" + server->SocketAddress())->port);
    // Bytes that are no frame, a frame whose content is no JSON, and a proper frame with a
    // heartbeat as the first message of its connection.
    for (const std::string& bytes :
         {std::string("GET / HTTP/1.1\r\n"), MakeFrame("]["), MakeFrame(R"({"type":"heartbeat"})")}) {
        // A plain stream and not the game's client, so that any bytes can be sent.
        net::TcpStream stream("127.0.0.1", port, std::nullopt);
        stream.Send(bytes);
        // Real time, as the loop polls the socket directly. If the server kept the connection
        // open, the check below would fail after ten seconds and the loop would end.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (stream.CurrentState() != net::TcpStream::State::Closed && std::chrono::steady_clock::now() < deadline)
            stream.Poll();
        EXPECT_EQ(stream.CurrentState(), net::TcpStream::State::Closed) << bytes;
    }
    // The fixture's own connection still works after the three others were closed.
    SignUp(0);
}

}  // namespace
}  // namespace karvex::backend
