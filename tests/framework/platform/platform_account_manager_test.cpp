/*
 * Drives the account manager and the login controller through sign-in, recovery and provider
 * linking, with a scripted function in place of the network. A typical test queues answers, calls
 * the manager, steps the engine until a callback has been heard, and then compares the reported
 * result with the status, the stored account file and the platform headers. Networking, player,
 * identification and login controller belong to the fixture and are shared by the managers a test
 * builds, so a second manager on the same file path behaves like a later start of the program.
 * Answers are used up in the order they were queued, which therefore has to match the order of the
 * requests.
 */
#include "framework/platform/account/account_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "account_fixture.h"
#include "base/files.h"
#include "base/json.h"
#include "engine/device/settings.h"
#include "engine/http/http.h"
#include "framework/platform/account/login_controller.h"
#include "framework/platform/core/device_info.h"
#include "framework/platform/core/platform_logger.h"
#include "framework/platform/core/platform_player.h"
#include "framework/platform/core/platform_threading.h"
#include "framework/platform/identification/platform_identification.h"
#include "framework/platform/networking/platform_networking.h"
#include "support/engine/engine_test.h"

namespace karvex::platform {
namespace {

// The fixture's player and most scripted accounts use this id, so a stored account counts as the
// player's own.
constexpr const char* PlayerId = "0b4c2d7e-1111-4222-8333-944455556666";

/// The account service answers each request with the next scripted answer, at once.
struct AccountManagerTest : EngineTest {
    // Each service gets an address of its own, so checking a request's URL also checks which
    // service was asked. The members are already constructed when this body runs, so the override
    // can only reach settings that are read later.
    AccountManagerTest() {
        Settings::Override("platform", R"({"environment": "Local", "local": {
            "authentication": "http://127.0.0.2:5051", "metrics": "http://127.0.0.3:5051",
            "logs": "http://127.0.0.4:5051", "store": "http://127.0.0.5:5051",
            "configuration": "http://127.0.0.6:5051", "cloudSave": "http://127.0.0.1:5051"}})");
    }

    // The outcome is derived from the status so the two cannot disagree: 200 gives Success, while
    // 400 and above, such as 409, gives HttpError.
    static HttpResponse Answer(int status, std::string body) {
        return {.outcome = status < 400 ? HttpOutcome::Success : HttpOutcome::HttpError,
                .status = status,
                .body = std::move(body)};
    }

    // The smallest account a creation accepts in these tests: it has no account data, ban or
    // dates. Tests that need those build their own text.
    static std::string Account(const std::string& token) {
        return JsonValue::Object(
                   {{"account", JsonValue::Object(
                                    {{"tenantId", "karvex:production"}, {"id", PlayerId}, {"securityToken", token}})}})
            .Dump();
    }

    /// Runs the manager's `CreateOrAuthenticate` and answers what it reports.
    PlatformAuthenticationResult Start() {
        // The callback receives a reference to an interface, so Copied makes a concrete result
        // that can be kept after the callback returns. If nothing is heard in time, the
        // expectation fails and a default result is returned, so the caller does not read an empty
        // optional.
        std::optional<PlatformAuthenticationResult> heard;
        manager.CreateOrAuthenticate([&](const IPlatformAuthenticationResult& result) { heard = Copied(result); });
        EXPECT_TRUE(StepUntil([&] { return heard.has_value(); }, 10));
        return heard.value_or(PlatformAuthenticationResult{});
    }

    // Members are constructed in the order they are declared, and later ones take earlier ones by
    // reference: networking needs threading, identification needs player, and manager needs nearly
    // all of them. Moving one above something it uses would hand out an object that is not yet
    // constructed.
    PlatformThreading threading;
    std::vector<HttpRequest> sent;
    std::vector<HttpResponse> answers;
    // Records the request before answering it, so a test can look at it even if the answer leads
    // to a failure. With no answer queued, the assertion returns from the lambda without calling
    // done, and the unexpected request fails the test by its URL.
    PlatformNetworking networking{threading, {}, [this](HttpRequest request, http::Callback done) {
                                      sent.push_back(request);
                                      ASSERT_FALSE(answers.empty()) << "unexpected request to " << request.url;
                                      // The answer is copied and taken off the queue before done
                                      // runs, so a request sent from within done would find the
                                      // next answer and not this one again.
                                      const HttpResponse answer = answers.front();
                                      answers.erase(answers.begin());
                                      done(answer);
                                  }};
    PlatformPlayer player{PlayerId, DataPath(), false, {}};
    PlatformIdentification identification{
        "karvex", PlatformEnvironment::Production, player,
        PlatformIdentificationOptions{"platform_identification.json", DataPath().string()}};
    PlatformApplicationEvents events;
    PlatformDeviceInfo deviceInfo{events};
    LoginController login{networking, identification};
    PlatformAccountManager manager{networking, AccountFile(DataPath() / "platform_account_manager.json"),
                                   identification, deviceInfo, login};
};

TEST_F(AccountManagerTest, ARefusedOrUnreadableCreationStoresNothingAndLeavesThePlayerUnauthenticated) {
    // A refusal keeps its own status as the code, 409 here. A 200 whose body is not JSON or holds
    // no account is reported as 500 instead, with one message for both.
    struct Case {
        HttpResponse answer;
        int code;
        std::string message;
    } cases[] = {{Answer(409, "{}"), 409, "ProtocolError (409)"},
                 {Answer(200, "not JSON"), 500, "Failed to deserialize server response. Account was not persisted."},
                 {Answer(200, "{}"), 500, "Failed to deserialize server response. Account was not persisted."}};
    for (const Case& test : cases) {
        answers = {test.answer};
        int failures = 0;
        const auto heard = manager.OnFailedToAuthenticate.Subscribe([&](const IPlatformAccountError&) { ++failures; });
        const PlatformAuthenticationResult result = Start();
        // The manager lives through all the cases while the counter belongs to one round, so the
        // handler has to go before the round ends. Left in place, it would later write to a
        // counter that no longer exists.
        manager.OnFailedToAuthenticate.Unsubscribe(heard);
        ASSERT_TRUE(result.Error()) << test.message;
        EXPECT_EQ(result.Error()->Code(), test.code);
        EXPECT_EQ(result.Error()->Message(), test.message);
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(manager.Status(), AuthenticationStatus::Unauthenticated);
        EXPECT_FALSE(manager.File().Read()) << test.message;
        EXPECT_FALSE(manager.Account());
    }
    // One request for each case shows that a 409 is not tried again. All of them go to the
    // creation address because no round left an account on file that could be authenticated.
    EXPECT_EQ(sent.size(), 3U);
    for (const HttpRequest& request : sent) EXPECT_EQ(request.url, "http://127.0.0.2:5051/accounts");
}

TEST_F(AccountManagerTest, ACreationAndAnAuthenticationThatNoOneHearsStillSignTheAccountIn) {
    // The first answer serves the creation, the second the authentication, which succeeds although
    // its body holds no account.
    answers = {Answer(200, Account("t0k3n")), Answer(200, "{}")};
    manager.Create();
    ASSERT_TRUE(StepUntil([&] { return manager.Status() == AuthenticationStatus::Authenticated; }, 10));
    manager.Authenticate();
    // Waits for the second request and not for the status, which is already Authenticated after
    // the creation and would end the wait at once.
    ASSERT_TRUE(StepUntil([&] { return sent.size() == 2U; }, 10));
    EXPECT_EQ(sent[1].url, "http://127.0.0.2:5051/accounts:authenticate");
    (void)StepUntil([] { return false; }, 1);
    // The wait before this has a condition that is never true. It only keeps the engine stepping
    // so the second answer can be handled, and a status that changed late would show here.
    EXPECT_EQ(manager.Status(), AuthenticationStatus::Authenticated);
}

TEST_F(AccountManagerTest, ListenersSubscribedFromOtherThreadsAllHearTheSignIn) {
    // Several threads subscribe at once while the manager's own status handler stays subscribed; each of them, and
    // the status, must hear the one sign-in. A list changed by two threads at once would lose some of them.
    std::atomic<int> heard = 0;
    std::vector<std::thread> listeners;
    for (int thread = 0; thread < 4; ++thread) {
        listeners.emplace_back([&] {
            for (int each = 0; each < 50; ++each) {
                // Adding and removing a handler in each round makes the threads change this list
                // in both directions at once. The handler that is meant to stay goes to the other
                // event.
                const Subscription dropped =
                    manager.OnFailedToAuthenticate.Subscribe([](const IPlatformAccountError&) {});
                manager.OnAuthenticated.Subscribe([&] { ++heard; });
                manager.OnFailedToAuthenticate.Unsubscribe(dropped);
            }
        });
    }
    // All threads must be done before the sign-in starts, or a handler added late could miss it
    // and the count would depend on timing.
    for (std::thread& listener : listeners) listener.join();

    answers = {Answer(200, Account("t0k3n"))};
    manager.Create();
    ASSERT_TRUE(StepUntil([&] { return manager.Status() == AuthenticationStatus::Authenticated; }, 10));
    // Four threads with 50 lasting subscriptions each make 200 calls for one sign-in. A lower
    // number means a lost handler, a higher one a repeated event.
    EXPECT_EQ(heard, 200);
    // The 200 short-lived handlers are gone, and only the manager's own is left. Removing by the
    // wrong handle would show here as a different count.
    EXPECT_EQ(manager.OnFailedToAuthenticate.SubscriberCount(), 1U);
}

TEST_F(AccountManagerTest, ACreatedAccountIsAuthenticatedOnlyAfterItsSuccessAndLaterStartsAuthenticateIt) {
    answers = {Answer(200, Account("t0k3n"))};
    std::optional<AuthenticationStatus> duringSuccess;
    manager.Create([&](const ICreateResponse&) { duringSuccess = manager.Status(); }, {});
    ASSERT_TRUE(StepUntil([&] { return duringSuccess.has_value(); }, 10));
    // The success callback runs before the status moves on, so code called from it still sees
    // Authenticating. By the time the wait returns, the status has changed.
    EXPECT_EQ(*duringSuccess, AuthenticationStatus::Authenticating);
    EXPECT_EQ(manager.Status(), AuthenticationStatus::Authenticated);
    ASSERT_TRUE(manager.File().Read());
    EXPECT_EQ(manager.File().Read()->SecurityToken(), "t0k3n");

    // Once authenticated, a start answers at once and asks nothing.
    EXPECT_EQ(Start().Player(), &player);
    // Still the one request of the creation: the start above added none.
    EXPECT_EQ(sent.size(), 1U);

    // The stored account of the same player is authenticated; the service's answer is not read.
    PlatformAccountManager later{networking, AccountFile(DataPath() / "platform_account_manager.json"), identification,
                                 deviceInfo, login};
    // A creation would fail on this body, as it needs the account from it. An authentication goes
    // by the status alone.
    answers = {Answer(200, "not JSON")};
    std::optional<PlatformAuthenticationResult> heard;
    later.CreateOrAuthenticate([&](const IPlatformAuthenticationResult& result) { heard = Copied(result); });
    ASSERT_TRUE(StepUntil([&] { return heard.has_value(); }, 10));
    EXPECT_FALSE(heard->Error());
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[1].url, "http://127.0.0.2:5051/accounts:authenticate");
    // The answer carries no token and this manager has created nothing, so the id and token it
    // sends must come from what the first start left behind.
    const JsonValue body = JsonValue::Parse(sent[1].body);
    EXPECT_EQ(body["accountId"].AsString(), PlayerId);
    EXPECT_EQ(body["securityToken"].AsString(), "t0k3n");
    EXPECT_EQ(player.AuthenticationToken(), "t0k3n");
    EXPECT_EQ(networking.GetPlatformHeaders().at("orlenta-platform-player-token").second, "t0k3n");
}

TEST_F(AccountManagerTest, ACreatedAccountKeepsWhetherItsAnswerHeldAccountDataEmptyOrNull) {
    // A null pointer leaves the accountData key out altogether, while the text "null" writes the
    // key with a JSON null. The two differ: an omitted key still gives the account a data object,
    // an explicit null gives it none.
    struct Case {
        const char* accountData;
        bool hasData;
        const char* fiu;
    };
    for (const Case& c : {Case{nullptr, true, ""}, Case{"null", false, ""},
                          Case{R"({"fiu": "device-7", "platform": "android"})", true, "device-7"}}) {
        SCOPED_TRACE(c.accountData ? c.accountData : "no accountData");
        // The text is put together by hand so that the case's fragment goes in exactly as written.
        // This part leaves both the account and the outer object open, and the two braces added
        // last close them.
        std::string answer = R"({"account": {"tenantId": "karvex:production", "id": ")" + std::string(PlayerId) +
                             R"(", "securityToken": "t0k3n")";
        if (c.accountData) answer += std::string(R"(, "accountData": )") + c.accountData;
        answer += "}}";
        answers = {Answer(200, answer)};
        std::optional<PlayerAccount> created;
        // Create is called in each round on the same manager and has to ask the service each time,
        // even when already authenticated. CreateOrAuthenticate would answer without a request.
        manager.Create([&](const ICreateResponse& answer) { created.emplace(answer.Account()); }, {});
        ASSERT_TRUE(StepUntil([&] { return created.has_value(); }, 10));

        // The answer, the stored file and the file read back again all agree.
        const std::optional<PlayerAccount> stored = manager.File().Read();
        ASSERT_TRUE(stored);
        // Both pointers must have the same type for the list to be deduced. The stored account is
        // const already, so as_const brings the created one in line.
        for (const PlayerAccount* account : {&std::as_const(*created), &*stored}) {
            ASSERT_EQ(account->AccountData() != nullptr, c.hasData);
            if (c.hasData) EXPECT_EQ(account->AccountData()->Fiu(), c.fiu);
        }
        // The file has to keep the same distinction: an account without data is written as null,
        // while one whose answer merely omitted the key is not.
        EXPECT_EQ(JsonValue::Parse(ReadFile(DataPath() / "platform_account_manager.json"))["accountData"].IsNull(),
                  !c.hasData);
    }
}

// The ban and the dates are the service's: they come with its answer, reach the player record, and are kept on file,
// while an account whose answer names no ban holds the earliest date.
TEST_F(AccountManagerTest, TheServicesBanAndDatesReachThePlayerAndTheStoredAccount) {
    // The extra text is placed inside the account object, after the token, which is why it begins
    // with a comma. The expected values stand next to it in the same case.
    struct Case {
        const char* extra;
        DateTime bannedUntil;
        const char* banReason;
        DateTime createdAt;
    } cases[] = {{R"(, "bannedUntil": "2031-05-06T07:08:09Z", "banReason": "cheating",
                     "createdAt": "2024-01-02T03:04:05Z", "updatedAt": "2024-02-03T04:05:06Z",
                     "lastLogin": "2024-03-04T05:06:07Z")",
                  DateTime::Parse("2031-05-06T07:08:09Z"), "cheating", DateTime::Parse("2024-01-02T03:04:05Z")},
                 {"", DateTime::MinValue(), "", DateTime::MinValue()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.banReason);
        // Without a stored account the start has to create one. If the file of the first round
        // stayed, the second would authenticate it, and the answer with its ban fields would not
        // be read.
        std::filesystem::remove(DataPath() / "platform_account_manager.json");
        // A new manager for each round, because one that is already authenticated answers at once
        // and sends nothing.
        PlatformAccountManager starting{networking, AccountFile(DataPath() / "platform_account_manager.json"),
                                        identification, deviceInfo, login};
        answers = {Answer(200, R"({"account": {"tenantId": "karvex:production", "id": ")" + std::string(PlayerId) +
                                   R"(", "securityToken": "t0k3n")" + c.extra + "}}")};
        std::optional<PlatformAuthenticationResult> heard;
        starting.CreateOrAuthenticate([&](const IPlatformAuthenticationResult& result) { heard = Copied(result); });
        ASSERT_TRUE(StepUntil([&] { return heard.has_value(); }, 10));
        ASSERT_FALSE(heard->Error());

        const IPlayerAccount* account = starting.Account();
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(account->BannedUntil(), c.bannedUntil);
        EXPECT_EQ(account->BanReason(), c.banReason);
        EXPECT_EQ(account->CreatedAt(), c.createdAt);
        // The player object is shared by both rounds, so the second also checks that the ban of
        // the first, which runs until 2031, is replaced and does not linger.
        EXPECT_EQ(heard->Player()->BannedUntil(), c.bannedUntil);
        EXPECT_EQ(heard->Player()->BanReason(), c.banReason);
        const std::optional<PlayerAccount> stored = starting.File().Read();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->BannedUntil(), c.bannedUntil);
        EXPECT_EQ(stored->CreatedAt(), c.createdAt);
        // These two dates appear only in the answer that has extra fields, so they are compared
        // only for that case.
        if (c.extra[0] != 0) {
            EXPECT_EQ(stored->UpdatedAt(), DateTime::Parse("2024-02-03T04:05:06Z"));
            EXPECT_EQ(stored->LastLogin(), DateTime::Parse("2024-03-04T05:06:07Z"));
        }
    }
}

TEST_F(AccountManagerTest, ARefusedAuthenticationIsAFailureThatKeepsTheStoredAccountAndSetsNoHeader) {
    // With an account on file the start takes the authentication path. Without this line it would
    // create an account and ask a different address.
    manager.File().Write(MakeAccount("karvex:production", PlayerId, "t0k3n"));
    // A server failure is asked once more; the refusal that follows is final.
    answers = {Answer(503, "{}"), Answer(401, "{}")};
    int failures = 0;
    manager.OnFailedToAuthenticate.Subscribe([&](const IPlatformAccountError&) { ++failures; });
    const PlatformAuthenticationResult result = Start();
    ASSERT_TRUE(result.Error());
    EXPECT_EQ(result.Player(), nullptr);
    EXPECT_EQ(result.Error()->Code(), 401);
    EXPECT_EQ(result.Error()->Message(), "ProtocolError (401)");
    // Two requests went out but only one failure is reported: the 503 is dealt with internally,
    // and only the final 401 reaches the listeners.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(manager.Status(), AuthenticationStatus::Unauthenticated);
    ASSERT_EQ(sent.size(), 2U);
    for (const HttpRequest& request : sent) EXPECT_EQ(request.url, "http://127.0.0.2:5051/accounts:authenticate");
    // The refusal leaves the file as it was, so a later start can try the same account again.
    ASSERT_TRUE(manager.File().Read());
    EXPECT_EQ(manager.File().Read()->SecurityToken(), "t0k3n");
    EXPECT_FALSE(manager.Account());
    EXPECT_TRUE(networking.GetPlatformHeaders().empty());
    EXPECT_EQ(player.AuthenticationToken(), "");
    // Reading through the manager gives the token back, yet the file's raw text must not contain
    // it. Writing it in plain form would break this check.
    EXPECT_EQ(ReadFile(manager.File().Path()).find("t0k3n"), std::string::npos);
    // The token must not turn up in the log either, not even on the failure path.
    EXPECT_EQ(TakeLogged("t0k3n"), 0);
}

TEST_F(AccountManagerTest, AnAuthenticationWithoutAStoredAccountFailsWithoutAsking) {
    std::optional<PlatformAccountError> failure;
    // There is no stepping here: the failure is reported before the call returns. The code 400 is
    // made locally, as no request was sent.
    manager.Authenticate({}, [&](const IPlatformAccountAuthenticationError& error) { failure = Copied(error); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Code(), 400);
    EXPECT_EQ(failure->Message(), "Account not found in device, it must be created prior to authentication.");
    EXPECT_EQ(manager.Status(), AuthenticationStatus::Unauthenticated);
    EXPECT_TRUE(sent.empty());
}

/// The account changes that the manager reports, as they are reported.
struct RecordingAccountChanges : IAccountManagerAnalytics {
    // The record is filled by position in the order of the callback's parameters. Swapping the two
    // ids or the two flags would still compile and mix up what the tests compare.
    struct Change {
        std::string oldId, newId;
        ProviderType provider;
        bool isNewAccountCreation, isEphemeralAccountIdDiscard;
    };
    void OnAccountChange(const std::string& oldAccountId, const std::string& newAccountId, ProviderType provider,
                         bool isNewAccountCreation, bool isEphemeralAccountIdDiscard) override {
        changes.push_back({oldAccountId, newAccountId, provider, isNewAccountCreation, isEphemeralAccountIdDiscard});
    }
    std::vector<Change> changes;
};

// Recovery switches the device's stored account and the player id header to the found account, keeps the token header
// of the account that was authenticated, and tells analytics whether an account without providers was given up.
TEST_F(AccountManagerTest, RecoveryStoresTheFoundAccountAndKeepsTheAuthenticatedToken) {
    constexpr const char* OtherId = "9a8b7c6d-5e4f-4a3b-9c2d-1e0f9a8b7c6d";
    // The stored providers are what the service answers for the account being left. It counts as
    // discarded only if the found id is different and that list is empty: the first case meets
    // both conditions, the second has facebook linked, and the third finds the same id.
    struct Case {
        const char* foundId;
        const char* storedProviders;
        bool discarded;
    } cases[] = {{OtherId, R"({"providers": []})", true},
                 {OtherId, R"({"providers": [{"providerName": "facebook", "providerUserId": "7"}]})", false},
                 // The same account found again gives nothing up, even when it had no provider yet.
                 {PlayerId, R"({"providers": []})", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.foundId) + " " + c.storedProviders);
        std::filesystem::remove(DataPath() / "platform_dummy_provider.json");
        // The function given to the provider answers at once with a fixed user, so the login needs
        // no outside service. Assigning it replaces the provider of the previous round in the
        // shared controller.
        login.GetProviders()[ProviderType::Dummy] = std::make_unique<DummyProvider>(
            DataPath() / "platform_dummy_provider.json",
            [](const std::string&, const auto& answer) { answer(PlayerInfoFromProvider{"tester", "dummy"}); });
        // A start that creates the player's own account, then a manager of a later start that recovers.
        {
            // This manager is gone at the end of the block. What it leaves for the next one is the
            // account file and, in the shared networking object, the headers with its token.
            PlatformAccountManager starting{networking, AccountFile(DataPath() / "platform_account_manager.json"),
                                            identification, deviceInfo, login};
            answers = {Answer(200, Account("t0k3n"))};
            std::optional<PlatformAuthenticationResult> created;
            starting.CreateOrAuthenticate(
                [&](const IPlatformAuthenticationResult& result) { created = Copied(result); });
            ASSERT_TRUE(StepUntil([&] { return created.has_value(); }, 10));
            ASSERT_FALSE(created->Error());
        }
        // Declared before the manager that gets a plain pointer to it, so it is destroyed after
        // that manager.
        RecordingAccountChanges reporter;
        PlatformAccountManager recovering{networking, AccountFile(DataPath() / "platform_account_manager.json"),
                                          identification, deviceInfo, login};
        recovering.EnableAnalytics(&reporter);

        const std::string found =
            JsonValue::Object(
                {{"account", JsonValue::Object(
                                 {{"tenantId", "karvex:production"}, {"id", c.foundId}, {"securityToken", "f0und"}})},
                 {"providers", JsonValue::Array()}})
                .Dump();
        // The order matters: the provider lookup comes first and names the found account, then the
        // providers of the old account are asked for.
        answers = {Answer(200, found), Answer(200, c.storedProviders)};
        // Drops the creation request, so the indexes below count only what the recovery sends.
        sent.clear();
        std::string recovered;
        recovering.RecoverAccountFromProvider(
            ProviderType::Dummy, [&](const IPlatformPlayer& who) { recovered = who.AccountId(); },
            [](const IAccountRecoveryError& error) { FAIL() << error.Message(); });
        // Waits for both results, since the player callback and the analytics report are separate
        // and the report depends on the second answer. Waiting for only one could check the other
        // too early.
        ASSERT_TRUE(StepUntil([&] { return !recovered.empty() && reporter.changes.size() == 1; }, 10));

        EXPECT_EQ(recovered, c.foundId);
        ASSERT_EQ(sent.size(), 2U);
        // Only the part before the question mark is compared, which leaves the query parameters
        // open. Without a question mark the whole URL would be compared.
        EXPECT_EQ(sent[0].url.substr(0, sent[0].url.find('?')), "http://127.0.0.2:5051/providers/dummy/accounts");
        // The question is about the account being left, so the URL holds the player's id even when
        // another account was found.
        EXPECT_EQ(sent[1].url.substr(0, sent[1].url.find('?')),
                  std::string("http://127.0.0.2:5051/accounts/") + PlayerId + "/providers");
        const std::optional<PlayerAccount> stored = recovering.File().Read();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->Id(), c.foundId);
        EXPECT_EQ(stored->SecurityToken(), "f0und");
        const auto& headers = networking.GetPlatformHeaders();
        EXPECT_EQ(headers.at("orlenta-platform-player-id").second, c.foundId);
        // This token was set by the manager in the block above. The file already holds f0und, so
        // the header and the stored token differ until the account is authenticated again.
        EXPECT_EQ(headers.at("orlenta-platform-player-token").second, "t0k3n");
        // Nothing of the authenticated state moves until the next authentication.
        EXPECT_EQ(recovering.Status(), AuthenticationStatus::Unauthenticated);
        EXPECT_FALSE(recovering.Account());

        const RecordingAccountChanges::Change& change = reporter.changes.front();
        EXPECT_EQ(change.oldId, PlayerId);
        EXPECT_EQ(change.newId, c.foundId);
        EXPECT_EQ(change.provider, ProviderType::Dummy);
        EXPECT_FALSE(change.isNewAccountCreation);
        EXPECT_EQ(change.isEphemeralAccountIdDiscard, c.discarded);
        // The next case starts again from an account of the player's own id.
        recovering.File().Delete();
    }
}

// Association links the stored account to the provider's user, or finds it linked already, and reports the change;
// a user linked to another account, or a lookup that fails other than with "not found", is refused.
TEST_F(AccountManagerTest, AssociationReportsTheLinkedAccountOrWhyItCouldNotLink) {
    constexpr const char* OtherId = "9a8b7c6d-5e4f-4a3b-9c2d-1e0f9a8b7c6d";
    login.GetProviders()[ProviderType::Dummy] = std::make_unique<DummyProvider>(
        DataPath() / "platform_dummy_provider.json",
        [](const std::string&, const auto& answer) { answer(PlayerInfoFromProvider{"tester", "dummy"}); });
    RecordingAccountChanges reporter;
    manager.EnableAnalytics(&reporter);
    answers = {Answer(200, Account("t0k3n"))};
    // Linking needs a stored account, so one is created first, and this request is cleared from
    // the record before the first case is checked.
    ASSERT_FALSE(Start().Error());

    // A lookup answer that gives only the account's id, which is enough to tell whether the
    // provider's user belongs to this account or to another.
    const auto lookup = [](const char* id) {
        return JsonValue::Object({{"account", JsonValue::Object({{"id", id}})}, {"providers", JsonValue::Array()}})
            .Dump();
    };
    // An empty refused field stands for success, and requests tells how far the call may go. A 404
    // lookup leads on to the link request, so two are expected. A 500 or an account found by the
    // lookup ends it after one. With dummy alone in the link's answer the account is new to
    // providers, with facebook beside it not.
    struct Case {
        std::vector<HttpResponse> answers;
        std::size_t requests;
        std::optional<AccountAssociationErrorType> refused;
        std::string message;
        bool isNewAccountCreation;
    } cases[] = {
        // Already linked to this account: the change names the same account twice.
        {{Answer(200, lookup(PlayerId))}, 1, {}, "", false},
        // Not linked yet: the link's answer lists the only provider, so the account is new to providers.
        {{Answer(404, "{}"), Answer(200, R"({"providers": [{"providerName": "dummy"}]})")}, 2, {}, "", true},
        {{Answer(404, "{}"),
          Answer(200, R"({"providers": [{"providerName": "dummy"}, {"providerName": "facebook"}]})")},
         2,
         {},
         "",
         false},
        {{Answer(200, lookup(OtherId))},
         1,
         AccountAssociationErrorType::ProviderAlreadyAssociatedWithAnotherAccount,
         "This providers already has an account associated with it. Call RecoverAccountFromProvider or logout from the "
         "provider",
         false},
        {{Answer(500, "{}")}, 1, AccountAssociationErrorType::InternalError, "ProtocolError (500)", false},
        {{Answer(404, "{}"), Answer(409, "{}")},
         2,
         AccountAssociationErrorType::InternalError,
         "ProtocolError (409)",
         false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.front().body + " " + std::to_string(c.answers.back().status));
        answers = c.answers;
        // Requests and reports are cleared each round because the manager, the reporter and the
        // login controller serve all the cases.
        sent.clear();
        reporter.changes.clear();
        bool linked = false;
        std::optional<AccountAssociationError> failure;
        manager.AssociateAccountWithProvider(
            ProviderType::Dummy, [&] { linked = true; },
            [&](const IAccountAssociationError& error) { failure = Copied(error); });
        ASSERT_TRUE(StepUntil([&] { return linked || failure.has_value(); }, 10));
        ASSERT_EQ(sent.size(), c.requests);
        EXPECT_EQ(sent[0].url.substr(0, sent[0].url.find('?')), "http://127.0.0.2:5051/providers/dummy/accounts");
        // A refused link must not be reported as an account change. The checks after this block
        // are for successes, so the round ends here.
        if (c.refused) {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->ErrorType(), *c.refused);
            EXPECT_EQ(failure->Message(), c.message);
            EXPECT_TRUE(reporter.changes.empty());
            continue;
        }
        // The message is read only when the assertion fails, which is just when there is a failure
        // to read it from.
        ASSERT_FALSE(failure) << failure->Message();
        ASSERT_EQ(reporter.changes.size(), 1U);
        const RecordingAccountChanges::Change& change = reporter.changes.front();
        // Linking does not switch accounts, so the old and the new id are the same, unlike in a
        // recovery that finds another account.
        EXPECT_EQ(change.oldId, PlayerId);
        EXPECT_EQ(change.newId, PlayerId);
        EXPECT_EQ(change.provider, ProviderType::Dummy);
        EXPECT_EQ(change.isNewAccountCreation, c.isNewAccountCreation);
        EXPECT_FALSE(change.isEphemeralAccountIdDiscard);
    }

    // Listing the providers: a failure carries the status twice, once from the network's message; an answer that
    // cannot be read says why.
    answers = {Answer(503, "{}")};
    std::optional<ProviderAssociationLoadError> listing;
    // Only one answer is queued, so a second try after the 503 would fail the test as an
    // unexpected request. Authentication does try again after the same status.
    manager.LoadAssociatedProviders({}, [&](const IProviderAssociationLoadError& error) { listing = Copied(error); });
    ASSERT_TRUE(StepUntil([&] { return listing.has_value(); }, 10));
    EXPECT_EQ(listing->Message(), "Failed to load associated providers. Error=ProtocolError (503) (503)");
    answers = {Answer(200, "not JSON")};
    std::optional<PlatformAccountError> unread;
    // Calls the controller directly, which reports the plain error without the text the manager
    // puts around it. The account is read from the file, so it has to be there from the start
    // above.
    login.RequestAssociatedProviders(*manager.File().Read(), {},
                                     [&](const IPlatformAccountError& error) { unread = Copied(error); });
    ASSERT_TRUE(StepUntil([&] { return unread.has_value(); }, 10));
    // The code is the status of the HTTP answer, although the call failed. A creation with an
    // unreadable answer reports 500 instead.
    EXPECT_EQ(unread->Code(), 200);
    const std::string prefix = "Failed to deserialize the server response. Error=";
    // Something must follow the prefix, namely the reason for the failed read. Its wording is left
    // open.
    ASSERT_GT(unread->Message().size(), prefix.size()) << unread->Message();
    EXPECT_EQ(unread->Message().substr(0, prefix.size()), prefix);
}

// The controller's task forms answer what its callbacks would, and a lookup leaves exactly the listed providers marked
// as linked, dropping a name that no provider has.
TEST_F(AccountManagerTest, TheLoginControllersTasksAnswerTheLookupAndTheLink) {
    std::unique_ptr<PlatformLogger> logger = PlatformLoggerBuilder(&identification, &threading, {}).Build().logger;
    login.SetLogger(logger.get());
    login.GetProviders()[ProviderType::Dummy] = std::make_unique<DummyProvider>(
        DataPath() / "platform_dummy_provider.json",
        [](const std::string&, const auto& answer) { answer(PlayerInfoFromProvider{"tester", "dummy"}); });
    login.GetProviders()[ProviderType::GameCenter] = std::make_unique<GameCenterProvider>(logger.get());
    // Marked as linked in advance so that the lookup has a mark to clear. Otherwise the later
    // check would pass even if the lookup touched only the providers it found.
    login.GetProviders()[ProviderType::GameCenter]->SetAssociated(true);
    bool loggedIn = false;
    // The dummy provider answers within the call, so the flag can be checked without stepping the
    // engine.
    login.Login(ProviderType::Dummy, [&](const PlayerInfoFromProvider&) { loggedIn = true; }, {});
    ASSERT_TRUE(loggedIn);
    login.Logout(ProviderType::Dummy);
    login.Login(ProviderType::Dummy);  // with no one to hear it, the login still happens
    EXPECT_TRUE(login.IsLogged(ProviderType::Dummy));

    // Two providers are listed, but only dummy is known to the controller. The other must be left
    // out of the result and logged without failing the lookup.
    answers = {Answer(200, R"({"account": {"id": ")" + std::string(PlayerId) + R"("}, "providers": [
        {"providerName": "dummy", "providerUserId": "tester"}, {"providerName": "myspace", "providerUserId": "x"}]})")};
    auto lookup = login.RecoverAccount(ProviderType::Dummy);
    ASSERT_TRUE(StepUntil([&] { return lookup.IsCompleted(); }, 10));
    // The task's value is a pair of the found account and an error, and only one of them is set.
    const auto& [found, lookupError] = *lookup.Value();
    ASSERT_TRUE(found);
    EXPECT_FALSE(lookupError);
    EXPECT_EQ(found->Account.Id(), PlayerId);
    EXPECT_EQ(found->Providers, std::vector<ProviderType>{ProviderType::Dummy});
    EXPECT_TRUE(login.IsAssociated(ProviderType::Dummy));
    // GameCenter is not in the answer, so the mark set at the start must be gone.
    EXPECT_FALSE(login.IsAssociated(ProviderType::GameCenter));
    // The console line is the entry in JSON, so the quotation marks come escaped.
    EXPECT_TRUE(StepUntil([&] { return TakeLogged(R"(LoginController: Provider \"myspace\" not found.)") == 1; }, 10));

    const PlayerAccount account = MakeAccount("", PlayerId);
    // The first answer refuses the first link and the second accepts the second. A 409 is not
    // tried again, or it would use up the answer meant for the next call.
    answers = {Answer(409, "{}"), Answer(200, R"({"providers": [{"providerName": "dummy"}]})")};
    auto refused = login.AssociateAccountToPlayer(account, ProviderType::Dummy);
    ASSERT_TRUE(StepUntil([&] { return refused.IsCompleted(); }, 10));
    // The outer dereference reaches the task's result, the inner one the error. A completed task
    // with an empty error means that the link was made.
    ASSERT_TRUE(*refused.Value());
    EXPECT_EQ((*refused.Value())->Code(), 409);
    EXPECT_EQ((*refused.Value())->Message(), "ProtocolError (409)");
    auto linked = login.AssociateAccountToPlayer(account, ProviderType::Dummy);
    ASSERT_TRUE(StepUntil([&] { return linked.IsCompleted(); }, 10));
    EXPECT_EQ(*linked.Value(), std::nullopt);
    const JsonValue body = JsonValue::Parse(sent.back().body);
    // Collects the keys in the order they appear, so the comparison fixes both the set of fields
    // and their order in the body.
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.Members()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"tenantId", "providerUserId", "providerUserToken", "accountId"}));
    EXPECT_EQ(body["accountId"].AsString(), PlayerId);

    // A provider that is not there refuses before anything is sent.
    sent.clear();
    auto unavailable = login.RecoverAccount(ProviderType::GameCenter);
    // The task is complete as soon as the call returns, as the refusal is decided locally and
    // waits for no answer.
    ASSERT_TRUE(unavailable.IsCompleted());
    ASSERT_TRUE(unavailable.Value()->second);
    EXPECT_EQ(unavailable.Value()->second->Message(), "GameCenter not available for current platform.");
    EXPECT_TRUE(sent.empty());
    // The controller belongs to the fixture and outlives the logger, which is local to this test,
    // so its pointer is cleared before the logger is destroyed.
    login.SetLogger(nullptr);
}

}  // namespace
}  // namespace karvex::platform
