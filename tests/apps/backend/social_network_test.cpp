/*
 * Tests the social network's log-in over HTTP: a script adds an account, an authorize request
 * trades email and password for a code, the code is exchanged for a bearer token, and the token
 * reads the profile. The helpers follow those steps in that order, and one shared sender under
 * them steps the engine until the reply is in. The backend reads the engine's test clock, so codes
 * and tokens are aged by advancing that clock and not by waiting.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backend/backend.h"
#include "base/files.h"
#include "engine/http/http.h"
#include "support/engine/engine_test.h"

namespace karvex::backend {
namespace {

/// The stand-in's social network, asked as the game's log-in asks it.
class SocialNetworkService : public EngineTest {
protected:
    SocialNetworkService() {
        server.emplace(
            Options{.dataFolder = DataPath() / "backend", .clock = [this] { return DateTime(Clock().UtcTicks()); }});
        // The script is a list of steps and is answered by a list, so element 0 is the answer to
        // its one step: the id of the new account.
        const JsonValue made = server->RunScript(JsonValue::Parse(R"([{"addSocialAccount": {"email": "ann@example.com",
            "password": "hunter22", "firstName": "Ann", "lastName": "Lee"}}])"));
        annId = made.At(0).AsString();
    }

    HttpResponse Web(const std::string& method, const std::string& path, const JsonValue& body = {},
                     const std::string& token = {}) {
        // The path may carry its own query: "me?fields=name" is asked for as
        // "social/me?fields=name" on the social host.
        HttpRequest request{.method = method, .url = server->Url(Host::Social) + "social/" + path};
        // A null body is left out, as the GET requests need, and an empty token sends no
        // Authorization header, which is how a request without a log-in is made.
        if (!body.IsNull()) request.body = body.Dump();
        if (!token.empty()) request.headers.Set("Authorization", "Bearer " + token);
        const auto transfer = http::Send(std::move(request));
        // The transfer runs while the engine steps, so its response is read only once it is done.
        StepUntil([&] { return transfer->IsDone(); });
        return transfer->Response();
    }

    // A body that does not parse becomes a null JSON value instead of ending the test with a parse
    // error.
    JsonValue Answer(const HttpResponse& response) { return JsonValue::TryParse(response.body).value_or(JsonValue()); }

    // The defaults are a client and scope the service accepts, so a test names only what it wants
    // to be refused for.
    HttpResponse Authorize(const std::string& email, const std::string& password, const std::string& client = "karvex",
                           const std::string& scope = "public_profile") {
        return Web(
            "POST", "oauth/authorize",
            JsonValue::Object({{"client_id", client}, {"email", email}, {"password", password}, {"scope", scope}}));
    }

    // The client must be the one the code was given to, and an exchange uses the code up even when
    // it is refused.
    HttpResponse Exchange(const std::string& code, const std::string& client = "karvex") {
        return Web("POST", "oauth/access_token", JsonValue::Object({{"client_id", client}, {"code", code}}));
    }

    // Goes through both steps anew on each call. It logs in with "hunter22", so it works only
    // while the account still has that password.
    std::string TokenOfAnn() {
        const std::string code = Answer(Authorize("ann@example.com", "hunter22"))["code"].AsString();
        return Answer(Exchange(code))["access_token"].AsString();
    }

    std::optional<Backend> server;
    // The id the script answered with; the token answer's "user_id" and the profile's "id" must
    // both equal it.
    std::string annId;
};

TEST_F(SocialNetworkService, OnlyTheRightPasswordGivesACodeForThePublicProfile) {
    // The id is fifteen decimal digits kept as text.
    EXPECT_EQ(annId.size(), 15U);
    EXPECT_EQ(annId.find_first_not_of("0123456789"), std::string::npos);
    struct Case {
        const char* email;
        const char* password;
        const char* client;
        const char* scope;
        int status;
    };
    // Each refused row differs from a good log-in in one value: a wrong or empty password and an
    // unknown email give 401, an empty client and another scope give 400. The last row shows that
    // a leading space and capitals in the email do not matter.
    const Case cases[] = {
        {"ann@example.com", "hunter2", "karvex", "public_profile", 401},
        {"bob@example.com", "hunter22", "karvex", "public_profile", 401},
        {"ann@example.com", "", "karvex", "public_profile", 401},
        {"ann@example.com", "hunter22", "", "public_profile", 400},
        {"ann@example.com", "hunter22", "karvex", "email", 400},
        {" Ann@Example.com", "hunter22", "karvex", "public_profile", 200},
    };
    for (const Case& asked : cases) {
        const HttpResponse response = Authorize(asked.email, asked.password, asked.client, asked.scope);
        EXPECT_EQ(response.status, asked.status) << asked.email << " " << asked.password << " " << asked.scope;
        EXPECT_EQ(Answer(response)["code"].IsString(), asked.status == 200) << response.body;
    }
}

TEST_F(SocialNetworkService, ACodeIsGoodOnceForItsGameWithinFiveMinutes) {
    const std::string first = Answer(Authorize("ann@example.com", "hunter22"))["code"].AsString();
    // The wrong game's attempt is refused and still spends the code, so the right game is refused
    // on the next line too.
    EXPECT_EQ(Exchange(first, "another-game").status, 400);
    EXPECT_EQ(Exchange(first).status, 400) << "a code that was tried is gone";

    const std::string second = Answer(Authorize("ann@example.com", "hunter22"))["code"].AsString();
    const JsonValue token = Answer(Exchange(second));
    EXPECT_EQ(token["user_id"].AsString(), annId);
    EXPECT_EQ(token["token_type"].AsString(), "bearer");
    EXPECT_GT(token["expires_in"].AsInt64(), 0);
    EXPECT_FALSE(token["access_token"].AsString().empty());
    EXPECT_EQ(Exchange(second).status, 400);

    const std::string late = Answer(Authorize("ann@example.com", "hunter22"))["code"].AsString();
    // 301 seconds, one past the five minutes a code lasts.
    Clock().Advance(5 * 60 + 1);
    EXPECT_EQ(Exchange(late).status, 400);
    EXPECT_EQ(Exchange("guess").status, 400);
}

TEST_F(SocialNetworkService, ATokenReadsItsOwnersProfileUntilItEndsOrTheAccountIsMadeAgain) {
    const std::string token = TokenOfAnn();
    // The profile carries "id" although the fields asked for do not name it.
    EXPECT_EQ(Answer(Web("GET", "me?fields=first_name,last_name", {}, token)),
              JsonValue::Parse(R"({"id": ")" + annId + R"(", "first_name": "Ann", "last_name": "Lee"})"));
    EXPECT_EQ(Answer(Web("GET", "me?fields=name", {}, token))["name"].AsString(), "Ann Lee");
    EXPECT_EQ(Web("GET", "me?fields=email", {}, token).status, 400);
    EXPECT_EQ(Web("GET", "me?fields=first_name").status, 401);
    // One character more makes it a token nobody was given, answered with 401 just as no token is.
    EXPECT_EQ(Web("GET", "me?fields=first_name", {}, token + "0").status, 401);

    // Nothing the person or the game holds as a secret is kept in the world's files as it stands.
    for (const char* file : {"backend/world.sqlite", "backend/world.sqlite-wal"}) {
        // SQLite may hold recent commits in the -wal file before they reach the main one, so both
        // are searched. A file that cannot be read counts as empty.
        const std::string kept = TryReadFile(DataPath() / file).value_or("");
        EXPECT_EQ(kept.find(token), std::string::npos) << file;
        EXPECT_EQ(kept.find("hunter22"), std::string::npos) << file;
    }

    Clock().Advance(61.0 * 24 * 60 * 60);
    EXPECT_EQ(Web("GET", "me?fields=first_name", {}, token).status, 401) << "after its sixty days";
    const std::string fresh = TokenOfAnn();
    EXPECT_EQ(Web("GET", "me?fields=first_name", {}, fresh).status, 200);
    // Adding the same email again replaces the account: the token that worked a moment ago and the
    // old password both stop working.
    server->RunScript(JsonValue::Parse(R"([{"addSocialAccount": {"email": "ann@example.com", "password": "new-one",
        "firstName": "Ann", "lastName": "Lee"}}])"));
    EXPECT_EQ(Web("GET", "me?fields=first_name", {}, fresh).status, 401);
    EXPECT_EQ(Authorize("ann@example.com", "hunter22").status, 401);
    EXPECT_EQ(Authorize("ann@example.com", "new-one").status, 200);
}

}  // namespace
}  // namespace karvex::backend
