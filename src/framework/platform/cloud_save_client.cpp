#include "framework/platform/cloud_save_client.h"

#include "base/bytes.h"
#include "framework/platform/core/platform_player.h"
#include "framework/platform/identification/platform_identification.h"
#include "framework/platform/networking/platform_networking.h"
#include "framework/platform/networking/platform_services.h"

namespace karvex::platform {

namespace {

/// Hands `success` what `pick` takes from the answer read as an `Answer`, or `error` the network error.
template <class Answer, class Success, class Pick>
IPlatformNetworking::Callback<Answer> Completion(Success success, IPlatformCloudSave::OnError error, Pick pick) {
    return [=](const IPlatformNetworkResponse<Answer>& response) {
        if (const auto& fault = response.Error()) {
            if (!error) return;
            CloudSaveError failure;
            failure.SetErrorCode(response.StatusCode());
            failure.SetErrorMessage(fmt::format("{} ({})", fault->Message, response.StatusCode()));
            error(failure);
            return;
        }
        if (success) success(pick(response.Data()));
    };
}

}  // namespace

CloudSaveClient::CloudSaveClient(IPlatformNetworking& networkClient, const IPlatformIdentification& identification)
    : _networkClient(networkClient), _identification(identification) {}

std::string CloudSaveClient::UrlOf(const std::string& documentId) const {
    // The id is escaped as one path segment, so that an id with a slash or a query cannot reach another address.
    return PlatformServices::CloudSaveHost() + "/documents/" + PercentEncode(documentId);
}

void CloudSaveClient::FetchDocument(const std::string& documentId, OnDocument success, OnError error) const {
    // The networking client writes the query from its last name to its first: the names are given in reverse.
    const NameValueCollection query{{"account_id", {_identification.Player().AccountId()}},
                                    {"tenant_id", {_identification.TenantId()}}};
    auto read = Completion<GetDocumentResponse<JsonValue>>(
        std::move(success), std::move(error),
        [](const GetDocumentResponse<JsonValue>& answer) { return answer.Document; });
    _networkClient.SendRequest<GetDocumentResponse<JsonValue>>(HTTPMethod::Get, UrlOf(documentId), std::nullopt, {},
                                                               query, {}, std::move(read));
}

void CloudSaveClient::PublishDocument(const std::string& documentId, const JsonValue& document, OnPublished success,
                                      OnError error) const {
    const JsonValue body = JsonValue::Object({
        {"tenant_id", _identification.TenantId()},
        {"account_id", _identification.Player().AccountId()},
        {"device_id", _identification.DeviceId()},
        // The one fixed name that the service takes for every device, kept in the platform's settings.
        {"device_name", PlatformServices::CloudSaveDeviceName()},
        {"document", document},
    });
    _networkClient.SendRequest<PublishDocumentResponse<JsonValue>>(
        HTTPMethod::Post, UrlOf(documentId), std::nullopt, body, {}, {},
        Completion<PublishDocumentResponse<JsonValue>>(
            std::move(success), std::move(error),
            [](const PublishDocumentResponse<JsonValue>& answer) { return answer; }));
}

}  // namespace karvex::platform
