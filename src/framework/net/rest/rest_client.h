#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "framework/net/rest/request_parts.h"

namespace karvex::net {

/// The error is absent on success: the status in decimal when the server sent a body, else the transport's own words.
/// The body is as the response serializer read it, also after an HTTP error; null when there was none.
using RestCompletion = std::function<void(const std::optional<std::string>& error, const JsonValue& body)>;
/// The same with the HTTP status.
using RestStatusCompletion =
    std::function<void(const std::optional<std::string>& error, const JsonValue& body, int statusCode)>;

struct RequestInformations {
    int Size = 0;  // of the body, in bytes
};

using BeforeSendRequestCallback = std::function<void(const RequestInformations&)>;
using ResponseSerializerRef = std::shared_ptr<const IResponseSerializer>;

/// Calls one REST service. Parameters are a JSON object: the query of a GET, the body of anything else. Every
/// completion runs on the main thread.
class IRestClient {
public:
    virtual ~IRestClient() = default;

    virtual const TextResponseSerializer& DefaultTextResponseSerializer() const = 0;
    virtual void Get(const std::string& path, const JsonValue& parameters, RestCompletion completionHandler) = 0;
    virtual void Get(const std::string& path, const JsonValue& parameters, RestStatusCompletion completionHandler) = 0;
    virtual void Put(const std::string& path, const JsonValue& parameters, RestCompletion completionHandler) = 0;
    virtual void Put(const std::string& path, const JsonValue& parameters, RestStatusCompletion completionHandler) = 0;
    virtual void Post(const std::string& path, const JsonValue& parameters, RestCompletion completionHandler,
                      ResponseSerializerRef customResponseSerializer = nullptr,
                      BeforeSendRequestCallback beforeSendRequestCallback = nullptr) = 0;
    virtual void Post(const std::string& path, const JsonValue& parameters, RestStatusCompletion completionHandler,
                      ResponseSerializerRef customResponseSerializer = nullptr,
                      BeforeSendRequestCallback beforeSendRequestCallback = nullptr) = 0;
    virtual void Delete(const std::string& path, const JsonValue& parameters, RestCompletion completionHandler,
                        ResponseSerializerRef customResponseSerializer = nullptr) = 0;
    virtual void Delete(const std::string& path, const JsonValue& parameters, RestStatusCompletion completionHandler,
                        ResponseSerializerRef customResponseSerializer = nullptr) = 0;
};

/// For objects that are handed their client.
class IRestClientDependent {
public:
    virtual ~IRestClientDependent() = default;
    virtual void SetRestClient(std::shared_ptr<IRestClient> client) = 0;
};

struct UserAgent {
    std::string Name;
    std::string Value;

    /// "name/value".
    std::string ToString() const;
};

/// Sends requests below one base address, with a time-out of 10 s. Requests outlive the client.
class RestClient final : public IRestClient {
public:
    using Decorators = std::vector<std::shared_ptr<const IRequestDecorator>>;

    static constexpr const char* ClientVersion = "1.2";
    static constexpr double DefaultTimeout = 10;

    /// Throws ArgumentError unless the address is http(s) and has a "/" after its host. Without serializers, the
    /// parameters go as a web form and the body is read as text.
    explicit RestClient(std::string baseUrl, const std::optional<UserAgent>& customAgent = {},
                        std::shared_ptr<const IRequestParametersSerializer> requestSerializer = nullptr,
                        ResponseSerializerRef responseSerializer = nullptr,
                        std::shared_ptr<const Decorators> requestDecorators = nullptr);

    const TextResponseSerializer& DefaultTextResponseSerializer() const override {
        return *_defaultTextResponseSerializer;
    }
    void Get(const std::string& path, const JsonValue& parameters, RestCompletion completionHandler) override;
    void Get(const std::string& path, const JsonValue& parameters, RestStatusCompletion completionHandler) override;
    void Put(const std::string& path, const JsonValue& parameters, RestCompletion completionHandler) override;
    void Put(const std::string& path, const JsonValue& parameters, RestStatusCompletion completionHandler) override;
    void Post(const std::string& path, const JsonValue& parameters, RestCompletion completionHandler,
              ResponseSerializerRef customResponseSerializer = nullptr,
              BeforeSendRequestCallback beforeSendRequestCallback = nullptr) override;
    void Post(const std::string& path, const JsonValue& parameters, RestStatusCompletion completionHandler,
              ResponseSerializerRef customResponseSerializer = nullptr,
              BeforeSendRequestCallback beforeSendRequestCallback = nullptr) override;
    void Delete(const std::string& path, const JsonValue& parameters, RestCompletion completionHandler,
                ResponseSerializerRef customResponseSerializer = nullptr) override;
    void Delete(const std::string& path, const JsonValue& parameters, RestStatusCompletion completionHandler,
                ResponseSerializerRef customResponseSerializer = nullptr) override;

    /// Shared by every client made without decorators.
    static const std::shared_ptr<const Decorators> NoRequestDecorators;

    std::shared_ptr<const Decorators> RequestDecorators;
    std::shared_ptr<const IRequestParametersSerializer> RequestSerializer;
    ResponseSerializerRef ResponseSerializer;

private:
    void CreateAndSend(const std::string& path, const std::string& method, const JsonValue& parameters,
                       RestStatusCompletion completion, const ResponseSerializerRef& customResponseSerializer,
                       const BeforeSendRequestCallback& beforeSendRequestCallback);

    std::shared_ptr<const TextResponseSerializer> _defaultTextResponseSerializer;
    std::string _baseUrl;
    std::string _userAgents;
};

/// Stands in when a feature is off: sends nothing and never calls back.
class RestClientNull final : public IRestClient {
public:
    const TextResponseSerializer& DefaultTextResponseSerializer() const override {
        return _defaultTextResponseSerializer;
    }
    void Get(const std::string&, const JsonValue&, RestCompletion) override {}
    void Get(const std::string&, const JsonValue&, RestStatusCompletion) override {}
    void Put(const std::string&, const JsonValue&, RestCompletion) override {}
    void Put(const std::string&, const JsonValue&, RestStatusCompletion) override {}
    void Post(const std::string&, const JsonValue&, RestCompletion, ResponseSerializerRef = nullptr,
              BeforeSendRequestCallback = nullptr) override {}
    void Post(const std::string&, const JsonValue&, RestStatusCompletion, ResponseSerializerRef = nullptr,
              BeforeSendRequestCallback = nullptr) override {}
    void Delete(const std::string&, const JsonValue&, RestCompletion, ResponseSerializerRef = nullptr) override {}
    void Delete(const std::string&, const JsonValue&, RestStatusCompletion, ResponseSerializerRef = nullptr) override {}

private:
    TextResponseSerializer _defaultTextResponseSerializer;
};

}  // namespace karvex::net
