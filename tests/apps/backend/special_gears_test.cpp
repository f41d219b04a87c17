/*
 * Checks which gears the game is told to hide, asking over the socket as a logged-in player. The
 * list comes from flags in the gear content until the backend configuration names a list of its
 * own, which then replaces it. The test edits the running world directly and asks again after each
 * edit.
 */
#include "framework/net/socket/pelorn_client_wrapper.h"
#include "support/engine/engine_test.h"
#include "support/framework/stand_in_socket.h"

#include <string>

#include "backend/backend.h"
#include "engine/http/http.h"

namespace karvex::backend {
namespace {

constexpr const char* UserId = "0d4c7a52-5b1e-4f3a-8c21-7e9f0a1b2c3d";

/// A signed-up player on a stand-in of its own.
class StandInSpecialGears : public StandInSocketTest {
protected:
    // The player is created over HTTP first, since the socket log-in that follows names the same
    // user id. The creation must be done before that, hence the stepping.
    StandInSpecialGears() {
        StartStandIn(Options{.dataFolder = DataPath() / "backend"});
        const JsonValue player = JsonValue::Object({{"userId", UserId}, {"xpLevel", 1}});
        const auto transfer =
            http::Send({.method = "POST",
                        .url = server->Url(Host::Game) + "player/create",
                        .body = JsonValue::Object({{"profile", JsonValue::Object({{"player", player}})}}).Dump()});
        StepUntil([&] { return transfer->IsDone(); });
        Ask("playerHandler.authenticate", JsonValue::Object({{"userId", UserId}}));
    }

    // Asks the server afresh on each call, so edits made to the world in between show in the
    // result.
    std::vector<std::string> Hidden() {
        std::vector<std::string> ids;
        const JsonValue answer = Ask("specialGearsConfigHandler.getConfig", JsonValue::Object({}));
        for (const JsonValue& id : answer["specialGearsConfig"]["hiddenGears"].Items()) ids.push_back(id.AsString());
        return ids;
    }
};

TEST_F(StandInSpecialGears, HidesTheContentsSpecialGearUnlessItsConfigurationNamesOther) {
    EXPECT_TRUE(Hidden().empty()) << "no gear of the content is special";

    // Two different flags, one on each gear, are enough to put it on the hidden list.
    server->WithWorld([](World& world) {
        JsonValue cap = world.Content("resources/gear/FieldCap.json");
        cap.Set("_isSpecial", true);
        world.SetContent("resources/gear/FieldCap.json", cap);
        JsonValue parka = world.Content("resources/gear/WinterParka.json");
        parka.Set("_hiddenByDefault", true);
        world.SetContent("resources/gear/WinterParka.json", parka);
    });
    EXPECT_EQ(Hidden(), (std::vector<std::string>{"6ea20010", "6ea20033"}));

    // The flags set above stay in the content, so an empty answer now can only come from the
    // configured list.
    server->WithWorld([](World& world) {
        world.backendConfig.Set("specialGears", JsonValue::Object({{"hiddenGears", JsonValue::Array()}}));
    });
    EXPECT_TRUE(Hidden().empty()) << "the configuration's list, even an empty one, stands in place of the content's";
}

}  // namespace
}  // namespace karvex::backend
