#include "base/files.h"
#include "base/length_frames.h"
#include "engine/http/http.h"
#include "engine/http/url.h"
#include "framework/net/socket/pelorn_client_wrapper.h"
#include "framework/net/socket/tcp_stream.h"
#include "support/engine/engine_test.h"

#include "backend/backend.h"

namespace karvex::backend {
namespace {

constexpr const char* UserId = "0f8fad5b-d9cb-469f-a165-70867728950e";

class StandInServices : public EngineTest {
protected:
    StandInServices() { Restart(); }

    void Restart() {
        server.reset();
        server.emplace(
            Options{.dataFolder = DataPath() / "backend", .clock = [this] { return DateTime(Clock().UtcTicks()); }});
        socket.emplace(server->SocketAddress(), std::nullopt);
        socket->Connect({});
        ASSERT_TRUE(StepUntil([&] { return socket->IsConnected(); }));
    }

    JsonValue Ask(const std::string& action, const std::string& body = "{}") {
        std::optional<JsonValue> answer;
        socket->SendRequest("metagame." + action, JsonValue::Parse(body),
                            [&](const JsonValue& json) { answer = json; });
        StepUntil([&] { return answer.has_value(); });
        return answer.value();
    }

    HttpResponse Web(const std::string& method, const std::string& path, const std::string& body = {},
                     Host host = Host::Game) {
        const auto transfer = http::Send({.method = method, .url = server->Url(host) + path, .body = body});
        StepUntil([&] { return transfer->IsDone(); });
        return transfer->Response();
    }

    std::string Authenticate() {
        return Ask("playerHandler.authenticate", JsonValue::Object({{"userId", UserId}}).Dump())["code"].AsString();
    }

    void SignUp(int gems) {
        const JsonValue player = JsonValue::Object({{"userId", UserId}, {"gems", gems}, {"xpLevel", 1}});
        Web("POST", "player/create", JsonValue::Object({{"profile", JsonValue::Object({{"player", player}})}}).Dump());
        ASSERT_EQ(Authenticate(), "KVX-200");
    }

    JsonValue Profile() { return Ask("playerHandler.getPlayerProfile")["profile"]; }

    std::optional<Backend> server;
    std::optional<net::PelornClientWrapper> socket;
};

TEST_F(StandInServices, RefusesStrangersAndUnknownRoutes) {
    EXPECT_EQ(Authenticate(), "KVX-AUTH-001");
    EXPECT_EQ(Ask("playerHandler.getPlayerProfile")["code"].AsString(), "KVX-401");
    EXPECT_EQ(Ask("playerHandler.winTheGame")["code"].AsString(), "KVX-404");
    EXPECT_EQ(Ask("x/../../energies")["code"].AsString(), "KVX-404");
    EXPECT_EQ(Web("GET", "bundles/android/1/..%2F..%2Fconfig%2Fmetagame.json").status, 404);
}

TEST_F(StandInServices, OwnsGemsAndKeepsThemAcrossARestart) {
    SignUp(30);
    const std::string purchase = R"({"itemPurchase": {"itemId": "rifle", "currencyType": 2, "cost": {"gems": 20}}})";
    EXPECT_EQ(Ask("itemHandler.purchaseWeapon", purchase)["code"].AsString(), "KVX-200");
    EXPECT_EQ(Ask("itemHandler.purchaseGear", purchase)["code"].AsString(), "KVX-403");

    Restart();
    SignUp(999);  // creating a known player again changes nothing
    const JsonValue profile = Profile();
    EXPECT_EQ(profile["player"]["gems"].AsInt(), 10);
    EXPECT_EQ(profile["weapons"].At(0)["weaponId"].AsString(), "rifle");
    EXPECT_EQ(profile["gears"].Size(), 0U);
}

TEST_F(StandInServices, RewardsEachLevelOnce) {
    SignUp(0);
    const int gems = Ask("playerHandler.levelUp", R"({"level": 4})")["gems"].AsInt();
    EXPECT_GT(gems, 0);
    EXPECT_EQ(Ask("playerHandler.levelUp", R"({"level": 4})")["gems"].AsInt(), gems);
}

TEST_F(StandInServices, FreeRefillsComeBackTheNextDay) {
    SignUp(0);
    const auto refills = [&] {
        return Ask("energyHandler.getEnergies")["energies"]["singlePlayer"]["status"]["refills"].AsInt();
    };
    const int pool = refills();
    Ask("playerHandler.buyEnergy", R"({"energyType": "singlePlayer", "currencyType": 0})");
    EXPECT_EQ(refills(), pool - 1);
    EXPECT_EQ(Ask("playerHandler.buyEnergy", R"({"energyType": "singlePlayer", "currencyType": 2})")["code"].AsString(),
              "KVX-403");
    server->WithWorld([](World& world) { world.clockSkew = TimeSpan::FromDays(1); });
    EXPECT_EQ(refills(), pool);
}

TEST_F(StandInServices, AuthenticatesAnAccountOnlyByItsTokenWhichItDoesNotKeep) {
    const JsonValue created = JsonValue::Parse(Web("POST", "accounts", R"({"id": "a"})", Host::Accounts).body);
    const std::string token = created["account"]["securityToken"].AsString();
    const auto authenticate = [&](const std::string& shown) {
        return Web("POST", "accounts:authenticate",
                   JsonValue::Object({{"accountId", "a"}, {"securityToken", shown}}).Dump(), Host::Accounts)
            .status;
    };
    EXPECT_EQ(authenticate(token), 200);
    EXPECT_EQ(authenticate("guess"), 401);
    EXPECT_EQ(ReadFile(DataPath() / "backend/backend.json").find(token), std::string::npos);
}

TEST_F(StandInServices, KeepsCloudSaves) {
    EXPECT_EQ(Web("GET", "acc/p/profiles/p/metadata").status, 404);
    EXPECT_EQ(Web("PUT", "acc/p/profiles/p", R"({"metadata": {"level": 3}, "data": "QUJD"})").status, 200);
    EXPECT_EQ(Web("GET", "acc/p/profiles").body, R"([{"level":3,"profile_id":"p"}])");
    EXPECT_EQ(Web("GET", "acc/p/profiles/p/data").body, "QUJD");
}

TEST_F(StandInServices, HangsUpOnBadFramesAndServesOn) {
    const auto port = static_cast<std::uint16_t>(Url::Parse("tcp://" + server->SocketAddress())->port);
    for (const std::string& bytes :
         {std::string("GET / HTTP/1.1\r\n"), MakeFrame("]["), MakeFrame(R"({"type":"heartbeat"})")}) {
        net::TcpStream stream("127.0.0.1", port, std::nullopt);
        stream.Send(bytes);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (stream.CurrentState() != net::TcpStream::State::Closed && std::chrono::steady_clock::now() < deadline)
            stream.Poll();
        EXPECT_EQ(stream.CurrentState(), net::TcpStream::State::Closed) << bytes;
    }
    SignUp(0);
}

}  // namespace
}  // namespace karvex::backend
