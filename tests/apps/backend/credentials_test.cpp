#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/routes/credentials.h"
#include "base/bytes.h"
#include "engine/device/settings.h"
#include "engine/http/http.h"
#include "support/engine/engine_test.h"

namespace karvex::backend {
namespace {

std::string Basic(const std::string& login, const std::string& password) {
    return "Basic " + ToBase64(login + ":" + password);
}

/// One way of presenting a credential, and whether it is to be let in.
struct Presented {
    std::string what;
    std::optional<std::string> authorization;
    bool isLetIn = false;
};

/// The stand-in's web services, asked with an "Authorization" header of the test's choice.
class CallerChecks : public EngineTest {
protected:
    CallerChecks() {
        server.emplace(
            Options{.dataFolder = DataPath() / "backend", .clock = [this] { return DateTime(Clock().UtcTicks()); }});
        server->WithWorld([&](World& world) { account = CloudSaveAccount(world); });
    }

    HttpResponse Web(const std::string& method, const std::string& path,
                     const std::optional<std::string>& authorization, const std::string& body = {},
                     Host host = Host::Game) {
        HttpRequest request{.method = method, .url = server->Url(host) + path, .body = body};
        if (authorization) request.headers.Set("Authorization", *authorization);
        const auto transfer = http::Send(std::move(request));
        StepUntil([&] { return transfer->IsDone(); });
        return transfer->Response();
    }

    /// Asks with each way in turn; one let in gets `status`, any other 401 with the stand-in's error body.
    void ExpectLetIn(const std::vector<Presented>& cases, const std::string& method, const std::string& path,
                     int status = 200, const std::string& body = {}) {
        for (const Presented& presented : cases) {
            const HttpResponse answer = Web(method, path, presented.authorization, body);
            EXPECT_EQ(answer.status, presented.isLetIn ? status : 401)
                << presented.what << ": " << method << " " << path;
            if (!presented.isLetIn) EXPECT_TRUE(JsonValue::TryParse(answer.body).has_value()) << presented.what;
        }
    }

    std::optional<Backend> server;
    std::optional<BasicCredentials> account;
};

TEST_F(CallerChecks, TheCloudSaveAccountIsTheOneTheGameSends) {
    ASSERT_TRUE(account.has_value());
    const JsonValue game = Settings::Topic("cloud_save");
    EXPECT_EQ(account->login, game["login"].AsString());
    EXPECT_EQ(account->password, game["password"].AsString());
}

TEST_F(CallerChecks, CloudSavesAreReadAndWrittenOnlyWithTheServiceAccount) {
    ASSERT_TRUE(account.has_value());
    const std::string right = Basic(account->login, account->password);
    const std::vector<Presented> cases{
        {"the service account", right, true},
        {"the scheme in lower case", "basic " + ToBase64(account->login + ":" + account->password), true},
        {"no header", std::nullopt, false},
        {"an empty header", "", false},
        {"the scheme alone", "Basic ", false},
        {"not Base64", "Basic %%%", false},
        {"no colon", "Basic " + ToBase64(account->login + account->password), false},
        {"the login and password in the clear", "Basic " + account->login + ":" + account->password, false},
        {"another scheme", "Bearer " + ToBase64(account->login + ":" + account->password), false},
        {"a wrong login", Basic(account->login + "x", account->password), false},
        {"a wrong password", Basic(account->login, account->password + "x"), false},
        {"the password cut short", Basic(account->login, account->password.substr(1)), false},
        {"login and password swapped", Basic(account->password, account->login), false},
        {"an empty password", Basic(account->login, ""), false},
    };
    const std::string profile = R"({"metadata": {"level": 3}, "data": "QUJD"})";
    ExpectLetIn(cases, "PUT", "acc/p/profiles/p", 200, profile);
    ExpectLetIn(cases, "GET", "acc/p/profiles");
    ExpectLetIn(cases, "GET", "acc/p/profiles/p/metadata");
    ExpectLetIn(cases, "GET", "acc/p/profiles/p/data");

    // A refused write stores nothing, and a refused read tells nothing, not even whether the profile exists.
    EXPECT_EQ(Web("PUT", "acc/q/profiles/q", Basic(account->login, "guess"), profile).status, 401);
    EXPECT_EQ(Web("GET", "acc/q/profiles/q/metadata", right).status, 404);
    EXPECT_EQ(Web("GET", "acc/q/profiles/q/metadata", std::nullopt).status, 401);
    EXPECT_EQ(Web("GET", "acc/p/profiles/p/data", right).body, "QUJD");
}

TEST_F(CallerChecks, LiveOpsTakeOnlyTheTokensOfTheGamesKept) {
    server->WithWorld([](World& world) {
        world.records["liveOpsGames"]["42"] =
            JsonValue::Object({{"triggeringToken", "trigger-42"}, {"wheelToken", "wheel-42"}});
        world.records["liveOpsGames"]["7"] =
            JsonValue::Object({{"triggeringToken", "trigger-7"}, {"wheelToken", "wheel-7"}});
    });
    const std::string event = R"({"event_name": "LevelWon", "player_id": "p", "trace_id": "t"})";
    ExpectLetIn(
        {
            {"the game's token", "Basic " + ToBase64("trigger-42"), true},
            {"another kept game's token", "Basic " + ToBase64("trigger-7"), true},
            {"no header", std::nullopt, false},
            {"the scheme alone", "Basic ", false},
            {"the token not in Base64", "Basic trigger-42", false},
            {"another scheme", "Bearer " + ToBase64("trigger-42"), false},
            {"a wrong token", "Basic " + ToBase64("trigger-43"), false},
            {"the wheel's token", "Basic " + ToBase64("wheel-42"), false},
        },
        "POST", "api/v1/events", 200, event);

    const std::string wheels = "api/v1/games/42/player/p/wheels?platform=PLATFORM_ANDROID";
    ExpectLetIn(
        {
            {"the game's token", "wheel-42", true},
            {"another game's token", "wheel-7", false},
            {"no header", std::nullopt, false},
            {"a wrong token", "wheel-43", false},
            {"the token behind a scheme", "Bearer wheel-42", false},
            {"the triggering token", "trigger-42", false},
        },
        "GET", wheels);
    EXPECT_EQ(Web("GET", "api/v1/games/9/player/p/wheels?platform=PLATFORM_ANDROID", "wheel-42").status, 401)
        << "a game that is not kept has no token";
}

TEST_F(CallerChecks, RemoteActionRulesTakeOnlyATokenTheGameServerHandsOut) {
    server->WithWorld([](World& world) {
        world.backendConfig.Set("VornRemoteActions", JsonValue::Object({{"enabled", true}, {"apiToken", "rules-1"}}));
        world.experiments.Set("RulesTrial", JsonValue::Parse(R"({"version": 1, "groups": [
            {"name": "Control", "share": 50},
            {"name": "Trial", "share": 50, "sections": {"VornRemoteActions": {"enabled": true, "apiToken": "rules-2"}}}
        ]})"));
    });
    ExpectLetIn(
        {
            {"the section's token", "Bearer " + ToBase64("rules-1"), true},
            {"the token of an experiment's group", "Bearer " + ToBase64("rules-2"), true},
            {"no header", std::nullopt, false},
            {"the scheme alone", "Bearer ", false},
            {"the token not in Base64", "Bearer rules-1", false},
            {"another scheme", "Basic " + ToBase64("rules-1"), false},
            {"a wrong token", "Bearer " + ToBase64("rules-3"), false},
        },
        "GET", "api/v1/bundles/com.brisvale.karvex/rules?player_id=p");

    server->WithWorld([](World& world) { world.backendConfig.Set("VornRemoteActions", JsonValue::Object()); });
    server->WithWorld([](World& world) { world.experiments = JsonValue::Object(); });
    EXPECT_EQ(Web("GET", "api/v1/bundles/b/rules", "Bearer " + ToBase64("rules-1")).status, 401)
        << "a token no longer handed out";
    EXPECT_EQ(Web("GET", "api/v1/bundles/b/rules", "Bearer " + ToBase64("")).status, 401)
        << "no token handed out is no empty token let in";
}

}  // namespace
}  // namespace karvex::backend
