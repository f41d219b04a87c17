#include "framework/net/socket/pelorn_client_wrapper.h"
#include "support/engine/engine_test.h"
#include "support/framework/stand_in_socket.h"

#include "backend/backend.h"
#include "engine/http/http.h"

namespace karvex::backend {
namespace {

/// A player on a stand-in of its own, with the shipped hit list switched on.
class StandInHitList : public StandInSocketTest {
protected:
    // The account must exist before it can authenticate, so the constructor steps until the HTTP
    // transfer is done. Both expectations on gems later build on this player.
    StandInHitList() {
        StartStandIn(ShippedOptions());
        JsonValue player = JsonValue::Object({{"userId", userId}, {"gems", 100}, {"xpLevel", 1}});
        const auto transfer =
            http::Send({.method = "POST",
                        .url = server->Url(Host::Game) + "player/create",
                        .body = JsonValue::Object({{"profile", JsonValue::Object({{"player", player}})}}).Dump()});
        StepUntil([&] { return transfer->IsDone(); });
        EXPECT_EQ(Ask("playerHandler.authenticate", JsonValue::Object({{"userId", userId}}))["code"].AsString(),
                  "KVX-200");
    }

    void Report(const std::string& missionType, bool won) {
        Ask("missionReporterHandler.reportMissionResult",
            JsonValue::Object({{"missionType", missionType}, {"wasSuccessful", won}}));
    }

    JsonValue Challenge(const std::string& id) {
        const JsonValue list = Ask("hitListHandler.getHitList")["hitList"];
        for (const char* set : {"daily", "weekly"}) {
            for (const JsonValue& challenge : list[set]["challenges"].Items()) {
                if (challenge["id"].AsString() == id) return challenge;
            }
        }
        // ADD_FAILURE marks the test as failed but does not stop it, so an empty value is returned
        // for the caller to read from.
        ADD_FAILURE() << "no challenge " << id;
        return {};
    }

    int Gems() { return Ask("playerHandler.getPlayerProfile")["profile"]["player"]["gems"].AsInt(); }

    std::string userId = "7c2e1d4a-5b6f-4a80-9e21-3d4c5b6a7f80";
};

// "Five missions without failing": a failure starts the count again, until the five are reached; from then on the
// reward waits for its claim whatever the next missions do, and it is granted once.
TEST_F(StandInHitList, ACompletedChallengeKeepsItsCountUntilItsRewardIsClaimed) {
    struct Case {
        std::vector<bool> results;
        int progress;
    };
    // In the second case two wins count to 2, the loss takes the count back to 0 and the last win
    // makes it 1. In the last case the count stays at 5 through a loss, a win and another loss.
    const std::vector<Case> cases = {
        {{true, true, false}, 0},
        {{true, true, false, true}, 1},
        {{true, true, true, true, true, false}, 5},
        {{true, true, true, true, true, false, true, false}, 5},
    };
    for (const Case& c : cases) {
        // Clearing the stored state lets each case count from nothing instead of from where the
        // case before it stopped.
        server->WithWorld([&](World& world) { world.players.begin()->second.features["hitList"] = JsonValue(); });
        for (const bool won : c.results) Report("normal", won);
        EXPECT_EQ(Challenge("weekly-clean")["progress"].AsInt(), c.progress) << c.results.size() << " results";
    }

    const JsonValue clean = Challenge("weekly-clean");
    // The claim below needs a completed challenge, so the test stops here if the count is not at
    // its target.
    ASSERT_EQ(clean["progress"].AsInt(), clean["value"].AsInt());
    const int gems = Gems();
    const JsonValue claim =
        Ask("claimableHandler.applyClaim", JsonValue::Object({{"claimableId", clean["claimableId"]}}));
    ASSERT_EQ(claim["code"].AsString(), "KVX-200") << claim.ToText();
    EXPECT_EQ(claim["receipt"]["gems"].AsInt(), 15);
    EXPECT_EQ(Gems(), gems + 15);
    EXPECT_TRUE(Challenge("weekly-clean")["claimed"].AsBool());
    Report("normal", false);
    EXPECT_EQ(Challenge("weekly-clean")["progress"].AsInt(), 5) << "a claimed challenge still reads as done";
    EXPECT_EQ(Ask("claimableHandler.applyClaim", JsonValue::Object({{"claimableId", clean["claimableId"]}}))["code"]
                  .AsString(),
              "KVX-HL-002");
    EXPECT_EQ(Gems(), gems + 15);
}

}  // namespace
}  // namespace karvex::backend
