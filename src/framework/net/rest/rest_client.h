#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "framework/net/rest/request_parts.h"

namespace karvex::net {

struct RestResult {
    /// Absent on success. The status in decimal when the server sent a body, else the transport's own words.
    std::optional<std::string> error;
    /// As the response serializer read it, also after an HTTP error; null when there was none.
    JsonValue body;
    int statusCode = 0;
};

/// One completion for every call: the error, the body and the status come together, and a caller that wants only the
/// first two reads only those, so no second form of each call drops the status.
using RestCompletion = std::function<void(const RestResult&)>;

struct RequestInformations {
    int Size = 0;  // of the body, in bytes
};

/// What one call may do differently.
struct RestCallOptions {
    ResponseSerializer responseSerializer = nullptr;
    std::function<void(const RequestInformations&)> beforeSend;
};

/// Calls one REST service. Parameters are a JSON object: the query of a GET, the body of anything else. The default
/// text serializer is the free function `TextResponseSerializer`, which any caller names itself, so no client holds
/// one to hand out, and no decorators is simply an empty list.
class IRestClient {
public:
    virtual ~IRestClient() = default;

    void Get(const std::string& path, const JsonValue& parameters, RestCompletion completion);
    void Put(const std::string& path, const JsonValue& parameters, RestCompletion completion);
    void Post(const std::string& path, const JsonValue& parameters, RestCompletion completion,
              const RestCallOptions& options = {});
    /// Takes only the response serializer of the options.
    void Delete(const std::string& path, const JsonValue& parameters, RestCompletion completion,
                const RestCallOptions& options = {});

protected:
    virtual void CreateAndSend(const std::string& path, const std::string& method, const JsonValue& parameters,
                               RestCompletion completion, const RestCallOptions& options) = 0;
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

    /// Throws ArgumentError unless the address is http(s) and has a "/" after its host.
    explicit RestClient(std::string baseUrl, const std::optional<UserAgent>& customAgent = {},
                        net::RequestSerializer requestSerializer = UrlFormRequestSerializer,
                        net::ResponseSerializer responseSerializer = TextResponseSerializer,
                        Decorators requestDecorators = {});

    Decorators RequestDecorators;
    net::RequestSerializer RequestSerializer;
    net::ResponseSerializer ResponseSerializer;

private:
    static constexpr const char* ClientVersion = "1.2";
    static constexpr double DefaultTimeout = 10;

    void CreateAndSend(const std::string& path, const std::string& method, const JsonValue& parameters,
                       RestCompletion completion, const RestCallOptions& options) override;

    std::string _baseUrl;
    std::string _userAgents;
};

/// Stands in when a feature is off: sends nothing and never calls back.
class RestClientNull final : public IRestClient {
    void CreateAndSend(const std::string&, const std::string&, const JsonValue&, RestCompletion,
                       const RestCallOptions&) override {}
};

}  // namespace karvex::net
