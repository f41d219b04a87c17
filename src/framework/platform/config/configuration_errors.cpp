/*
 * Turns a failed answer of the configuration service into a ConfigurationApiException.
 * FromPlatformNetworkResponse reads the raw body as an error object, and ErrorDetailsConverter
 * turns its details into typed records that know how to print themselves. A body that cannot be
 * read that way still yields an exception, with the code Unknown and a cause. The exception's
 * whole text is put together once, at construction, from the code, message, cause and details.
 */
#include "framework/platform/config/configuration_errors.h"

#include <fmt/core.h>

#include "base/fields.h"
#include "framework/platform/networking/platform_networking.h"

namespace karvex::platform::config {
namespace {

/// The members of the error body.
struct ErrorBody {
    // Optional, so that a missing code can be told from 0, which is the code Ok.
    std::optional<int> code;
    std::string message;
    JsonValue details;

    void Describe(Fields& fields) {
        fields.Lenient();
        fields("code", code);
        fields("message", message);
        fields("details", details);
    }
};

std::shared_ptr<SingleError> MakeDetail(const std::string& type) {
    if (type == SingleError::RequestInfoType) return std::make_shared<RequestInfo>();
    if (type == SingleError::ResourceInfoType) return std::make_shared<ResourceInfo>();
    if (type == SingleError::BadRequestType) return std::make_shared<BadRequest>();
    // An unlisted or missing type still gives a record, which keeps the type name and prints "No
    // info for type ...". A new kind of detail needs a line above, or its own fields are never
    // read.
    return std::make_shared<SingleError>(type);
}

std::string TextOf(StatusCode code, const std::string& message, const ErrorDetails& details,
                   const std::optional<std::string>& cause) {
    // A message "No such key" with code 5 gives "ConfigurationApiException: No such key.
    // Code=NotFound (5)".
    std::string text = fmt::format("{0}ApiException: {1}. Code={2} ({3})", ConfigurationApiException::ServiceName,
                                   message, EnumName(code), static_cast<int>(code));
    if (cause) text += "\nCaused by " + *cause;
    if (details.empty()) return text;
    text += "\nDetails:\n";
    for (std::size_t i = 0; i < details.size(); ++i) {
        if (i > 0) text += '\n';
        // The heading already ends its line, so this newline leaves a blank line before the first
        // detail; the extra one above does the same between later details. The pointers are used
        // unchecked and must not be null.
        text += '\n' + details[i]->Type + ":\n" + details[i]->ToString();
    }
    return text;
}

}  // namespace

std::string SingleError::ToString() const {
    return "No info for type " + Type;
}

void SingleError::Describe(Fields& fields) {
    fields.Lenient();
    fields("@type", Type);
}

std::string RequestInfo::ToString() const {
    return "RequestID = " + RequestID;
}

void RequestInfo::Describe(Fields& fields) {
    // The base call comes first in the derived records: it sets the lenient reading and takes
    // "@type" before their own fields are named.
    SingleError::Describe(fields);
    fields("requestId", RequestID);
}

std::string ResourceInfo::ToString() const {
    return "ResourceType = " + ResourceType + "\nResourceName = " + ResourceName + "\nOwner = " + Owner +
           "\nDescription = " + Description;
}

void ResourceInfo::Describe(Fields& fields) {
    SingleError::Describe(fields);
    fields("ResourceType", ResourceType);
    fields("ResourceName", ResourceName);
    fields("Owner", Owner);
    fields("Description", Description);
}

void FieldViolation::Describe(Fields& fields) {
    // This record does not derive from SingleError, so it has to ask for the lenient reading
    // itself.
    fields.Lenient();
    fields("Field", Field);
    fields("Description", Description);
}

std::string BadRequest::ToString() const {
    // An absent list prints nothing, while a list that is present but empty prints the heading
    // alone.
    if (!FieldViolations) return {};
    std::string text = "Field violations:";
    for (const FieldViolation& violation : *FieldViolations)
        text += "\n" + violation.Field + " = " + violation.Description;
    return text;
}

void BadRequest::Describe(Fields& fields) {
    SingleError::Describe(fields);
    fields("FieldViolations", FieldViolations);
}

ErrorDetails ErrorDetailsConverter::Read(const JsonValue& details) {
    ErrorDetails read;
    for (const JsonValue& element : details.Items()) {
        // A detail that is no object says nothing that a record could hold; skipping it keeps the error itself, and its
        // other details, reaching the caller rather than failing the reading of the whole answer.
        if (!element.IsObject()) continue;
        // Each element is read twice. The first pass, into a plain SingleError, only finds the
        // type; the second fills the record that MakeDetail chose for it.
        SingleError typed;
        ReadJson(element, typed);
        std::shared_ptr<SingleError> detail = MakeDetail(typed.Type);
        ReadJson(element, *detail);  // through the detail's own Describe
        read.push_back(std::move(detail));
    }
    return read;
}

// The base class is initialised before the members, so TextOf reads the arguments before they are
// moved from. Its text is what ToString returns later.
ConfigurationApiException::ConfigurationApiException(StatusCode code, std::string message, ErrorDetails details,
                                                     std::optional<std::string> cause)
    : std::runtime_error(TextOf(code, message, details, cause)),
      _code(code),
      _message(std::move(message)),
      _details(std::move(details)),
      _cause(std::move(cause)) {}

ConfigurationApiException ConfigurationApiException::FromPlatformNetworkResponse(
    const IPlatformNetworkResponse<JsonValue>& response) {
    ErrorBody body;
    const std::optional<JsonValue> json = JsonValue::TryParse(response.RawData());
    // An object without a code is not the service's error answer (a gateway's own JSON, say): read as one it would
    // claim the code Ok, so it is reported as an unreadable answer instead.
    if (json && json->IsObject() && ReadJson(*json, body) && body.code) {
        // A body with code 5 becomes a NotFound error with the service's own message and details.
        return {static_cast<StatusCode>(*body.code), body.message, ErrorDetailsConverter::Read(body.details)};
    }
    ErrorDetails details;
    // The networking layer's message is kept as a resource detail, so that it still appears in the
    // exception's text. Without such an error the details stay empty and the text has no "Details"
    // section.
    if (response.Error()) {
        auto resource = std::make_shared<ResourceInfo>();
        resource->ResourceType = "configuration";
        resource->ResourceName = "configuration";
        resource->Owner = "ConfigurationManager";
        resource->Description = response.Error()->Message;
        details.push_back(std::move(resource));
    }
    // Tells apart the two ways to get here: plain text that fails to parse is "not JSON", while an
    // array, or an object such as {"message": "x"} without a code, is "not an error object".
    const std::string cause = json ? "The error answer is not an error object." : "The error answer is not JSON.";
    return {StatusCode::Unknown, "Failed to parse Configuration error response", std::move(details), cause};
}

}  // namespace karvex::platform::config
