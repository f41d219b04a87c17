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
    virtual void Decorate(HttpRequest& request, const JsonValue& parameters) const = 0;
};

class BasicAuthDecorator final : public IRequestDecorator {
public:
    BasicAuthDecorator(const std::string& userName, const std::string& password);
    void Decorate(HttpRequest& request, const JsonValue& parameters) const override;

private:
    std::string _credentials;
};

class CustomHeaderRequestDecorator final : public IRequestDecorator {
public:
    explicit CustomHeaderRequestDecorator(HttpHeaders headers);
    void Decorate(HttpRequest& request, const JsonValue& parameters) const override;

private:
    HttpHeaders _headers;
};

/// Writes parameters (a JSON object) as a request's body; none or an empty object writes nothing.
class IRequestParametersSerializer {
public:
    virtual ~IRequestParametersSerializer() = default;
    virtual void Serialize(HttpRequest& request, const JsonValue& parameters) const = 0;
};

/// Reads a response's body; null when there is nothing to read.
class IResponseSerializer {
public:
    virtual ~IResponseSerializer() = default;
    virtual JsonValue Serialize(const HttpResponse& response) const = 0;
};

/// The parameters as a web form.
class UrlFormRequestSerializer final : public IRequestParametersSerializer {
public:
    void Serialize(HttpRequest& request, const JsonValue& parameters) const override;
};

class JsonRequestSerializer final : public IRequestParametersSerializer {
public:
    void Serialize(HttpRequest& request, const JsonValue& parameters) const override;
};

/// The body as a string value.
class TextResponseSerializer final : public IResponseSerializer {
public:
    JsonValue Serialize(const HttpResponse& response) const override;
};

/// Only a body that is served as JSON is read.
class JsonResponseSerializer final : public IResponseSerializer {
public:
    JsonValue Serialize(const HttpResponse& response) const override;
};

enum class EmptyPairs { Keep, Skip };

/// The members of a JSON object as a web form: "name=a+b&count=2".
std::string EncodeForm(const JsonValue& parameters, EmptyPairs emptyPairs);

}  // namespace karvex::net
