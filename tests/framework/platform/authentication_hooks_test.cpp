#include <gtest/gtest.h>

#include <google/protobuf/util/json_util.h>

#include <string>

#include "framework/platform/account/authentication_hooks.h"
#include "framework/platform/account/server/protos/authenticate_args.pb.h"
#include "framework/platform/account/server/protos/authenticate_response.pb.h"
#include "framework/platform/account/server/protos/create_account_args.pb.h"
#include "framework/platform/account/server/protos/create_account_response.pb.h"

namespace karvex::platform {
namespace {

TEST(AccountMessages, EncodeAsTheGameServerReadsThem) {
    protos::AuthenticateArgs args;
    args.set_id("abc");
    EXPECT_EQ(args.SerializeAsString(), std::string("\x0A\x03"
                                                    "abc"));
    protos::CreateAccountResponse created;
    created.set_time(1);
    EXPECT_EQ(created.SerializeAsString(), std::string("\x28\x01"));
    EXPECT_EQ(protos::CreateAccountArgs().SerializeAsString(), "");

    EXPECT_EQ(protos::AuthenticateArgs::descriptor()->file()->name(), "server/protos/authenticate_args.proto");
    EXPECT_EQ(protos::AuthenticateResponse::descriptor()->full_name(), "protos.AuthenticateResponse");
    std::string json;
    ASSERT_TRUE(google::protobuf::util::MessageToJsonString(created, &json).ok());
    EXPECT_EQ(json, R"({"time":"1"})");
}

TEST(AccountMessages, KeepFieldsOutsideTheSchemaAndMergeOnlySetOnes) {
    // Field 9, a varint, is no field of the message.
    protos::AuthenticateResponse response;
    ASSERT_TRUE(response.ParseFromString(std::string("\x0A\x03"
                                                     "200") +
                                         "\x48\x07"));
    EXPECT_EQ(response.code(), "200");
    EXPECT_EQ(response.SerializeAsString(), std::string("\x0A\x03"
                                                        "200") +
                                                "\x48\x07");

    protos::CreateAccountResponse base;
    base.set_id("kept");
    base.set_security_token("old");
    protos::CreateAccountResponse update;
    update.set_security_token("new");
    base.MergeFrom(update);
    EXPECT_EQ(base.id(), "kept");
    EXPECT_EQ(base.security_token(), "new");
}

/// A target whose methods the hooks name.
class Listener : public Tracked {
public:
    void Describe(Fields& fields) {
        fields.Method("OnCreating", &Listener::OnCreating);
        fields.Method("OnPlayer", &Listener::OnPlayer);
    }
    void OnCreating() {}
    void OnPlayer(std::string) {}
};

class Serializer : public IHookSerializer {
public:
    std::string Marshal(std::string_view bytes) const override { return std::string(bytes); }
    bool Unmarshal(std::string_view additionalArgs, google::protobuf::Message& into) const override {
        return into.ParseFromString(std::string(additionalArgs));
    }
};

TEST(AuthenticationHooks, NameOnlyMethodsOfTheirKind) {
    Listener listener;
    const Hook hook(listener, "OnPlayer");
    EXPECT_EQ(hook.MethodName(), "OnPlayer");
    EXPECT_EQ(hook.Target().Get(), &listener);
    const auto message = [](auto make) {
        try {
            make();
        } catch (const std::invalid_argument& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_EQ(message([&] { Hook(listener, "OnGone"); }), "Provided hook method doesn't exist");
    EXPECT_EQ(message([&] { NoArgsHook(listener, "OnPlayer"); }), "This hook only accepts methods without arguments");
    EXPECT_EQ(message([&] { SingleArgHook<IReadOnlyPlayer>(listener, "OnCreating"); }),
              "This hook only accepts a single, predefined argument");
    EXPECT_EQ(message([&] { NoArgsHook(listener, "OnCreating"); }), "");
}

TEST(AuthenticationHooks, PoolShareTheBuildersListsInTheOrderOfRegistration) {
    Listener first;
    Listener second;
    Serializer serializer;
    AuthenticationHooksBuilder builder(serializer);
    auto [createRequest, authenticateRequest, createResponse, authenticateResponse] = builder.Build();
    EXPECT_TRUE(createRequest->Hooks().empty());
    EXPECT_TRUE(authenticateResponse->Hooks().empty());
    EXPECT_EQ(&createRequest->Serializer(), &serializer);

    // Added after the build, and through either name of each pair.
    builder.AddCreateArgHook(NoArgsHook(first, "OnCreating"));
    builder.AddRequestCreateHook(NoArgsHook(second, "OnCreating"));
    builder.AddAuthenticateArgHook(SingleArgHook<IReadOnlyPlayer>(first, "OnPlayer"));
    builder.AddRequestAuthenticateHook(SingleArgHook<IReadOnlyPlayer>(second, "OnPlayer"));
    builder.AddCreateHook(Hook(first, "OnCreating"));
    builder.AddResponseCreateHook(Hook(second, "OnPlayer"));
    builder.AddResponseAuthenticateHook(Hook(first, "OnPlayer"));
    ASSERT_EQ(createRequest->Hooks().size(), 2U);
    EXPECT_EQ(createRequest->Hooks()[0].Target().Get(), &first);
    EXPECT_EQ(createRequest->Hooks()[1].Target().Get(), &second);
    EXPECT_EQ(authenticateRequest->Hooks().size(), 2U);
    EXPECT_EQ(createResponse->Hooks().size(), 2U);
    EXPECT_EQ(authenticateResponse->Hooks().size(), 1U);
}

struct Error : IMetagameError {
    explicit Error(std::string code) : code(std::move(code)) {}
    std::string Code() const override { return code; }
    std::string Message() const override { return ""; }
    std::map<std::string, JsonValue> Metadata() const override { return {}; }
    std::string code;
};

TEST(AuthenticationHooks, ErrorsKnowABanAndALoginConflictByTheirWholeCode) {
    const struct {
        const char* code;
        bool banned, conflict;
    } cases[] = {{"403", true, false},   {"409", false, true},   {"401", false, false},
                 {"4031", false, false}, {"403 ", false, false}, {"", false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Errors::IsAccountBanned(Error(c.code)), c.banned) << c.code;
        EXPECT_EQ(Errors::IsLoginConflict(Error(c.code)), c.conflict) << c.code;
    }
    // The platform client's own errors are game-server errors too.
    EXPECT_TRUE(Errors::IsAccountBanned(metagame::MetagameError("403", "banned")));
    EXPECT_TRUE(Errors::IsLoginConflict(metagame::MetagameError("409", "taken", {{"by", "other"}})));
}

TEST(AuthenticationHooks, AServerErrorIsMadeFromAnyGameServerError) {
    struct WithMetadata : Error {
        WithMetadata() : Error("KVX-409") {}
        std::string Message() const override { return "seat taken"; }
        std::map<std::string, JsonValue> Metadata() const override {
            return {{"seat", JsonValue(4)}, {"table", JsonValue("north")}};
        }
    };
    const metagame::MetagameServerError error{WithMetadata()};
    EXPECT_EQ(error.Code(), "KVX-409");
    EXPECT_EQ(error.Message(), "seat taken");
    EXPECT_EQ(error.Metadata().at("seat").AsInt(), 4);
    EXPECT_STREQ(error.what(),
                 "MetagameServerError: Code=KVX-409, Metadata={seat=4, table=north}, Exception=seat taken");
}

}  // namespace
}  // namespace karvex::platform
