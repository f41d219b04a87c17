#include "framework/platform/cloud_save_client.h"

#include "base/bytes.h"
#include "base/fields.h"
#include "framework/net/rest/request_parts.h"

namespace karvex::platform {

namespace {

/// Reads the document from that member of the answer, or from the whole answer.
http::Callback Completion(std::string member, CloudSaveClient::OnDocument success, CloudSaveClient::OnError error) {
    return [=](const HttpResponse& response) {
        if (!response.IsSuccess()) {
            if (error) error({response.status, fmt::format("{} ({})", response.error, response.status)});
            return;
        }
        const JsonValue answer = JsonValue::TryParse(response.body).value_or(JsonValue());
        if (success) success(FromJson<CloudSaveDocument>(member.empty() ? answer : answer[member]));
    };
}

}  // namespace

void CloudSaveDocument::Describe(Fields& fields) {
    fields("documentId", DocumentId);
    fields("timestampMilli", TimestampInMilliseconds);
    fields("data", Data);
}

CloudSaveClient::CloudSaveClient(std::string serviceUrl, Sender networkClient,
                                 std::function<Identification()> identification, std::string deviceName)
    : _serviceUrl(std::move(serviceUrl)),
      _networkClient(std::move(networkClient)),
      _identification(std::move(identification)),
      _deviceName(std::move(deviceName)) {}

std::string CloudSaveClient::UrlOf(const std::string& documentId) const {
    return _serviceUrl + "/documents/" + PercentEncode(documentId);
}

void CloudSaveClient::FetchDocument(const std::string& documentId, OnDocument success, OnError error) const {
    const Identification ids = _identification();
    const JsonValue query = JsonValue::Object({{"tenant_id", ids.tenantId}, {"account_id", ids.accountId}});
    _networkClient({.url = UrlOf(documentId) + "?" + net::EncodeForm(query, net::EmptyPairs::Keep)},
                   Completion("document", std::move(success), std::move(error)));
}

void CloudSaveClient::PublishDocument(const std::string& documentId, const JsonValue& document, OnDocument success,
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
    _networkClient(std::move(request), Completion({}, std::move(success), std::move(error)));
}

}  // namespace karvex::platform
