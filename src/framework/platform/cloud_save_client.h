#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/json.h"
#include "engine/http/http.h"

namespace karvex {
class Fields;
}

namespace karvex::platform {

struct CloudSaveDocument {
    std::string DocumentId;
    std::int64_t TimestampInMilliseconds = 0;
    /// Null in the answer to a publication.
    JsonValue Data;

    void Describe(Fields& fields);
};

struct CloudSaveError {
    /// The HTTP status.
    int ErrorCode = 0;
    std::string ErrorMessage;
};

/// Stores documents by id on the platform's own service. The game's save does not use it. Callbacks may be empty.
class CloudSaveClient {
public:
    using Sender = std::function<void(HttpRequest, http::Callback)>;
    using OnDocument = std::function<void(const CloudSaveDocument&)>;
    using OnError = std::function<void(const CloudSaveError&)>;

    struct Identification {
        std::string tenantId;
        std::string accountId;
        std::string deviceId;
    };

    /// `deviceName` is sent as the name of the device with each publication.
    CloudSaveClient(std::string serviceUrl, Sender networkClient, std::function<Identification()> identification,
                    std::string deviceName);

    void FetchDocument(const std::string& documentId, OnDocument success, OnError error) const;
    void PublishDocument(const std::string& documentId, const JsonValue& document, OnDocument success,
                         OnError error) const;

private:
    std::string UrlOf(const std::string& documentId) const;

    std::string _serviceUrl;
    Sender _networkClient;
    std::function<Identification()> _identification;
    std::string _deviceName;
};

}  // namespace karvex::platform
