/*
 * Covers how RestClient and SecureNetworking build requests and report failures, how download
 * retries space themselves, and how the serializers and the transcoder treat text. Most of it
 * talks to a StandIn server: its scripted replies decide what comes back, and its recorded
 * requests show what was sent. Await turns a call with a completion into a plain result by
 * stepping until the completion has run. Durations are read from the engine's clock, which moves
 * with the steps.
 */
#include <gmock/gmock.h>

#include "base/errors.h"
#include "framework/net/rest/rest_client.h"
#include "framework/net/rest/secure_networking.h"
#include "framework/net/rest/www_transcoder.h"
#include "support/framework/stand_in.h"

namespace karvex::net {
namespace {

using backend::Reply;

/// What a completion was handed.
struct RestResult {
    // Empty on success; otherwise the status as text, such as 404, or a phrase such as Request
    // timeout.
    std::optional<std::string> error;
    JsonValue body;
    int statusCode = 0;
};

class Rest : public EngineTest {
protected:
    RestResult Await(FunctionRef<void(RestStatusCompletion)> call) {
        std::optional<RestResult> result;
        call([&](const std::optional<std::string>& error, const JsonValue& body, int statusCode) {
            result = RestResult{error, body, statusCode};
        });
        // A call that is never answered fails here, and the caller then gets an empty RestResult
        // instead of reading an optional that holds nothing.
        EXPECT_TRUE(StepUntil([&] { return result.has_value(); }));
        return result.value_or(RestResult());
    }

    StandIn server{*this};
    // The first value needs escaping in both places. The empty one is absent from the query
    // recorded for the GET but is present in the body of the POST, as b=.
    const JsonValue parameters = JsonValue::Object({{"a", "1 &"}, {"b", ""}});
};

TEST_F(Rest, PutsParametersInTheQueryOfAGetAndTheBodyOfAPost) {
    RestClient client(server.Url(), UserAgent{"Shop", "2"});
    client.RequestDecorators = std::make_shared<const RestClient::Decorators>(
        RestClient::Decorators{std::make_shared<BasicAuthDecorator>("user", "pass")});
    Await([&](auto done) { client.Get("things", parameters, done); });
    Await([&](auto done) { client.Post("things", parameters, done); });

    const auto requests = server.Requests("things");
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].query.Dump(), R"({"a":"1 &"})");
    EXPECT_EQ(requests[0].headers["authorization"].AsString(), "Basic dXNlcjpwYXNz");
    EXPECT_THAT(requests[0].headers["user-agent"].AsString(),
                testing::MatchesRegex("karvex/[0-9]*,RestClient/1.2,Shop/2"));
    EXPECT_EQ(requests[1].body.AsString(), "a=1+%26&b=");
}

TEST_F(Rest, TellsFailuresApartAndStillReadsTheirBodies) {
    RestClient client(server.Url(), {}, std::make_shared<JsonRequestSerializer>(),
                      std::make_shared<JsonResponseSerializer>());
    const auto get = [&](const char* path) { return Await([&](auto done) { client.Get(path, {}, done); }); };

    const RestResult missing = get("missing");
    EXPECT_EQ(missing.error, "404");
    EXPECT_EQ(missing.body["code"].AsString(), "KVX-404");
    EXPECT_EQ(missing.statusCode, 404);

    // The outer optional tells whether the callback has run, the inner one whether it brought an
    // error.
    std::optional<std::pair<std::optional<std::string>, JsonValue>> withoutStatus;
    client.Get("missing", {}, [&](const std::optional<std::string>& error, const JsonValue& body) {
        withoutStatus.emplace(error, body);
    });
    ASSERT_TRUE(StepUntil([&] { return withoutStatus.has_value(); }));
    EXPECT_EQ(withoutStatus->first, "404") << "the two-argument form hears the same, less the status";
    EXPECT_EQ(withoutStatus->second["code"].AsString(), "KVX-404");

    // This text would parse as JSON, so a null body shows that the content type decides, not the
    // content.
    server.Script("GET /plain", Reply::Answer("{}"));
    const RestResult plain = get("plain");
    EXPECT_FALSE(plain.error);
    EXPECT_TRUE(plain.body.IsNull()) << "only what is served as JSON is read";

    server.Script("GET /stalled", Reply::Drop());
    EXPECT_EQ(get("stalled").error, "Request timeout");
    // The clock has run since the test began, so the calls before this one may take up hardly any
    // of the 10 seconds.
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 10, 0.2);

    // Each address lacks one of the two things that are required: the first a scheme, the second
    // the slash at its end.
    EXPECT_THROW(RestClient("example.com/"), ArgumentError);
    EXPECT_THROW(RestClient("https://example.com"), ArgumentError);
}

TEST_F(Rest, APostTellsItsBodySizeFirstAndMayReadItsAnswerItsOwnWay) {
    RestClient client(server.Url(), {}, std::make_shared<JsonRequestSerializer>());
    server.Script("POST /echo", Reply::Answer(JsonValue::Object({{"code", "KVX-200"}})));
    std::vector<int> sizes;
    const RestResult read = Await([&](auto done) {
        client.Post("echo", JsonValue::Object({{"n", 12}}), done, std::make_shared<JsonResponseSerializer>(),
                    [&](const RequestInformations& request) { sizes.push_back(request.Size); });
    });
    EXPECT_THAT(sizes, testing::ElementsAre(8)) << R"(the body {"n":12})";
    EXPECT_EQ(read.body["code"].AsString(), "KVX-200") << "read as JSON by the call's own serializer";
    // The serializer given to the earlier Post served that call alone; the same reply is now read
    // by the client's default.
    EXPECT_TRUE(Await([&](auto done) { client.Post("echo", JsonValue::Object(), done); }).body.IsString())
        << "read as text by the client's";

    RestClientNull off;
    bool called = false;
    off.Get("echo", JsonValue::Object(), [&](const std::optional<std::string>&, const JsonValue&) { called = true; });
    off.Post("echo", JsonValue::Object(), [&](const std::optional<std::string>&, const JsonValue&) { called = true; });
    // Goes past the 10 seconds after which a RestClient reports a timeout, so a late failure would
    // be noticed too.
    StepSeconds(11, 0.5F);
    EXPECT_FALSE(called);
    EXPECT_TRUE(off.DefaultTextResponseSerializer().Serialize(HttpResponse{.body = "x"}).IsString());
}

TEST_F(Rest, ModulesBuildAddressesAndAuthenticateOnlyWithBothCredentials) {
    const NameValueCollection query{{"abt[x]", {"3", "", "a b"}}, {"empty", {""}}};
    const HttpRequest request = SecureNetworking::CreateRequest({"http://h", "/items/list/", "user", "", query}, "GET");
    // Empty values are left out, and a key with nothing else disappears, while a key with two
    // values is repeated. A space becomes %20 here, not the + of a form body. The slash that ends
    // the path is dropped before this query, but stays in the address below, which has none.
    EXPECT_EQ(request.url, "http://h/items/list?abt%5Bx%5D=3&abt%5Bx%5D=a%20b");
    // A user without a password sets no header at all.
    EXPECT_FALSE(request.headers.Find("Authorization"));
    EXPECT_EQ(SecureNetworking::CreateRequest({"http://h/", "items/"}, "GET").url, "http://h/items/");
}

TEST_F(Rest, AModuleRequestThatIsNeverAnsweredFailsAfterHalfAMinute) {
    server.Script("GET /stalled", Reply::Drop());
    // Set once the callback has run; the inner optional stays empty when no response came.
    std::optional<std::optional<SecureNetworking::Response>> answer;
    SecureNetworking::Get({server.Url(), "stalled"}, [&](const auto& response) { answer = response; });
    ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), SecureNetworking::DefaultTimeoutSeconds, 0.2);
}

TEST_F(Rest, AModuleRequestWithoutACallbackIsSentAndForgotten) {
    SecureNetworking::Get({server.Url(), "fired"});
    SecureNetworking::Post({server.Url(), "fired"}, R"({"n":1})");
    EXPECT_TRUE(StepUntil([&] { return server.Requests("fired").size() == 2; }));
    // Leaves time for the answers to arrive with no callback to take them.
    StepSeconds(1);
}

TEST_F(Rest, DownloadRetriesWaitTwiceAsLongEachTimeUpToHalfAMinuteAndNoneFollowsAPause) {
    DownloadRetry retry;
    // Steps of a quarter second can end a little after the retry was due, so the wait is rounded
    // to whole seconds. The limit of 40 leaves room for the longest wait, 30.
    const auto waitOfNextRetry = [&] {
        bool ran = false;
        const double start = Time::RealtimeSinceStartupAsDouble();
        retry.Retry([&] { ran = true; });
        EXPECT_TRUE(StepUntil([&] { return ran; }, 40, 0.25F));
        return std::lround(Time::RealtimeSinceStartupAsDouble() - start);
    };
    std::vector<long> waits;
    for (int retries = 0; retries < 7; ++retries) waits.push_back(waitOfNextRetry());
    // The sixth wait would double from 16 to 32 and is held at 30, and so is the seventh.
    EXPECT_THAT(waits, testing::ElementsAre(1, 2, 4, 8, 16, 30, 30));
    retry.Reset();
    EXPECT_EQ(waitOfNextRetry(), 1) << "each download starts again from a second";

    bool ran = false;
    retry.RequestPause();
    retry.Retry([&] { ran = true; });
    // Longer than the longest wait, so a retry that was merely put off would have run by the end.
    StepSeconds(40, 1);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(retry.IsPaused());
}

TEST(RestSerializers, TheJsonReaderReadsOnlyWhatIsServedAsJsonAndWhole) {
    const auto read = [](const char* contentType, const char* body) {
        HttpResponse response{.outcome = HttpOutcome::Success, .status = 200, .body = body};
        response.headers.Set("Content-Type", contentType);
        return JsonResponseSerializer().Serialize(response);
    };
    // A charset after the media type does not stop the body from counting as JSON.
    EXPECT_EQ(read("application/json; charset=utf-8", R"({"code":"KVX-200"})")["code"].AsString(), "KVX-200");
    EXPECT_TRUE(read("text/plain", R"({"code":"KVX-200"})").IsNull());
    EXPECT_TRUE(read("application/json", "").IsNull());
    EXPECT_TRUE(read("application/json", R"({"code":"KV)").IsNull()) << "a torn body is none, not an error";
    EXPECT_EQ(TextResponseSerializer().Serialize(HttpResponse{.body = "plain"}).AsString(), "plain");
}

TEST(Transcoder, EncodesAndDecodesBothForms) {
    using Transcoder = KarvexWWWTranscoder;
    // The two forms differ in more than the escape sign: this one turns a space into + and writes
    // its hex digits in lower case, while the next uses an underscore and upper case.
    EXPECT_EQ(Transcoder::URLEncode("a b&c\u00e9*"), "a+b%26c%c3%a9*");
    EXPECT_EQ(Transcoder::QPEncode("a b&c\u00e9"), "a_b=26c=C3=A9");
    // Hex digits are taken in either case. The pair zz is not hex and becomes a question mark,
    // whereas %4 is cut short by the end of the text and stays as it is.
    EXPECT_EQ(Transcoder::URLDecode("a+%C3%a9%zz%4"), "a \u00e9?%4");
    EXPECT_EQ(Transcoder::QPDecode("a_b=26"), "a b&");
    // A tab fits in seven bits, yet the check refuses it.
    EXPECT_FALSE(Transcoder::SevenBitClean("a\tb"));

    EXPECT_EQ(Transcoder::urlForbidden.size(), 25u);
    EXPECT_EQ(Transcoder::qpForbidden.size(), 9u);
    EXPECT_EQ(Transcoder::Byte2Hex(0xC3, Transcoder::lcHexChars), "c3");
    // The literal is split because the \x escape would otherwise take the 3 as one more hex digit.
    // Reading starts at index 1: the raw byte 12 counts as a digit of value 12 and the character 3
    // as 3, which gives 12 * 16 + 3 = 0xC3.
    EXPECT_EQ(Transcoder::Hex2Byte("x\x0c"
                                   "3",
                                   1),
              '\xC3');
    EXPECT_EQ(Transcoder::Hex2Byte("4g", 0), '?');
    EXPECT_TRUE(Transcoder::ByteArrayContains(Transcoder::qpForbidden, '_'));
    EXPECT_FALSE(Transcoder::ByteArrayContains(Transcoder::urlForbidden, '~'));
}

}  // namespace
}  // namespace karvex::net
