#include <gmock/gmock.h>

#include "framework/platform/config/configuration_manager.h"
#include "framework/platform/networking/platform_networking.h"
#include "framework/platform/orlenta_platform.h"
#include "support/framework/stand_in.h"

namespace karvex::platform::config {
namespace {

using backend::Reply;
using testing::HasSubstr;

constexpr const char* UserId = "3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b";

/// A host's configuration; it counts the records that JSON was read into.
struct Tuning {
    int Level = 1;
    std::string Mode = "calm";

    static inline int reads = 0;
    void OnRead() { ++reads; }
    void Describe(Fields& fields) {
        fields("Level", Level);
        fields("Mode", Mode);
    }
};

struct PlatformConfiguration : EngineTest {
    void SetUp() override {
        Tuning::reads = 0;
        server.PointGameAtIt();
    }

    void Serve(const std::string& scope, const char* document) {
        server.WithWorld(
            [&](backend::World& world) { world.records["configurations"][scope] = JsonValue::Parse(document); });
    }

    /// The platform with the configuration manager, once its first fetch has ended.
    ConfigurationManager& Build() {
        OrlentaPlatformBuilder builder(OrlentaPlatformOptions("karvex", PlatformEnvironment::Production));
        builder.WithPlayer(UserId).WithConfiguration({.Initialized = [this](const Result& result) {
            initialized = result.IsSuccessful() ? "success" : "error";
        }});
        platform = builder.Build();
        EXPECT_TRUE(StepUntil([&] { return !initialized.empty(); }, 10));
        return *platform->Configuration();
    }

    template <class T>
    ValueResult<T> Fetch(ConfigurationManager& manager, const std::string& scope) {
        std::optional<ValueResult<T>> outcome;
        manager.FetchFromRemote<T>([&](const ValueResult<T>& result) { outcome = result; }, scope);
        EXPECT_TRUE(StepUntil([&] { return outcome.has_value(); }, 10));
        return *outcome;
    }

    static std::string TextOf(const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            return exception.what();
        }
    }

    StandIn server{*this};
    std::unique_ptr<OrlentaPlatform> platform;
    std::string initialized;
};

TEST_F(PlatformConfiguration, TheFirstFetchIsReadOnceWhenAskedForAndThenServedFromTheCache) {
    Serve("client-config", R"({"Level": 4})");
    ConfigurationManager& manager = Build();
    EXPECT_EQ(initialized, "success");
    EXPECT_EQ(Tuning::reads, 0);

    Tuning steady;
    steady.Mode = "steady";
    EXPECT_EQ(manager.Get(steady).Level, 4);
    EXPECT_EQ(manager.Get(steady, "").Mode, "calm") << "read into a new configuration, not over the default";
    EXPECT_EQ(Tuning::reads, 1);

    const backend::Request request = server.Requests("GET /v1/configurations").at(0);
    for (const auto& [name, value] : {std::pair{"project", "karvex"},
                                      {"environment", "production"},
                                      {"tenantId", "karvex:production"},
                                      {"configurationScope", "client-config"},
                                      {"playerId", UserId},
                                      {"sessionCount", "1"},
                                      {"platform", "android"}}) {
        EXPECT_EQ(request.query[name].AsString(), value) << name;
    }
    EXPECT_EQ(request.query.Size(), 13U);
}

TEST_F(PlatformConfiguration, AnAnswerThatIsNoConfigurationOfTheTypeLeavesTheDefaultWhole) {
    Tuning fallback;
    fallback.Level = 99;
    fallback.Mode = "steady";
    // A portal's page is a failed first fetch; a configuration of another shape is served, but is no Tuning.
    for (const auto& [data, outcome] : {std::pair{"{\"Lev", "error"}, {"[1, 2]", "success"}}) {
        server.Script("GET /v1/configurations", Reply::Answer(JsonValue::Object({{"data", data}})).Times(1));
        platform.reset();
        initialized.clear();
        ConfigurationManager& manager = Build();
        EXPECT_EQ(initialized, outcome) << data;
        for (int read = 0; read < 2; ++read) {
            const Tuning served = manager.Get(fallback);
            EXPECT_EQ(served.Level, 99) << data;
            EXPECT_EQ(served.Mode, "steady") << data;
        }
    }
}

TEST_F(PlatformConfiguration, EachScopeKeepsItsObjectAndOthersGiveTheDefault) {
    Serve("missions", R"({"Level": 2, "Mode": "rush"})");
    Serve("store", R"({"Level": 7})");
    ConfigurationManager& manager = Build();
    EXPECT_EQ(initialized, "error") << "the stand-in has no client-config";
    Tuning fallback;
    fallback.Level = 99;
    EXPECT_EQ(manager.Get(fallback).Level, 99) << "nothing was fetched";

    EXPECT_EQ(Fetch<Tuning>(manager, "missions").Value()->Mode, "rush");
    EXPECT_EQ(Fetch<Tuning>(manager, "store").Value()->Level, 7);
    EXPECT_EQ(manager.Get(fallback, "missions").Level, 2);
    EXPECT_EQ(manager.Get(fallback, "store").Level, 7);
    EXPECT_EQ(manager.Get(fallback, "events").Level, 99);
}

TEST_F(PlatformConfiguration, ServiceErrorsArriveAsTypedExceptions) {
    ConfigurationManager& manager = Build();
    const ValueResult<Tuning> missing = Fetch<Tuning>(manager, "events");
    ASSERT_FALSE(missing.IsSuccessful());
    try {
        std::rethrow_exception(missing.Exception());
    } catch (const ConfigurationApiException& error) {
        EXPECT_EQ(error.Code(), StatusCode::NotFound);
        ASSERT_EQ(error.Details().size(), 1U);
        EXPECT_EQ(error.ToString(),
                  "ConfigurationApiException: no configuration for scope events. Code=NotFound (5)\nDetails:\n\n"
                  "type.googleapis.com/google.rpc.BadRequest:\nField violations:\n"
                  "configurationScope = no configuration for scope events");
    }

    // A captive portal's page, or an answer whose configuration is not JSON, is no configuration either.
    server.Script("GET /v1/configurations", Reply::Answer("<html>Sign in</html>", 503).Times(1));
    EXPECT_THAT(TextOf(Fetch<Tuning>(manager, "events").Exception()), HasSubstr("Code=Unknown (2)"));
    server.Script("GET /v1/configurations", Reply::Answer(JsonValue::Object({{"data", "{\"Lev"}})).Times(1));
    EXPECT_THAT(TextOf(Fetch<Tuning>(manager, "events").Exception()), HasSubstr("cannot be read"));
    EXPECT_EQ(manager.Get(Tuning{}, "events").Level, 1);
}

TEST(ConfigurationApiException, ReadsTheErrorBodyOrSaysWhyItCouldNot) {
    const PlatformNetworkResponse<JsonValue> portal({}, "<html>", 503, NetworkResponseError{"Service Unavailable"},
                                                    "The answer is not JSON.");
    const auto unreadable = ConfigurationApiException::FromPlatformNetworkResponse(portal);
    EXPECT_EQ(unreadable.Code(), StatusCode::Unknown);
    EXPECT_EQ(unreadable.Message(), "Failed to parse Configuration error response");
    EXPECT_TRUE(unreadable.Cause());
    ASSERT_EQ(unreadable.Details().size(), 1U);
    EXPECT_EQ(unreadable.Details()[0]->ToString(),
              "ResourceType = configuration\nResourceName = configuration\nOwner = ConfigurationManager\n"
              "Description = Service Unavailable");

    const PlatformNetworkResponse<JsonValue> refused({}, R"({"CODE": 16, "Message": "who?", "details": [
            {"@type": "type.googleapis.com/google.rpc.RequestInfo", "RequestId": "r-1"},
            {"@type": "type.example/Quota", "limit": 3},
            {"@type": "type.googleapis.com/google.rpc.BadRequest"}]})",
                                                     401, NetworkResponseError{"Unauthorized"}, std::nullopt);
    const auto error = ConfigurationApiException::FromPlatformNetworkResponse(refused);
    EXPECT_EQ(error.Code(), StatusCode::Unauthenticated);
    EXPECT_EQ(error.ToString(),
              "ConfigurationApiException: who?. Code=Unauthenticated (16)\nDetails:\n\n"
              "type.googleapis.com/google.rpc.RequestInfo:\nRequestID = r-1\n\n"
              "type.example/Quota:\nNo info for type type.example/Quota\n\n"
              "type.googleapis.com/google.rpc.BadRequest:\n");
}

}  // namespace
}  // namespace karvex::platform::config
