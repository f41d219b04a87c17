#pragma once

#include <string>

#include "base/json.h"
#include "engine/http/http.h"

namespace karvex::net {

inline constexpr const char* JsonContentType = "application/json; charset=UTF-8";

/// Adds headers to every request of a client.
class IRequestDecorator {
public:
    virtual ~IRequestDecorator() = default;
    virtual void Decorate(HttpRequest& request) const = 0;
};

class BasicAuthDecorator final : public IRequestDecorator {
public:
    BasicAuthDecorator(const std::string& userName, const std::string& password);
    void Decorate(HttpRequest& request) const override;

private:
    std::string _credentials;
};

class CustomHeaderRequestDecorator final : public IRequestDecorator {
public:
    explicit CustomHeaderRequestDecorator(HttpHeaders headers);
    void Decorate(HttpRequest& request) const override;

private:
    HttpHeaders _headers;
};

/// Serializers are plain functions rather than objects behind interfaces, since none of them keeps any state.
/// Writes parameters (a JSON object) as a request's body; none or an empty object writes nothing.
using RequestSerializer = void (*)(HttpRequest& request, const JsonValue& parameters);
void UrlFormRequestSerializer(HttpRequest& request, const JsonValue& parameters);
void JsonRequestSerializer(HttpRequest& request, const JsonValue& parameters);

/// Reads a response's body; null when there is nothing to read.
using ResponseSerializer = JsonValue (*)(const HttpResponse& response);
/// The body as a string value.
JsonValue TextResponseSerializer(const HttpResponse& response);
/// Only a body that is served as JSON is read.
JsonValue JsonResponseSerializer(const HttpResponse& response);

enum class EmptyPairs { Keep, Skip };

/// The members of a JSON object as a web form: "name=a+b&count=2".
std::string EncodeForm(const JsonValue& parameters, EmptyPairs emptyPairs);

}  // namespace karvex::net
