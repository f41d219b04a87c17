#include "framework/net/socket/pelorn_client_wrapper.h"
#include "support/engine/engine_test.h"
#include "support/framework/stand_in_socket.h"

#include <filesystem>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "engine/http/http.h"

namespace karvex::backend {
namespace {

constexpr const char* UserId = "6b1f0c3e-2a4d-4c5e-9f10-0a1b2c3d4e5f";

/// A signed-up player with gems, on a stand-in of its own.
class StandInMods : public StandInSocketTest {
protected:
    StandInMods() { SignUp(UserId, DataPath() / "backend"); }

    /// Leaves any stand-in started before for a new one, whose world lives in the folder.
    void SignUp(const std::string& userId, const std::filesystem::path& folder) {
        StartStandIn(Options{.dataFolder = folder, .clock = [this] { return DateTime(Clock().UtcTicks()); }});
        const JsonValue player = JsonValue::Object({{"userId", userId}, {"gems", 500}, {"xpLevel", 1}});
        const auto transfer =
            http::Send({.method = "POST",
                        .url = server->Url(Host::Game) + "player/create",
                        .body = JsonValue::Object({{"profile", JsonValue::Object({{"player", player}})}}).Dump()});
        StepUntil([&] { return transfer->IsDone(); });
        EXPECT_EQ(Ask("playerHandler.authenticate", JsonValue::Object({{"userId", userId}}).Dump())["code"].AsString(),
                  "KVX-200");
    }

    // Hides the base class's Ask so that tests can write bodies as JSON text, which is why the
    // sign-up above dumps its object first.
    JsonValue Ask(const std::string& action, const std::string& body = "{}") {
        return StandInSocketTest::Ask(action, JsonValue::Parse(body));
    }

    JsonValue Profile() { return Ask("playerHandler.getPlayerProfile")["profile"]; }
    std::vector<JsonValue> Mods() { return Profile()["mods"].Items(); }
};

// Of the 500 gems, the unit box takes 40 and leaves 460, and the first treasure box takes 150 and
// leaves 310. Two more treasure boxes leave 160 and then 10, so the next is refused and the
// balance stays at 10.
TEST_F(StandInMods, ABoxCostsItsGemsAndGivesModsThatTheProfileKeeps) {
    const JsonValue unit = Ask("itemHandler.purchaseModPack", R"({"packType": "unit"})");
    ASSERT_EQ(unit["code"].AsString(), "KVX-200");
    EXPECT_EQ(Profile()["player"]["gems"].AsInt(), 460);
    // A unit box holds one thing, either a mod or a weapon, so the two are counted together.
    ASSERT_EQ(unit["mods"].Size() + (unit["weapon"].IsObject() ? 1 : 0), 1U);

    const JsonValue treasure = Ask("itemHandler.purchaseModPack", R"({"packType": "treasure"})");
    EXPECT_EQ(Profile()["player"]["gems"].AsInt(), 310);
    int given = 0;
    for (const JsonValue& mod : treasure["mods"].Items()) {
        EXPECT_GE(mod["level"].AsInt(), 1);
        EXPECT_LE(mod["level"].AsInt(), 5);
        ++given;
    }
    EXPECT_TRUE(given == 3 || treasure["weapon"].IsObject());
    EXPECT_FALSE(Mods().empty());

    EXPECT_EQ(Ask("itemHandler.purchaseModPack", R"({"packType": "treasure"})")["code"].AsString(), "KVX-200");
    EXPECT_EQ(Ask("itemHandler.purchaseModPack", R"({"packType": "treasure"})")["code"].AsString(), "KVX-200");
    EXPECT_NE(Ask("itemHandler.purchaseModPack", R"({"packType": "treasure"})")["code"].AsString(), "KVX-200");
    EXPECT_EQ(Profile()["player"]["gems"].AsInt(), 10);
    EXPECT_NE(Ask("itemHandler.purchaseModPack", R"({"packType": "chest"})")["code"].AsString(), "KVX-200");
}

// The game makes its user id up at random: were the draws to follow it, no two runs of a test would open the same box.
TEST_F(StandInMods, ABoxHoldsTheSameForTheSamePlaceInTheSameWorldWhateverTheUserId) {
    const auto openTwelve = [&] {
        // Twelve boxes at 40 gems cost 480, so 500 pays for all of them. The balance is set on
        // each call because the lambda runs once in each world.
        server->WithWorld([](World& world) { world.players.begin()->second.info.gems = 500; });
        std::vector<std::string> given;
        for (int box = 0; box < 12; ++box) {
            const JsonValue answer = Ask("itemHandler.purchaseModPack", R"({"packType": "unit"})");
            EXPECT_EQ(answer["code"].AsString(), "KVX-200");
            const JsonValue mod = answer["mods"].At(0);
            // Each box becomes a short text of mod and level, or just the word weapon, so that two
            // series can be compared in order.
            given.push_back(answer["weapon"].IsObject() ? "weapon"
                                                        : mod["modId"].AsString() + " " + mod["level"].Dump());
        }
        return given;
    };
    const std::vector<std::string> first = openTwelve();
    // The other folder gives a world in which no box has been opened yet, so the second series
    // starts from the same place as the first. Only the user id differs.
    SignUp("d2c4e6f8-1a3b-4c5d-8e9f-a0b1c2d3e4f5", DataPath() / "another");
    EXPECT_EQ(openTwelve(), first);
}

// Two copies of mod_rapidfire are followed until none is left, next to a mod_morebullets that
// stays in the list after it is taken out.
TEST_F(StandInMods, EquippingATimedModStartsItsTimeAndTakingItOutUsesACopy) {
    server->WithWorld([](World& world) {
        world.FindPlayer(UserId)->mods = JsonValue::Parse(
            R"([{"modId": "mod_rapidfire", "level": 1, "xp": 0, "equippedSlot": -1, "expireDateUnix": 0, "quantity": 2},
                {"modId": "mod_morebullets", "level": 2, "xp": 1, "equippedSlot": -1, "expireDateUnix": 0,
                 "quantity": 1}])");
    });
    Ask("itemHandler.equipMod", R"({"modId": "mod_rapidfire", "slot": 0, "level": 1})");
    std::vector<JsonValue> mods = Mods();
    EXPECT_EQ(mods[0]["equippedSlot"].AsInt(), 0);
    // The expiry lies one hour after the moment of equipping. It was 0 before, so the time starts
    // with the slot and not with the purchase.
    EXPECT_EQ(mods[0]["expireDateUnix"].AsInt64() - DateTime(Clock().UtcTicks()).ToUnixSeconds(), 60 * 60);

    // Equipping over it uses the copy up, as the game does.
    Ask("itemHandler.equipMod", R"({"modId": "mod_morebullets", "slot": 0, "level": 2})");
    mods = Mods();
    EXPECT_EQ(mods[0]["quantity"].AsInt(), 1);
    EXPECT_EQ(mods[0]["equippedSlot"].AsInt(), -1);
    EXPECT_EQ(mods[1]["equippedSlot"].AsInt(), 0);

    Ask("itemHandler.unequipMod", R"({"modId": "mod_morebullets", "level": 2})");
    // This starts the last copy, and taking it out uses it up. Its entry then leaves the list, and
    // mod_morebullets moves to index 0.
    Ask("itemHandler.equipMod", R"({"modId": "mod_rapidfire", "slot": 1, "level": 1})");
    Ask("itemHandler.unequipMod", R"({"modId": "mod_rapidfire", "level": 1})");
    mods = Mods();
    ASSERT_EQ(mods.size(), 1U);
    EXPECT_EQ(mods[0]["modId"].AsString(), "mod_morebullets");
    EXPECT_EQ(mods[0]["equippedSlot"].AsInt(), -1);
}

// The game reads a copy whose time ran out in its slot as used up, though it may never have said so.
TEST_F(StandInMods, ATimedCopyThatRanOutInItsSlotIsUsedUpBeforeTheModIsEquippedAgain) {
    const std::int64_t now = DateTime(Clock().UtcTicks()).ToUnixSeconds();
    server->WithWorld([&](World& world) {
        world.FindPlayer(UserId)->mods = JsonValue::Parse(
            R"([{"modId": "mod_rapidfire", "level": 1, "xp": 0, "equippedSlot": 0, "expireDateUnix": )" +
            std::to_string(now - 60) + R"(, "quantity": 2},
                {"modId": "mod_evenmorebullets", "level": 1, "xp": 0, "equippedSlot": 2, "expireDateUnix": )" +
            std::to_string(now - 60) + R"(, "quantity": 1}])");
    });
    EXPECT_EQ(Ask("itemHandler.equipMod", R"({"modId": "mod_rapidfire", "slot": 1, "level": 1})")["code"].AsString(),
              "KVX-200");
    EXPECT_NE(
        Ask("itemHandler.equipMod", R"({"modId": "mod_evenmorebullets", "slot": 0, "level": 1})")["code"].AsString(),
        "KVX-200");
    const std::vector<JsonValue> mods = Mods();
    ASSERT_EQ(mods.size(), 2U);
    // One of the two copies was used up by the expiry, and the one left has a full hour of its own
    // in slot 1.
    EXPECT_EQ(mods[0]["quantity"].AsInt(), 1);
    EXPECT_EQ(mods[0]["equippedSlot"].AsInt(), 1);
    EXPECT_EQ(mods[0]["expireDateUnix"].AsInt64() - now, 60 * 60);
    // The last copy stays as it ran out, which the game reads as none left.
    EXPECT_EQ(mods[1]["quantity"].AsInt(), 1);
    EXPECT_EQ(mods[1]["equippedSlot"].AsInt(), 2);
}

TEST_F(StandInMods, TheInitialBulletsAreGrantedOnceAndTheConfigurationNamesEachBullet) {
    const JsonValue first = Ask("itemHandler.fetchSpecialBulletsInitialInventory");
    EXPECT_EQ(first["updatedSpecialBulletsAmounts"]["sb_piercer"].AsInt(), 10);
    // The answer lists the amounts that changed, so a repeated request gets an empty object and
    // the profile below still shows 10.
    EXPECT_EQ(Ask("itemHandler.fetchSpecialBulletsInitialInventory")["updatedSpecialBulletsAmounts"].Size(), 0U);
    int piercers = 0;
    for (const JsonValue& consumable : Profile()["consumables"].Items()) {
        if (consumable["id"].AsString() == "sb_piercer") piercers = consumable["amount"].AsInt();
    }
    EXPECT_EQ(piercers, 10);
    EXPECT_EQ(Ask("itemHandler.fetchSpecialBulletsConfig")["config"]["sb_longshot"]["title"].AsString(),
              "BulletLongshot");
}

}  // namespace
}  // namespace karvex::backend
