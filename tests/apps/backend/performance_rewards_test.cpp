/*
 * Checks what a weapon bought offline costs when the game reports the purchase later, with a sale
 * that may have ended in between. The fixture creates and authenticates a player, then writes a
 * running offer and an accepted sale directly into the world. Each case resets the gems and the
 * offer, moves the server's clock and sends one report. The balance is then checked both in the
 * world and in the answer.
 */
#include "framework/net/socket/pelorn_client_wrapper.h"
#include "support/engine/engine_test.h"
#include "support/framework/stand_in_socket.h"

#include <fmt/core.h>

#include "backend/backend.h"
#include "engine/http/http.h"

namespace karvex::backend {
namespace {

constexpr const char* UserId = "0c9d2e4f-6a1b-4b7c-8d2e-3f4a5b6c7d8e";
constexpr std::int64_t Hour = 3600;

/// A player on a stand-in of their own, with the Goshawk's offer running (60 diamonds, half back) and the Goshawk on
/// a weapons' sale of 20 % that the stand-in accepted at its start.
class StandInOfflineOffer : public StandInSocketTest {
protected:
    StandInOfflineOffer() {
        StartStandIn(ShippedOptions());
        const JsonValue player = JsonValue::Object({{"userId", UserId}, {"gems", 500}, {"xpLevel", 1}});
        const auto transfer =
            http::Send({.method = "POST",
                        .url = server->Url(Host::Game) + "player/create",
                        .body = JsonValue::Object({{"profile", JsonValue::Object({{"player", player}})}}).Dump()});
        StepUntil([&] { return transfer->IsDone(); });
        EXPECT_EQ(Ask("playerHandler.authenticate", JsonValue::Object({{"userId", UserId}}))["code"].AsString(),
                  "KVX-200");
        // The offer and the sale are written into the player's record, so this has to wait until
        // the sign-up has created that player. Both are dated from start, the server's time at
        // this point, and the cases count their hours from it.
        server->WithWorld([&](World& world) {
            start = world.UnixNow();
            Player& owner = *world.FindPlayer(UserId);
            owner.features["performanceRewards"] = JsonValue::Parse(fmt::format(
                R"({{"offers": [{{"weaponId": "Goshawk", "isActive": true, "refused": false, "purchased": false,
                    "rewardHardCurrencyMultiplier": 0.5, "unixExpireTime": {}}}]}})",
                start + 24 * Hour));
            owner.features["oneTimeOffers"] = JsonValue::Parse(fmt::format(
                R"({{"weaponSale": [{{"offerId": "sale", "productId": "Goshawk", "offerType": "weaponSale",
                    "discountPercent": 20, "acceptedAt": {}}}]}})",
                start));
        });
    }

    // Reads the balance from the world itself, so the test can tell a wrong charge from a wrong
    // figure in the answer.
    int Gems() {
        int gems = 0;
        server->WithWorld([&](World& world) { gems = world.FindPlayer(UserId)->info.gems; });
        return gems;
    }

    std::int64_t start = 0;
};

TEST_F(StandInOfflineOffer, AnOfflinePurchaseIsPricedOnTheSaleThatRanWhenItWasBoughtAndNeverOnAFutureOne) {
    struct Case {
        const char* what;
        std::int64_t reportedAfter;  // seconds after the sale's start at which the report arrives
        std::optional<std::int64_t> boughtAfter;
        int paid;
    };
    // On sale: 60 less 20 % is 48, and half of it comes back; off sale the full 60, and 30 back.
    const Case cases[] = {
        {"bought and reported on the sale", Hour, Hour, 48},
        {"bought on the sale and reported after it", 7 * Hour, Hour, 48},
        {"bought after the sale", 8 * Hour, 7 * Hour, 60},
        {"a report without a time, after the sale", 7 * Hour, std::nullopt, 60},
        {"a time to come on the server's clock counts as the report's own", Hour, 9 * Hour, 48},
        {"a time to come, reported after the sale", 7 * Hour, 30 * Hour, 60},
    };
    // The hours already added to the server's clock since the sale began, needed because clockSkew
    // adds up over the cases.
    std::int64_t elapsed = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        server->WithWorld([&](World& world) {
            Player& owner = *world.FindPlayer(UserId);
            owner.info.gems = 500;
            JsonValue offers = owner.features["performanceRewards"];
            JsonValue offer = offers["offers"].Items().front();
            // The report before it may have marked the offer as bought, so it is opened again for
            // each case.
            offer.Set("isActive", true).Set("purchased", false);
            owner.features["performanceRewards"] = JsonValue::Object({{"offers", JsonValue::Array({offer})}});
            // Moves the clock by the difference to the previous case, which may be negative: going
            // from 8 hours to 7 takes one hour off.
            world.clockSkew =
                TimeSpan::FromSeconds(static_cast<double>(each.reportedAfter - elapsed)) + world.clockSkew;
        });
        elapsed = each.reportedAfter;
        JsonValue body = JsonValue::Object({{"weaponMultiplierGroup", 0}});
        // A report without a time leaves the field out altogether, and the server then prices it
        // by when it arrives.
        if (each.boughtAfter) body.Set("purchasedAt", start + *each.boughtAfter);
        const JsonValue answer = Ask("performanceRewardHandler.syncTutorialOfflinePurchasedOffer", body);
        ASSERT_EQ(answer["code"].AsString(), "KVX-200");
        // Half the price is rounded up, though 48 and 60 divide evenly into 24 and 30. From 500
        // gems the player ends with 476 on sale and 470 off it.
        const int reward = (each.paid + 1) / 2;
        EXPECT_EQ(Gems(), 500 - each.paid + reward);
        EXPECT_EQ(answer["syncedTutorialOfflinePurchaseData"]["playerGems"].AsInt(), 500 - each.paid + reward);
    }
}

}  // namespace
}  // namespace karvex::backend
