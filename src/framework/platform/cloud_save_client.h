#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "base/fields.h"
#include "base/json.h"

namespace karvex::platform {

class IPlatformIdentification;
class IPlatformNetworking;

/// One stored document, whose data is of type T.
template <class T>
class ICloudSaveDocument {
public:
    virtual ~ICloudSaveDocument() = default;

    virtual const std::string& DocumentId() const = 0;
    virtual void SetDocumentId(std::string documentId) = 0;
    virtual std::int64_t TimestampInMilliseconds() const = 0;
    virtual void SetTimestampInMilliseconds(std::int64_t timestamp) = 0;
    virtual const T& Data() const = 0;
    virtual void SetData(T data) = 0;
};

/// A stored document as the service sends and takes it; made empty.
template <class T>
class Document final : public ICloudSaveDocument<T> {
public:
    Document() = default;
    Document(std::string documentId, std::int64_t timestamp, T data)
        : _documentId(std::move(documentId)), _timestampInMilliseconds(timestamp), _data(std::move(data)) {}

    const std::string& DocumentId() const override { return _documentId; }
    void SetDocumentId(std::string documentId) override { _documentId = std::move(documentId); }
    std::int64_t TimestampInMilliseconds() const override { return _timestampInMilliseconds; }
    void SetTimestampInMilliseconds(std::int64_t timestamp) override { _timestampInMilliseconds = timestamp; }
    const T& Data() const override { return _data; }
    void SetData(T data) override { _data = std::move(data); }

    void Describe(Fields& fields) {
        fields("documentId", _documentId);
        fields("timestampMilli", _timestampInMilliseconds);
        fields("data", _data);
    }

private:
    std::string _documentId;
    std::int64_t _timestampInMilliseconds = 0;
    T _data{};
};

/// A document as the service holds it.
using CloudSaveDocument = Document<JsonValue>;

/// The service's answer to a fetch.
template <class T>
struct GetDocumentResponse {
    platform::Document<T> Document;

    void Describe(Fields& fields) { fields("document", Document); }
};

/// The service's answer to the publication of a document whose data is of type T.
template <class T>
class ICloudPublishDocumentResponse {
public:
    virtual ~ICloudPublishDocumentResponse() = default;

    virtual const std::string& DocumentId() const = 0;
    virtual std::int64_t TimestampInMilliseconds() const = 0;
};

template <class T>
class PublishDocumentResponse final : public ICloudPublishDocumentResponse<T> {
public:
    const std::string& DocumentId() const override { return _documentId; }
    void SetDocumentId(std::string documentId) { _documentId = std::move(documentId); }
    std::int64_t TimestampInMilliseconds() const override { return _timestampInMilliseconds; }
    void SetTimestampInMilliseconds(std::int64_t timestamp) { _timestampInMilliseconds = timestamp; }

    void Describe(Fields& fields) {
        fields("documentId", _documentId);
        fields("timestampMilli", _timestampInMilliseconds);
    }

private:
    std::string _documentId;
    std::int64_t _timestampInMilliseconds = 0;
};

/// Why a fetch or a publication failed.
class IPlatformCloudSaveError {
public:
    virtual ~IPlatformCloudSaveError() = default;

    /// The HTTP status.
    virtual int ErrorCode() const = 0;
    virtual const std::string& ErrorMessage() const = 0;
};

class CloudSaveError final : public IPlatformCloudSaveError {
public:
    int ErrorCode() const override { return _errorCode; }
    void SetErrorCode(int code) { _errorCode = code; }
    const std::string& ErrorMessage() const override { return _errorMessage; }
    void SetErrorMessage(std::string message) { _errorMessage = std::move(message); }

private:
    int _errorCode = 0;
    std::string _errorMessage;
};

/// The platform's own cloud save: documents stored by id for the player. Callbacks may be empty.
class IPlatformCloudSave {
public:
    using OnDocument = std::function<void(const CloudSaveDocument&)>;
    using OnPublished = std::function<void(const PublishDocumentResponse<JsonValue>&)>;
    using OnError = std::function<void(const CloudSaveError&)>;

    virtual ~IPlatformCloudSave() = default;

    virtual void FetchDocument(const std::string& documentId, OnDocument success = {}, OnError error = {}) const = 0;
    virtual void PublishDocument(const std::string& documentId, const JsonValue& document, OnPublished success = {},
                                 OnError error = {}) const = 0;

    /// The same with the document's data read as T, or written from it.
    template <class T>
    void FetchDocument(const std::string& documentId, std::function<void(const Document<T>&)> success,
                       OnError error = {}) const {
        OnDocument read;
        if (success) {
            read = [success = std::move(success)](const CloudSaveDocument& fetched) {
                success({fetched.DocumentId(), fetched.TimestampInMilliseconds(), FromJson<T>(fetched.Data())});
            };
        }
        FetchDocument(documentId, std::move(read), std::move(error));
    }
    template <class T>
    void PublishDocument(const std::string& documentId, const T& document,
                         std::type_identity_t<std::function<void(const PublishDocumentResponse<T>&)>> success = {},
                         OnError error = {}) const {
        OnPublished published;
        if (success) {
            published = [success = std::move(success)](const PublishDocumentResponse<JsonValue>& answer) {
                PublishDocumentResponse<T> typed;
                typed.SetDocumentId(answer.DocumentId());
                typed.SetTimestampInMilliseconds(answer.TimestampInMilliseconds());
                success(typed);
            };
        }
        PublishDocument(documentId, ToJson(document), std::move(published), std::move(error));
    }
};

/// Stores documents by id on the platform's own service. The game's save does not use it.
class CloudSaveClient final : public IPlatformCloudSave {
public:
    /// The service's address and the name sent for every device come from the platform's settings.
    CloudSaveClient(IPlatformNetworking& networkClient, const IPlatformIdentification& identification);

    using IPlatformCloudSave::FetchDocument;
    using IPlatformCloudSave::PublishDocument;
    void FetchDocument(const std::string& documentId, OnDocument success = {}, OnError error = {}) const override;
    void PublishDocument(const std::string& documentId, const JsonValue& document, OnPublished success = {},
                         OnError error = {}) const override;

private:
    std::string UrlOf(const std::string& documentId) const;

    IPlatformNetworking& _networkClient;
    const IPlatformIdentification& _identification;
};

}  // namespace karvex::platform
