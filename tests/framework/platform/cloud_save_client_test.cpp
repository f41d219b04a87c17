#include "framework/platform/cloud_save_client.h"

#include <gtest/gtest.h>

#include "base/fields.h"

namespace karvex::platform {
namespace {

TEST(PlatformCloudSave, FetchesAPlayersDocumentOrReportsTheStatus) {
    std::string url;
    HttpResponse answer{.outcome = HttpOutcome::Success, .body = R"({"document": {"timestampMilli": 5, "data": 7}})"};
    const auto send = [&](const HttpRequest& request, const http::Callback& done) {
        url = request.url;
        done(answer);
    };
    const CloudSaveClient client(
        "https://saves", send, [] { return CloudSaveClient::Identification{"t", "a", "d"}; }, "n");

    CloudSaveDocument document;
    client.FetchDocument("x/y", [&](const CloudSaveDocument& fetched) { document = fetched; }, {});
    EXPECT_EQ(url, "https://saves/documents/x%2Fy?tenant_id=t&account_id=a");
    EXPECT_EQ(document.Data.AsInt(), 7);

    answer = {.outcome = HttpOutcome::HttpError, .status = 404, .error = "Not Found"};
    std::string message;
    client.FetchDocument("x", {}, [&](const CloudSaveError& error) { message = error.ErrorMessage; });
    EXPECT_EQ(message, "Not Found (404)");
}

TEST(PlatformCloudSave, PublishesADocumentWithThePlayersIdsAndTheDevicesName) {
    HttpRequest sent;
    const auto send = [&](HttpRequest request, const http::Callback& done) {
        sent = std::move(request);
        done({.outcome = HttpOutcome::Success, .body = R"({"documentId": "x", "timestampMilli": 9})"});
    };
    const CloudSaveClient client(
        "https://saves", send, [] { return CloudSaveClient::Identification{"t", "a", "d"}; }, "the name");

    PublishDocumentResponse published;
    client.PublishDocument("x", JsonValue::Object({{"level", 3}}),
                           [&](const PublishDocumentResponse& answer) { published = answer; }, {});
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url, "https://saves/documents/x");
    const JsonValue body = JsonValue::Parse(sent.body);
    EXPECT_EQ(body, JsonValue::Object({{"tenant_id", "t"},
                                       {"account_id", "a"},
                                       {"device_id", "d"},
                                       {"device_name", "the name"},
                                       {"document", JsonValue::Object({{"level", 3}})}}));
    EXPECT_EQ(published.DocumentId, "x");
    EXPECT_EQ(published.TimestampInMilliseconds, 9);
}

struct Progress {
    int level = 0;
    std::string city;

    void Describe(Fields& fields) {
        fields("level", level);
        fields("city", city);
    }
};

TEST(PlatformCloudSave, ReadsAndWritesADocumentsDataAsARecordOfItsType) {
    HttpRequest sent;
    std::string answer =
        R"({"document": {"documentId": "p", "timestampMilli": 5, "data": {"level": 4, "city": "Ost"}}})";
    const auto send = [&](HttpRequest request, const http::Callback& done) {
        sent = std::move(request);
        done({.outcome = HttpOutcome::Success, .body = answer});
    };
    const CloudSaveClient client(
        "https://saves", send, [] { return CloudSaveClient::Identification{"t", "a", "d"}; }, "n");
    const IPlatformCloudSave& service = client;

    Document<Progress> fetched;
    service.FetchDocument<Progress>("p", [&](const Document<Progress>& document) { fetched = document; }, {});
    EXPECT_EQ(fetched.DocumentId, "p");
    EXPECT_EQ(fetched.TimestampInMilliseconds, 5);
    EXPECT_EQ(fetched.Data.level, 4);
    EXPECT_EQ(fetched.Data.city, "Ost");

    answer = R"({"documentId": "p", "timestampMilli": 6})";
    service.PublishDocument("p", Progress{.level = 5, .city = "Ost"}, {}, {});
    EXPECT_EQ(JsonValue::Parse(sent.body)["document"], JsonValue::Parse(R"({"level": 5, "city": "Ost"})"));
}

}  // namespace
}  // namespace karvex::platform
