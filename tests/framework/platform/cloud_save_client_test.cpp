#include "framework/platform/cloud_save_client.h"

#include <gtest/gtest.h>

namespace karvex::platform {
namespace {

TEST(PlatformCloudSave, FetchesAPlayersDocumentOrReportsTheStatus) {
    std::string url;
    HttpResponse answer{.outcome = HttpOutcome::Success, .body = R"({"document": {"timestampMilli": 5, "data": 7}})"};
    const auto send = [&](const HttpRequest& request, const http::Callback& done) {
        url = request.url;
        done(answer);
    };
    const CloudSaveClient client("https://saves", send, [] { return CloudSaveClient::Identification{"t", "a", "d"}; });

    CloudSaveDocument document;
    client.FetchDocument("x/y", [&](const CloudSaveDocument& fetched) { document = fetched; }, {});
    EXPECT_EQ(url, "https://saves/documents/x%2Fy?tenant_id=t&account_id=a");
    EXPECT_EQ(document.Data.AsInt(), 7);

    answer = {.outcome = HttpOutcome::HttpError, .status = 404, .error = "Not Found"};
    std::string message;
    client.FetchDocument("x", {}, [&](const CloudSaveError& error) { message = error.ErrorMessage; });
    EXPECT_EQ(message, "Not Found (404)");
}

}  // namespace
}  // namespace karvex::platform
