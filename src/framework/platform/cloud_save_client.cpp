#include "framework/platform/cloud_save_client.h"

#include "base/bytes.h"
#include "framework/net/rest/request_parts.h"

namespace karvex::platform {

namespace {

/// Reads the answer as an `Answer` and hands `success` what `pick` takes from it.
template <class Answer, class Success, class Pick>
http::Callback Completion(Success success, IPlatformCloudSave::OnError error, Pick pick) {
    return [=](const HttpResponse& response) {
        if (!response.IsSuccess()) {
            if (error) error({response.status, fmt::format("{} ({})", response.error, response.status)});
            return;
        }
        const JsonValue answer = JsonValue::TryParse(response.body).value_or(JsonValue());
        if (success) success(pick(FromJson<Answer>(answer)));
    };
}

}  // namespace

void PublishDocumentResponse::Describe(Fields& fields) {
    fields("documentId", DocumentId);
    fields("timestampMilli", TimestampInMilliseconds);
}

CloudSaveClient::CloudSaveClient(std::string serviceUrl, Sender networkClient,
                                 std::function<Identification()> identification, std::string deviceName)
    : _serviceUrl(std::move(serviceUrl)),
      _networkClient(std::move(networkClient)),
      _identification(std::move(identification)),
      _deviceName(std::move(deviceName)) {}

std::string CloudSaveClient::UrlOf(const std::string& documentId) const {
    // The id is escaped as one path segment, so that an id with a slash or a query cannot reach another address.
    return _serviceUrl + "/documents/" + PercentEncode(documentId);
}

void CloudSaveClient::FetchDocument(const std::string& documentId, OnDocument success, OnError error) const {
    const Identification ids = _identification();
    const JsonValue query = JsonValue::Object({{"tenant_id", ids.tenantId}, {"account_id", ids.accountId}});
    _networkClient({.url = UrlOf(documentId) + "?" + net::EncodeForm(query, net::EmptyPairs::Keep)},
                   Completion<GetDocumentResponse<JsonValue>>(
                       std::move(success), std::move(error),
                       [](const GetDocumentResponse<JsonValue>& answer) { return answer.Document; }));
}

void CloudSaveClient::PublishDocument(const std::string& documentId, const JsonValue& document, OnPublished success,
                                      OnError error) const {
    const Identification ids = _identification();
    HttpRequest request{.method = "POST", .url = UrlOf(documentId)};
    net::JsonRequestSerializer(request, JsonValue::Object({
                                            {"tenant_id", ids.tenantId},
                                            {"account_id", ids.accountId},
                                            {"device_id", ids.deviceId},
                                            {"device_name", _deviceName},
                                            {"document", document},
                                        }));
    _networkClient(std::move(request),
                   Completion<PublishDocumentResponse>(std::move(success), std::move(error),
                                                       [](const PublishDocumentResponse& answer) { return answer; }));
}

}  // namespace karvex::platform
