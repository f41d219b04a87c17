/*
 * Exercises the platform's HTTP client, its dispatcher and its upload clients without a network. A
 * fixture hands the client a send function that records each request and answers it from a script,
 * and simulated frames move the clock that delays and retries wait on. Tests build a client, send,
 * step time where something has to wait, then compare what was recorded with what the callbacks
 * heard. Two tests that involve pool threads wait in real time instead, up to a deadline. A
 * request object and a native binding made for the tests replace the engine's route and the native
 * layer where those are the subject.
 */
#include "framework/platform/networking/platform_networking.h"
#include "framework/platform/networking/platform_services.h"

#include <gtest/gtest.h>

#include <fmt/core.h>

#include <chrono>
#include <thread>

#include "engine/device/settings.h"
#include "engine/http/http.h"
#include "framework/platform/core/platform_logger.h"
#include "framework/platform/core/platform_threading.h"
#include "framework/platform/networking/service_client.h"
#include "support/engine/engine_test.h"

namespace karvex::platform {
namespace {

/// Answers each request with the next scripted answer, in the frame it was sent.
struct PlatformNetworkingTest : EngineTest {
    // Gives each service a loopback host of its own, so a test can choose by URL whether a request
    // goes to accounts, metrics or cloud save. The override is in place before a test body builds
    // its first client.
    PlatformNetworkingTest() {
        Settings::Override("platform", R"({"environment": "Local", "local": {
            "authentication": "http://127.0.0.2:5051", "metrics": "http://127.0.0.3:5051",
            "logs": "http://127.0.0.4:5051", "store": "http://127.0.0.5:5051",
            "configuration": "http://127.0.0.6:5051", "cloudSave": "http://127.0.0.1:5051"}})");
    }

    // Builds a client whose send function captures this fixture, so the client must not outlive
    // it; the tests keep clients as locals. Without options or a binding the client falls back on
    // its own defaults.
    PlatformNetworking Client(std::optional<PlatformNetworkingOptions> options = {},
                              std::unique_ptr<IPlatformNetworkingBinding> binding = {}) {
        return PlatformNetworking(
            threading, options,
            [this](HttpRequest request, http::Callback done) {
                sent.push_back(request);
                sentAt.push_back(secondsPassed);
                // An empty script means a plain 200 with no body, so tests that care only about
                // what was sent need no answers.
                HttpResponse answer =
                    answers.empty() ? HttpResponse{.outcome = HttpOutcome::Success, .status = 200} : answers.front();
                // The last answer is never removed and therefore repeats: one scripted 503 fails
                // all three attempts of a retried request. The script moves on before done runs,
                // so a request sent from inside a callback would already get the next answer.
                if (answers.size() > 1) answers.erase(answers.begin());
                done(answer);
            },
            std::move(binding));
    }

    // Moves game time on in frames of a tenth of a second. The counter is raised after the frame,
    // so a request sent during a frame is stamped with the time at which that frame began.
    void Run(float seconds) {
        for (float passed = 0; passed < seconds; passed += 0.1F) {
            Step(0.1F);
            secondsPassed += 0.1F;
        }
    }

    PlatformThreading threading;
    std::vector<HttpResponse> answers;
    std::vector<HttpRequest> sent;
    // Filled alongside sent, one stamp for each request. A test that clears only sent breaks the
    // pairing of indexes from then on.
    std::vector<float> sentAt;
    // Counts only the time passed through Run; frames stepped directly with Step are not added.
    float secondsPassed = 0;
};

// The query already in the address is dropped, even when no new one replaces it. Several values of
// one key are joined with a comma and a space before escaping, so "x" and "y" become x%2C%20y.
TEST_F(PlatformNetworkingTest, EscapesTheQueryAndListsItInReverse) {
    EXPECT_EQ(PlatformNetworking::AddressOf("https://h/p?old=1", {{"a", {"1"}}, {"b", {"2"}}}), "https://h/p?b=2&a=1");
    EXPECT_EQ(PlatformNetworking::AddressOf("https://h/p", {{"n", {"x", "y"}}}), "https://h/p?n=x%2C%20y");
    EXPECT_EQ(PlatformNetworking::AddressOf("https://h/p?old=1", {}), "https://h/p");
    // A provider id or token holding "&" or "#" stays one value.
    EXPECT_EQ(PlatformNetworking::AddressOf("https://h/p", {{"providerUserToken", {"a&b=c#d"}}, {"tenantId", {"k:p"}}}),
              "https://h/p?tenantId=k%3Ap&providerUserToken=a%26b%3Dc%23d");
}

// The accounts host gets the platform's headers, and there the platform's "me" wins over both ids
// the caller supplied. Metrics and cloud save get no token, and on metrics the caller's own id
// goes through. Header names match regardless of case, so the later "lower" replaces "forged".
TEST_F(PlatformNetworkingTest, SendsThePlatformHeadersOnlyToPlatformHosts) {
    PlatformNetworking client = Client();
    client.SetPlatformHeader({{"Orlenta-Platform-Player-Id", {"me"}}, {"Orlenta-Platform-Player-Token", {"t"}}}, true);
    const NameValueCollection custom = {{"Orlenta-Platform-Player-Id", {"forged"}},
                                        {"orlenta-platform-player-id", {"lower"}},
                                        {"Content-Type", {"text/plain"}}};
    for (const char* url :
         {"http://127.0.0.2:5051/accounts", "http://127.0.0.3:5051/v1/metrics", "http://127.0.0.1:5051/documents/x"}) {
        client.SendRequest(HTTPMethod::Post, url, {}, "{}", {}, custom, {});
    }
    ASSERT_EQ(sent.size(), 3U);
    EXPECT_EQ(sent[0].headers.Find("Orlenta-Platform-Player-Id"), "me");
    EXPECT_EQ(sent[0].headers.Find("Orlenta-Platform-Player-Token"), "t");
    EXPECT_EQ(sent[1].headers.Find("Orlenta-Platform-Player-Id"), "lower");
    EXPECT_EQ(sent[1].headers.Find("Orlenta-Platform-Player-Token"), std::nullopt);
    EXPECT_EQ(sent[2].headers.Find("Orlenta-Platform-Player-Token"), std::nullopt);
    EXPECT_EQ(sent[0].headers.Find("Content-Type"), "text/plain");

    // Two platform headers were set, so removing the id leaves only the token, which the next
    // request still carries.
    client.RemovePlatformHeader("Orlenta-Platform-Player-Id");
    EXPECT_EQ(client.GetPlatformHeaders().size(), 1U);

    // The method and the address alone make a request, with the platform's header and no body.
    client.SendRequest(HTTPMethod::Get, "http://127.0.0.2:5051/accounts/me/providers");
    ASSERT_EQ(sent.size(), 4U);
    EXPECT_EQ(sent[3].url, "http://127.0.0.2:5051/accounts/me/providers");
    EXPECT_EQ(sent[3].headers.Find("Orlenta-Platform-Player-Token"), "t");
    EXPECT_TRUE(sent[3].body.empty());
}

// The host is lower-cased, and path, query and fragment are cut off. A port is dropped only when
// it is the default of that same scheme: 443 goes from https but stays with http, and 80 the other
// way round. Two spellings of one host thus compare equal.
TEST(PlatformHosts, NameOneHostWithOrWithoutTheSchemesOwnPort) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://Store.Example:443/v1/x?a=1", "store.example"}, {"https://store.example/v1", "store.example"},
        {"http://127.0.0.2:80/accounts", "127.0.0.2"},           {"http://127.0.0.2:5051/accounts", "127.0.0.2:5051"},
        {"https://store.example:80/", "store.example:80"},       {"http://store.example:443#x", "store.example:443"},
    };
    for (const auto& [url, host] : cases) EXPECT_EQ(HostOf(url), host) << url;
}

// With an interval of 1 and three attempts, the waits are 2 and then 4 seconds, so the sends fall
// at about 0, 2 and 6 seconds. The callback hears only the final outcome, which is why three
// failed attempts leave a single 503.
TEST_F(PlatformNetworkingTest, RetriesServerFailuresWithBackOffButNotClientErrorsOrTimeOuts) {
    const PlatformNetworkingOptions backOff{.ExponentialBackoffRetryIntervalInSeconds = 1,
                                            .ExponentialBackoffMaxAttempts = 3};
    std::vector<int> statuses;
    const auto record = [&](const IPlatformNetworkResponse<JsonValue>& response) {
        statuses.push_back(response.StatusCode());
    };

    answers = {{.outcome = HttpOutcome::HttpError, .status = 503}};
    PlatformNetworking client = Client(backOff);
    client.SendRequest(HTTPMethod::Post, "http://127.0.0.2:5051/accounts", {}, "{}", {}, {}, record);
    Run(7);
    ASSERT_EQ(sentAt.size(), 3U);
    // The margin allows for a retry that starts one frame of 0.1 seconds late, plus float
    // rounding.
    EXPECT_NEAR(sentAt[1] - sentAt[0], 2, 0.15);
    EXPECT_NEAR(sentAt[2] - sentAt[1], 4, 0.15);
    EXPECT_EQ(statuses, std::vector<int>({503}));

    for (const HttpResponse& answer : {HttpResponse{.outcome = HttpOutcome::HttpError, .status = 404},
                                       HttpResponse{.outcome = HttpOutcome::TimedOut}}) {
        sent.clear();
        answers = {answer};
        client.SendRequest(HTTPMethod::Post, "http://127.0.0.2:5051/accounts", {}, "{}", {}, {}, record);
        // A retry would have come after 2 seconds, so seven seconds with a single request show
        // that none was made.
        Run(7);
        EXPECT_EQ(sent.size(), 1U);
    }
    // The list was never cleared, so it still begins with the 503 of the first part. A time-out
    // has no HTTP status and is reported as -2.
    EXPECT_EQ(statuses, std::vector<int>({503, 404, -2}));
}

/// A request object of the test's own, which tells what was built on it and answers 500 until told otherwise.
class SharedRequest final : public IPlatformWebRequest {
public:
    const std::string& Uri() const override { return _uri; }
    void SetUri(std::string uri) override { _uri = std::move(uri); }
    const std::string& Method() const override { return _method; }
    void SetMethod(std::string method) override { _method = std::move(method); }
    int Timeout() const override { return _timeout; }
    void SetTimeout(int seconds) override { _timeout = seconds; }
    const std::optional<std::string>& UploadHandler() const override { return _upload; }
    void SetUploadHandler(std::optional<std::string> bytes) override { _upload = std::move(bytes); }
    // Headers are appended rather than replaced, so their order and any repetition show in the
    // recorded line. Only Dispose empties them.
    void SetRequestHeader(const std::string& name, const std::string& value) override {
        _headers += name + "=" + value + ";";
    }
    // Records the whole request as one line of text, then answers before returning. A missing body
    // is written as "(none)", which tells it apart from an empty one.
    void SendWebRequest(ResponseCallback callback) override {
        sent.push_back(_method + " " + _uri + " " + std::to_string(_timeout) + "s " + _headers + " " +
                       _upload.value_or("(none)"));
        HttpResponse answer{.outcome = status < 400 ? HttpOutcome::Success : HttpOutcome::HttpError,
                            .status = status,
                            .body = R"({"ok":true})"};
        callback(PlatformWebRequestResponse(answer));
    }
    // Clears the address, method, headers and body, so the sender has to set them again before the
    // next attempt or the recorded line would differ. The timeout is kept, as are the record, the
    // count and the status the test reads.
    void Dispose() override {
        ++disposed;
        _uri.clear();
        _method.clear();
        _headers.clear();
        _upload.reset();
    }

    std::vector<std::string> sent;
    int disposed = 0;
    int status = 500;

private:
    std::string _uri;
    std::string _method;
    int _timeout = 0;
    std::string _headers;
    std::optional<std::string> _upload;
};

// Two attempts with an interval of 1 put the retry at about 2 seconds, within the three that are
// run. Both attempts must record the same line although the object was emptied in between, which
// proves that the request is built anew each time.
TEST_F(PlatformNetworkingTest, ASharedRequestObjectCarriesEveryAttemptAndIsDisposedAfterEach) {
    const auto shared = std::make_shared<SharedRequest>();
    PlatformNetworking client = Client({{.RequestTimeoutInSeconds = 7,
                                         .ExponentialBackoffRetryIntervalInSeconds = 1,
                                         .ExponentialBackoffMaxAttempts = 2}});
    client.UseSharedIWebRequest(shared);
    std::vector<int> statuses;
    client.SendRequest(HTTPMethod::Post, "http://127.0.0.3:5051/v1/metrics", {}, "{\"a\":1}", {{"q", {"1"}}},
                       {{"X-Trace", {"t1"}}}, [&](const IPlatformNetworkResponse<JsonValue>& response) {
                           statuses.push_back(response.StatusCode());
                           // The body of a 500 is still parsed and handed to the callback.
                           EXPECT_TRUE(response.Data()["ok"].AsBool());
                       });
    Run(3);
    // The JSON content type comes from the client, since the caller named only X-Trace. The 7s is
    // the timeout from the options.
    const std::string attempt =
        "POST http://127.0.0.3:5051/v1/metrics?q=1 7s Content-Type=application/json; charset=UTF-8;X-Trace=t1; "
        "{\"a\":1}";
    EXPECT_EQ(shared->sent, (std::vector<std::string>{attempt, attempt}));
    EXPECT_EQ(statuses, std::vector<int>({500}));
    EXPECT_EQ(shared->disposed, 2);
    // Nothing went the engine's way.
    EXPECT_TRUE(sent.empty());

    shared->status = 200;
    // No body and no callback: the content type is sent all the same, and the disposal count goes
    // from 2 to 3.
    client.SendRequest(HTTPMethod::Get, "http://127.0.0.3:5051/v1/metrics", {}, {}, {}, {}, {});
    Run(0.2F);
    EXPECT_EQ(shared->sent.back(),
              "GET http://127.0.0.3:5051/v1/metrics 7s Content-Type=application/json; charset=UTF-8; (none)");
    EXPECT_EQ(shared->disposed, 3) << "disposed also when no one hears the answer";
}

struct Greeting {
    std::string text;
    int times = 0;

    // One description serves both writing and reading. An answer without "text" fails to read,
    // while one without "times" keeps the default 0.
    void Describe(Fields& fields) {
        fields.Required("text", text);
        fields("times", times);
    }
};

// The body is written from the record, and the answer is read into the record the caller names, also when the
// request failed; what cannot be read leaves a fresh record and says why.
TEST_F(PlatformNetworkingTest, WritesTheBodyFromARecordAndReadsTheAnswerIntoTheCallersRecord) {
    PlatformNetworking client = Client();
    std::vector<std::string> heard;
    // Puts status, both fields and readability into one string. An unreadable answer has an empty
    // text, hence the two spaces in "200  0 unreadable".
    const auto record = [&](const IPlatformNetworkResponse<Greeting>& response) {
        heard.push_back(fmt::format("{} {} {} {}", response.StatusCode(), response.Data().text, response.Data().times,
                                    response.DeserializationException() ? "unreadable" : "read"));
    };
    // The 409 shows that an error body is read into the record as well. In the third case "times"
    // is present as 2 yet 0 is expected, because a failed read must not leave a half-filled
    // record.
    const std::pair<HttpResponse, const char*> cases[] = {
        {{.outcome = HttpOutcome::Success, .status = 200, .body = R"({"text":"hi","times":2})"}, "200 hi 2 read"},
        {{.outcome = HttpOutcome::HttpError, .status = 409, .body = R"({"text":"taken"})"}, "409 taken 0 read"},
        {{.outcome = HttpOutcome::Success, .status = 200, .body = R"({"times":2})"}, "200  0 unreadable"},
        {{.outcome = HttpOutcome::Success, .status = 200, .body = "<html>"}, "200  0 unreadable"},
    };
    for (const auto& [answer, expected] : cases) {
        answers = {answer};
        // The template argument names the record the answer is read into; the body is a Greeting
        // as well, so both directions are tested in one call.
        client.SendRequest<Greeting>(HTTPMethod::Post, "http://127.0.0.2:5051/x", {}, Greeting{"hello", 3}, {}, {},
                                     record);
        Run(0.2F);
        EXPECT_EQ(heard.back(), expected);
    }
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().body, R"({"text":"hello","times":3})");

    // JSON goes as its text, and bytes as they are.
    client.SendRequest(HTTPMethod::Post, "http://127.0.0.2:5051/x", {}, JsonValue::Object({{"a", 1}}));
    client.SendRequest(HTTPMethod::Post, "http://127.0.0.2:5051/x", {}, std::string("not json"));
    Run(0.2F);
    // Guards the index below, which would wrap around if fewer than two requests had been
    // recorded.
    ASSERT_GE(sent.size(), 2U);
    EXPECT_EQ(sent[sent.size() - 2].body, R"({"a":1})");
    EXPECT_EQ(sent.back().body, "not json");
}

// A refused request reaches its callback with status -1 before SendRequest returns, so no frame is
// stepped here. The errors keep the order of the calls, and the send function is never reached.
TEST_F(PlatformNetworkingTest, RefusesRequestsThatCannotBeMadeWithoutSendingThem) {
    std::vector<std::string> errors;
    const auto record = [&](const IPlatformNetworkResponse<JsonValue>& response) {
        EXPECT_EQ(response.StatusCode(), -1);
        EXPECT_FALSE(response.DeserializationException()) << "nothing came to be read";
        errors.push_back(response.Error() ? response.Error()->Message : "");
    };
    PlatformNetworking client = Client();
    client.SendRequest(HTTPMethod::Get, "http://127.0.0.2:5051/x", {}, "{}", {}, {}, record);
    client.SendRequest(HTTPMethod::Unknown, "http://127.0.0.2:5051/x", {}, {}, {}, {}, record);
    EXPECT_EQ(errors, std::vector<std::string>({"GET method does not allow payload", "Invalid HTTP method"}));
    EXPECT_TRUE(sent.empty());
}

// Of four pieces of work that could raise the counter or return a value, the immediate one runs
// before Dispatch returns and the background one yields 7. The other two must leave the counter at
// 1.
TEST_F(PlatformNetworkingTest, DispatchRunsAtOnceOnTheMainThreadAndDelaysFollowGameTime) {
    int runs = 0;
    threading.Dispatch([&] { ++runs; });
    EXPECT_EQ(runs, 1);

    CancellationToken token;
    auto cancelled = threading.DispatchAfter(500, [&] { ++runs; }, {}, token);
    // Cancelled long before the 500 milliseconds are over, so the work must not run; the task
    // still completes, marked as cancelled.
    token.Cancel();
    // A thread type the dispatcher does not accept gives a task holding an error, and the work is
    // not run.
    auto invalid = threading.Dispatch([&] { ++runs; }, DispatchOptions{.ThreadType = static_cast<ThreadType>(2)});
    auto background = threading.Dispatch<int>([] { return 7; }, DispatchOptions{.ThreadType = ThreadType::Background});
    // The background work runs on another thread, which a busy machine may start late: wait for it in real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(background.IsCompleted() && cancelled.IsCompleted()) && std::chrono::steady_clock::now() < deadline) {
        // Frames have to go on during the wait, because a cancelled delay is completed by a frame
        // and not by the call to Cancel.
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stops the test here if the deadline passed, so that no value is read from an unfinished
    // task.
    ASSERT_TRUE(background.IsCompleted() && cancelled.IsCompleted());
    EXPECT_EQ(background.Value(), 7);
    EXPECT_TRUE(cancelled.IsCancelled());
    EXPECT_TRUE(invalid.Error());
    EXPECT_EQ(runs, 1);
}

// The delay is 10 seconds. The task is cancelled after the first frame, and running 11 seconds
// more takes the clock beyond the original due time, so work that had merely been marked as
// cancelled would show in the counter.
TEST_F(PlatformNetworkingTest, ATokenCancelledDuringTheWaitCancelsTheTaskAtTheNextFrame) {
    int runs = 0;
    CancellationToken token;
    auto task = threading.DispatchAfter(10000, [&] { ++runs; }, {}, token);
    Step(0.1F);
    EXPECT_FALSE(task.IsCompleted());
    token.Cancel();
    Step(0.1F);
    EXPECT_TRUE(task.IsCancelled());
    Run(11);
    EXPECT_EQ(runs, 0);
}

// The immediate dispatch warns once. The two delayed ones are silent while they wait, and one of
// them is cancelled, so after a second exactly one more warning and one more run have come, giving
// two runs in all. TakeLogged also resets its count, as the 1 followed by 0 shows.
TEST_F(PlatformNetworkingTest, NativeFlagOnTheMainThreadWarnsWhenTheWorkIsDispatchedNotWhenItWaits) {
    PlatformLogger logger(PlatformLogLevel::Info, nullptr, nullptr, "session");
    threading.SetLogger(&logger);
    const std::string warning =
        "A function dispatched to the main thread was flagged to attach to native. Function will not attach to native "
        "but will continue to run on main thread.";
    const DispatchOptions native{.ThreadType = ThreadType::Main, .ShouldUseNativeThread = true};
    int runs = 0;
    threading.Dispatch([&] { ++runs; }, native);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(TakeLogged(warning), 1);

    threading.DispatchAfter(500, [&] { ++runs; }, native);
    CancellationToken token;
    threading.DispatchAfter(500, [&] { ++runs; }, native, token);
    EXPECT_EQ(TakeLogged(warning), 0);
    token.Cancel();
    Run(1);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(TakeLogged(warning), 1);
    // The logger is a local of this test while the dispatcher belongs to the fixture and lives
    // longer, so the pointer must be taken back before the logger goes.
    threading.SetLogger(nullptr);
}

TEST_F(PlatformNetworkingTest, PoolThreadsOfWorkDoneAreJoinedRatherThanKept) {
    // Each piece of work waits for the one before; a busy machine may start and end the threads late, so the waits
    // are in real time, and the count is asked again after more work until the pool has had time to join.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Starts one background task and steps frames until it is done. The deadline is shared by all
    // rounds, not renewed for each.
    const auto runOnce = [&] {
        auto task = threading.Dispatch<int>([] { return 1; }, DispatchOptions{.ThreadType = ThreadType::Background});
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Inside a lambda a failed ASSERT leaves only the lambda, so the calling loop goes on; its
        // own deadline check still ends it.
        ASSERT_TRUE(task.IsCompleted());
    };
    for (int round = 0; round < 5; ++round) runOnce();
    // Finished threads are joined as further work comes in, so waiting alone might not lower the
    // count; each turn therefore dispatches another task.
    while (threading.WorkerCount() > 2 && std::chrono::steady_clock::now() < deadline) {
        runOnce();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_LE(threading.WorkerCount(), 2U);
}

// Stands for a native layer that cannot be reached: passing headers throws, and the logger calls
// do nothing.
struct FailingBinding final : IPlatformNetworkingBinding {
    IPlatformLogger* Logger() const override { return nullptr; }
    void SetLogger(IPlatformLogger*) override {}
    void SetPlatformHeader(const NameValueCollection&) override { throw std::runtime_error("no bridge class"); }
};

// Only the headers of the call that asks for it reach the native layer: the player id set earlier
// with false is missing from the JSON. The native side takes one value for each name, so "other"
// is dropped there with a warning.
TEST_F(PlatformNetworkingTest, PassesHeadersToTheNativeLayerOnlyWhenAskedAndKeepsThemWhenItFails) {
    PlatformLogger logger(PlatformLogLevel::Info, nullptr, nullptr, "session");
    PlatformNetworking client = Client();
    client.SetLogger(&logger);
    // A cast to a reference throws if the type is wrong, so this line also checks which binding a
    // client gets by default.
    const auto& native = dynamic_cast<const PlatformNetworkingNativeBinding&>(client.Binding());
    client.SetPlatformHeader({{"Orlenta-Platform-Player-Id", {"me"}}}, false);
    EXPECT_EQ(native.NativeHeaders(), "{}");
    client.SetPlatformHeader(
        {{"Orlenta-Platform-Tenant-Id", {"karvex:production", "other"}}, {"Orlenta-Platform-Player-Token", {"t"}}},
        true);
    EXPECT_EQ(native.NativeHeaders(),
              R"({"Orlenta-Platform-Tenant-Id":"karvex:production","Orlenta-Platform-Player-Token":"t"})");
    EXPECT_EQ(TakeLogged("Header $Orlenta-Platform-Tenant-Id contains multiple values, only the first one will be "
                         "passed into the native layer."),
              1);

    // The first call does not ask for the native layer and so never meets the throwing binding;
    // only the second logs the error, naming its own headers A and B. The exception does not reach
    // the caller.
    PlatformNetworking failing = Client({}, std::make_unique<FailingBinding>());
    failing.SetLogger(&logger);
    failing.SetPlatformHeader({{"Orlenta-Platform-Tenant-Id", {"karvex:production", "other"}}}, false);
    failing.SetPlatformHeader({{"A", {"1"}}, {"B", {"2"}}}, true);
    EXPECT_EQ(TakeLogged("Persistent headers (A; B) couldn't be enabled for native layers, error: no bridge class"), 1);
    // Headers set before and during the failed call are both still there, and are found by their
    // lower-case names. Here several values are joined by a bare comma, unlike in a query.
    EXPECT_EQ(failing.GetPlatformHeaders().at("b").second, "2");
    EXPECT_EQ(failing.GetPlatformHeaders().at("orlenta-platform-tenant-id").second, "karvex:production,other");
}

/// A collector whose body cannot be written when it holds "unwritable".
class PickyClient final : public ServiceClient {
public:
    using ServiceClient::ServiceClient;

    // Fails on the presence of the key, whatever its value, and leaves other bodies to the base
    // class so that their text is the real one.
    std::string SerializeBody(const JsonValue& body) const override {
        if (body.Contains("unwritable")) throw std::runtime_error("cannot write the body");
        return ServiceClient::SerializeBody(body);
    }

protected:
    std::string Url() const override { return "http://127.0.0.3:5051/v1/metrics"; }
};

// Four uploads, three requests: the unwritable body fails before anything is sent and reports code
// 0 with the text of the exception. The client has no retry options, so the 503 is reported at
// once. The last upload has no callbacks and is sent all the same, its failure reaching no one.
TEST_F(PlatformNetworkingTest, UploadClientsReportTheStatusOfAFailureAndZeroWhenNothingLeft) {
    PlatformNetworking client = Client();
    PickyClient uploads(client, threading);
    std::vector<std::pair<int, std::string>> failures;
    int successes = 0;
    const auto onFail = [&](const ErrorResponse& error) { failures.emplace_back(error.Code, error.Message); };
    const auto onSuccess = [&] { ++successes; };

    uploads.SendFlushDispatcher(JsonValue::Object({{"n", 1}}), onFail, onSuccess);
    answers = {{.outcome = HttpOutcome::HttpError, .status = 503}};
    uploads.SendFlushDispatcher(JsonValue::Object({{"n", 2}}), onFail, onSuccess);
    uploads.SendFlushDispatcher(JsonValue::Object({{"unwritable", true}}), onFail, onSuccess);
    uploads.SendFlushDispatcher(JsonValue::Object({{"n", 3}}));
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures,
              (std::vector<std::pair<int, std::string>>{{503, "ProtocolError"}, {0, "cannot write the body"}}));
    ASSERT_EQ(sent.size(), 3U);
    EXPECT_EQ(sent[1].body, R"({"n":2})");

    LoggingServiceClient logs(client, threading);
    // Log text is reduced to ASCII by character and not by byte: the two bytes of the accented
    // letter and the three of the currency sign each become a single question mark.
    EXPECT_EQ(logs.SerializeBody(JsonValue::Object({{"message", "caf\xC3\xA9 \xE2\x82\xAC"}})),
              R"({"message":"caf? ?"})");
}

}  // namespace
}  // namespace karvex::platform
