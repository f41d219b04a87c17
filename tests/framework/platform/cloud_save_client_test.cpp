#include "framework/platform/cloud_save_client.h"

#include <gtest/gtest.h>

#include "base/fields.h"
#include "engine/device/settings.h"
#include "engine/http/http.h"
#include "framework/platform/core/platform_player.h"
#include "framework/platform/core/platform_threading.h"
#include "framework/platform/identification/platform_identification.h"
#include "framework/platform/networking/platform_networking.h"
#include "support/engine/engine_test.h"

namespace karvex::platform {
namespace {

/// The client over the platform's networking client, whose transport answers each request at once with `answer`,
/// and over the identification of a player on this machine.
struct PlatformCloudSave : EngineTest {
    PlatformCloudSave() {
        Settings::Override("platform", R"({"environment": "Local", "local": {"cloudSave": "https://saves"}})");
    }

    /// Sends through the client and lets its answer arrive.
    template <class Call>
    void Exchange(Call call) {
        call();
        for (int frame = 0; frame < 5; ++frame) Step(0.1F);
    }

    PlatformThreading threading;
    HttpRequest sent;
    HttpResponse answer{.outcome = HttpOutcome::Success, .status = 200};
    PlatformNetworking network{threading, std::nullopt, [this](HttpRequest request, http::Callback done) {
                                   sent = std::move(request);
                                   done(answer);
                               }};
    PlatformPlayer player{"0b4c2d7e-1111-4222-8333-944455556666", DataPath(), false, {}};
    PlatformIdentification identification{
        "karvex", PlatformEnvironment::Production, player,
        PlatformIdentificationOptions{"platform_identification.json", DataPath().string()}};
    const CloudSaveClient client{network, identification};
};

TEST_F(PlatformCloudSave, FetchesAPlayersDocumentOrReportsTheStatus) {
    answer.body = R"({"document": {"timestampMilli": 5, "data": 7}})";
    CloudSaveDocument document;
    Exchange([&] { client.FetchDocument("x/y", [&](const CloudSaveDocument& fetched) { document = fetched; }, {}); });
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.url, "https://saves/documents/x%2Fy?tenant_id=karvex%3Aproduction&account_id=" + player.AccountId());
    EXPECT_EQ(document.Data().AsInt(), 7);

    answer = {.outcome = HttpOutcome::HttpError, .status = 404, .error = "Not Found"};
    std::optional<CloudSaveError> failed;
    Exchange([&] { client.FetchDocument("x", {}, [&](const CloudSaveError& error) { failed = error; }); });
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->ErrorCode(), 404);
    EXPECT_EQ(failed->ErrorMessage(), "ProtocolError (404)");

    // Without callbacks, an answer or a failure ends silently.
    Exchange([&] { client.FetchDocument("x"); });
    answer = {.outcome = HttpOutcome::Success, .status = 200, .body = "{}"};
    Exchange([&] { client.PublishDocument("x", JsonValue::Object()); });
}

TEST_F(PlatformCloudSave, PublishesADocumentWithThePlayersIdsAndTheDevicesName) {
    answer.body = R"({"documentId": "x", "timestampMilli": 9})";
    PublishDocumentResponse<JsonValue> published;
    Exchange([&] {
        client.PublishDocument("x", JsonValue::Object({{"level", 3}}),
                               [&](const PublishDocumentResponse<JsonValue>& answer) { published = answer; }, {});
    });
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url, "https://saves/documents/x");
    const JsonValue body = JsonValue::Parse(sent.body);
    EXPECT_EQ(body, JsonValue::Object({{"tenant_id", identification.TenantId()},
                                       {"account_id", player.AccountId()},
                                       {"device_id", identification.DeviceId()},
                                       {"device_name", "TODO"},
                                       {"document", JsonValue::Object({{"level", 3}})}}));
    EXPECT_EQ(published.DocumentId(), "x");
    EXPECT_EQ(published.TimestampInMilliseconds(), 9);
}

struct Progress {
    int level = 0;
    std::string city;

    void Describe(Fields& fields) {
        fields("level", level);
        fields("city", city);
    }
};

TEST_F(PlatformCloudSave, ReadsAndWritesADocumentsDataAsARecordOfItsType) {
    answer.body = R"({"document": {"documentId": "p", "timestampMilli": 5, "data": {"level": 4, "city": "Ost"}}})";
    const IPlatformCloudSave& service = client;

    Document<Progress> fetched;
    Exchange([&] {
        service.FetchDocument<Progress>("p", [&](const Document<Progress>& document) { fetched = document; }, {});
    });
    EXPECT_EQ(fetched.DocumentId(), "p");
    EXPECT_EQ(fetched.TimestampInMilliseconds(), 5);
    EXPECT_EQ(fetched.Data().level, 4);
    EXPECT_EQ(fetched.Data().city, "Ost");

    answer.body = R"({"documentId": "p", "timestampMilli": 6})";
    PublishDocumentResponse<Progress> published;
    Exchange([&] {
        service.PublishDocument("p", Progress{.level = 5, .city = "Ost"},
                                [&](const PublishDocumentResponse<Progress>& answer) { published = answer; }, {});
    });
    EXPECT_EQ(JsonValue::Parse(sent.body)["document"], JsonValue::Parse(R"({"level": 5, "city": "Ost"})"));
    EXPECT_EQ(published.DocumentId(), "p");
    EXPECT_EQ(published.TimestampInMilliseconds(), 6);
}

}  // namespace
}  // namespace karvex::platform
