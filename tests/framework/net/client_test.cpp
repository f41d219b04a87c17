/*
 * Checks when a client's answer comes from its cache and when from the sender behind it. The fake
 * sender numbers its successful answers, so a repeated number means the cache replied and a higher
 * one means the sender was reached. The fixture's error string is shared by reference with the
 * senders it hands out, which lets a test switch failures on and off between calls. The last test
 * works on a Cache directly, with entries planted in Preferences beforehand.
 */
#include "engine/device/preferences.h"
#include "framework/net/client/typed_calls.h"
#include "support/engine/engine_test.h"

namespace karvex::net {
namespace {

struct Prize : ResponsePayload {
    int gems = 0;

    void Describe(Fields& fields) { fields("gems", gems); }
    // The success callbacks below receive this number, not the Prize itself.
    int Convert() const { return gems; }
};

/// Answers with the number of calls so far, or with the error that is set.
class CountingSender : public IRequestSender {
public:
    explicit CountingSender(const std::string& error) : _error(error) {}

    void Send(const std::string& route, const JsonValue& request, bool, PayloadCallback onSuccess,
              ErrorCallback onError) override {
        Get(route, request, onSuccess, onError);
    }
    void Post(const std::string& path, const JsonValue& parameters, PayloadCallback onSuccess,
              ErrorCallback onError) override {
        Get(path, parameters, onSuccess, onError);
    }
    void Get(const std::string&, const JsonValue&, PayloadCallback onSuccess, ErrorCallback onError) override {
        // The count rises on success only, so a failure leaves no gap in the numbers. The callback
        // runs before this returns, which lets Ask hand back its outcome without stepping.
        _error.empty() ? onSuccess(JsonValue::Object({{"gems", ++_calls}})) : onError(ErrorResponse(_error, ""));
    }

private:
    // A reference, so a test can change the error after the client is built; the string has to
    // outlive the sender.
    const std::string& _error;
    int _calls = 0;
};

class CachingClient : public EngineTest {
protected:
    Client NewClient() {
        return {
            "prizes", {"KVX-000"}, RouteBuilder("metagame", "prizeHandler"), std::make_unique<CountingSender>(error)};
    }

    static std::string Ask(Client& client) {
        // Stays as it is when neither callback runs, as with a client that has not been enabled.
        std::string outcome = "silence";
        Sender<Prize>(client, "get", Caching::UseCache, Queueing::Queued)
            .Send(
                JsonValue(), [&](int gems) { outcome = std::to_string(gems); },
                [&](const ErrorResponse& failure) { outcome = failure.Code; });
        return outcome;
    }

    std::string error;
};

TEST_F(CachingClient, ServesFreshCopiesAndFallsBackOnlyWhenNoAnswerCouldBeRead) {
    Client client = NewClient();
    EXPECT_EQ(Ask(client), "silence");
    client.SetEnabled(true);
    EXPECT_EQ(Ask(client), "1");
    EXPECT_EQ(Ask(client), "1");
    client.InvalidateCache("get");
    EXPECT_EQ(Ask(client), "2");
    client.SaveCache();

    Relaunch();
    Client later = NewClient();
    later.SetEnabled(true);
    later.LoadCache();
    // The entry loaded from storage holds 2 but does not count as fresh, so the sender is asked.
    // KVX-500 is not in the list given to NewClient and is passed on; KVX-000 is in it, and the
    // stored 2 is served instead.
    error = "KVX-500";
    EXPECT_EQ(Ask(later), "KVX-500");
    error = "KVX-000";
    EXPECT_EQ(Ask(later), "2");
}

TEST_F(CachingClient, AnswersFromTheCacheAloneWhenAskedAndSaysSoWhenItHasNothing) {
    Client client = NewClient();
    Sender<Prize> prize(client, "get", Caching::Off, Queueing::Queued);
    std::string outcome = "silence";
    const auto askCache = [&] {
        outcome = "silence";
        prize.GetCachedResponse([&](int gems) { outcome = std::to_string(gems); },
                                [&](const ErrorResponse& failure) { outcome = failure.Code + " " + failure.Msg; });
        return outcome;
    };
    EXPECT_EQ(askCache(), "silence") << "a disabled client calls nobody back";
    client.SetEnabled(true);
    EXPECT_EQ(askCache(), "ClientError-001 Not have cache to response");
    EXPECT_FALSE(prize.IsResponseCached());

    prize.Send(JsonValue(), [](int) {}, [](const ErrorResponse&) {});
    EXPECT_TRUE(prize.IsResponseCached()) << "every good answer is kept, whether or not the call uses the cache";
    EXPECT_EQ(askCache(), "1");
    prize.RemoveCache();
    EXPECT_EQ(askCache(), "ClientError-001 Not have cache to response");
}

TEST_F(CachingClient, DropsAStoredObjectThatCannotBeRead) {
    // The list of ids is separated by commas, and each id has its text under a key of its own. The
    // second text breaks off inside a name.
    Preferences::SetString("Cache::c::idContainer", "good,torn");
    Preferences::SetString("Cache::c::idContainer::good", R"({"gems":4})");
    Preferences::SetString("Cache::c::idContainer::torn", R"({"ge)");
    Cache cache("c");
    cache.Load();

    EXPECT_EQ(cache.GetObject<Prize>("good")->gems, 4);
    EXPECT_FALSE(cache.IsSynced("good"));
    // The stored object does not read as a plain number, so the result is empty rather than an
    // exception.
    EXPECT_FALSE(cache.GetObject<int>("good"));
    EXPECT_FALSE(cache.GetObject<Prize>("torn"));
    // Both the id and its stored text are gone, so a later load does not meet the torn entry
    // again.
    EXPECT_FALSE(cache.HasObjectId("torn") || Preferences::HasKey("Cache::c::idContainer::torn"));
}

}  // namespace
}  // namespace karvex::net
