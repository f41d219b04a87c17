#include "framework/remoteconfig/remote_config_sender.h"
#include "support/engine/engine_test.h"

namespace karvex::remoteconfig {
namespace {

struct Limits {
    int cap = 0;
};

struct LimitsPayload : BaseRemoteConfigPayload<Limits> {
    int cap = 0;

    void Describe(Fields& fields) { fields("cap", cap); }
    Limits Convert() const override { return {cap * 10}; }
};

/// Keeps what it was sent and answers with the answer or the error code that is set.
class ScriptedSender : public net::IRequestSender {
public:
    struct Seen {
        std::string route;
        JsonValue request;
        bool isParallel = false;
    };

    ScriptedSender(std::vector<Seen>& seen, JsonValue& answer, std::string& error)
        : _seen(seen), _answer(answer), _error(error) {}

    void Send(const std::string& route, const JsonValue& request, bool isParallel, net::PayloadCallback onSuccess,
              net::ErrorCallback onError) override {
        _seen.push_back({route, request, isParallel});
        _error.empty() ? onSuccess(_answer) : onError(net::ErrorResponse(_error, ""));
    }
    void Get(const std::string&, const JsonValue&, net::PayloadCallback, net::ErrorCallback) override {}
    void Post(const std::string&, const JsonValue&, net::PayloadCallback, net::ErrorCallback) override {}

private:
    std::vector<Seen>& _seen;
    JsonValue& _answer;
    std::string& _error;
};

class ConfigurationSender : public EngineTest {
protected:
    std::unique_ptr<net::Client> NewClient() {
        ClientParameters parameters{.CacheId = "limits",
                                    .ActionName = "getLimits",
                                    .RouteBuilder = net::RouteBuilder("metagame", "limitsHandler"),
                                    .RequestSender = std::make_unique<ScriptedSender>(seen, answer, error)};
        auto client = parameters.CreateClient();
        client->SetEnabled(true);
        return client;
    }

    std::optional<GetRemoteConfigResponse<Limits>> Ask(net::Client& client) {
        std::optional<GetRemoteConfigResponse<Limits>> received;
        GetRemoteConfigSender<Limits, LimitsPayload>(client, "getLimits")
            .Send([&](const GetRemoteConfigResponse<Limits>& response) { received = response; },
                  [](const net::ErrorResponse&) {});
        return received;
    }

    std::vector<ScriptedSender::Seen> seen;
    JsonValue answer;
    std::string error;
};

TEST_F(ConfigurationSender, SendsAnEmptyRequestBesideTheQueueAndReadsTheConfigurationAndItsHash) {
    auto client = NewClient();
    answer = JsonValue::Parse(R"({"code": "KVX-000", "msg": "ok", "config": {"cap": 4}, "configHash": "h1"})");
    const auto response = Ask(*client);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->Code, "KVX-000");
    EXPECT_EQ(response->Message, "ok");
    EXPECT_EQ(response->ConfigHash, "h1");
    ASSERT_TRUE(response->Config);
    EXPECT_EQ(response->Config->cap, 40);  // through the payload's conversion
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].route, "metagame.limitsHandler.getLimits");
    EXPECT_EQ(seen[0].request, JsonValue::Object());
    EXPECT_TRUE(seen[0].isParallel);

    // An answer without a configuration carries none. The fresh copy in the cache would otherwise answer.
    client->InvalidateCache("getLimits");
    answer = JsonValue::Parse(R"({"code": "KVX-000", "configHash": "h2"})");
    const auto bare = Ask(*client);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->Config);
    EXPECT_EQ(bare->ConfigHash, "h2");
}

TEST_F(ConfigurationSender, FallsBackToTheLastGoodAnswerKeptInItsCache) {
    auto client = NewClient();
    answer = JsonValue::Parse(R"({"code": "KVX-000", "config": {"cap": 2}, "configHash": "h1"})");
    ASSERT_TRUE(Ask(*client));
    EXPECT_EQ(Ask(*client)->ConfigHash, "h1");  // a fresh copy answers without a request
    EXPECT_EQ(seen.size(), 1U);
    client->InvalidateCache("getLimits");
    error = "KVX-000";
    const auto cached = Ask(*client);
    ASSERT_TRUE(cached && cached->Config);
    EXPECT_EQ(cached->Config->cap, 20);
    EXPECT_EQ(cached->ConfigHash, "h1");
    EXPECT_EQ(seen.size(), 2U);
}

}  // namespace
}  // namespace karvex::remoteconfig
