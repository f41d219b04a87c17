/*
 * Builds the parts of an HTTP exchange: decorators set headers, parameter serializers write the
 * body together with its Content-Type, and response serializers turn a body into a JsonValue. The
 * objects keep no state between calls, so one instance can serve many requests.
 */
#include "framework/net/rest/request_parts.h"

#include "base/bytes.h"
#include "framework/net/rest/www_transcoder.h"

namespace karvex::net {

// The header value is built once and reused for each request: name "a" with password "b" gives
// "Basic YTpi". The name must hold no colon, since the receiver splits at the first one.
BasicAuthDecorator::BasicAuthDecorator(const std::string& userName, const std::string& password)
    : _credentials("Basic " + ToBase64(userName + ":" + password)) {}

void BasicAuthDecorator::Decorate(HttpRequest& request, const JsonValue&) const {
    request.headers.Set("Authorization", _credentials);
}

CustomHeaderRequestDecorator::CustomHeaderRequestDecorator(HttpHeaders headers) : _headers(std::move(headers)) {}

void CustomHeaderRequestDecorator::Decorate(HttpRequest& request, const JsonValue&) const {
    for (const auto& [name, value] : _headers) request.headers.Set(name, value);
}

void UrlFormRequestSerializer::Serialize(HttpRequest& request, const JsonValue& parameters) const {
    if (parameters.Size() == 0) return;
    request.headers.Set("Content-Type", "application/x-www-form-urlencoded");
    request.body = EncodeForm(parameters, EmptyPairs::Keep);
}

void JsonRequestSerializer::Serialize(HttpRequest& request, const JsonValue& parameters) const {
    if (parameters.Size() == 0) return;
    request.headers.Set("Content-Type", JsonContentType);
    request.body = parameters.Dump();
}

JsonValue TextResponseSerializer::Serialize(const HttpResponse& response) const {
    return response.body;
}

JsonValue JsonResponseSerializer::Serialize(const HttpResponse& response) const {
    // A missing Content-Type counts as empty text and so gives null, while "application/json;
    // charset=utf-8" passes because only a part has to match.
    if (response.headers.Find("Content-Type").value_or("").find("application/json") == std::string::npos) return {};
    // A body that claims to be JSON and does not parse reads as none, like an empty one: reading it would throw out
    // of the transfer's completion, and the caller would never be answered.
    return JsonValue::TryParse(response.body).value_or(JsonValue());
}

std::string EncodeForm(const JsonValue& parameters, EmptyPairs emptyPairs) {
    std::string form;
    for (const auto& [name, value] : parameters.Members()) {
        const std::string text = value.IsBool() ? (value.AsBool() ? "True" : "False") : value.ToText();
        // For {"a": "", "b": 2}, Skip gives "b=2" and Keep gives "a=&b=2". The separator depends
        // on what was written so far, so a skipped first pair leaves no leading "&".
        if (emptyPairs == EmptyPairs::Skip && (name.empty() || text.empty())) continue;
        if (!form.empty()) form += '&';
        form += KarvexWWWTranscoder::URLEncode(name) + "=" + KarvexWWWTranscoder::URLEncode(text);
    }
    return form;
}

}  // namespace karvex::net
