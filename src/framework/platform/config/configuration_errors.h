#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/json.h"

namespace karvex {
class Fields;
}

namespace karvex::platform {
template <class T>
class IPlatformNetworkResponse;
}

namespace karvex::platform::config {

/// The canonical status codes of the configuration service's errors.
KARVEX_ENUM(StatusCode, DoNotUse = -1, Ok = 0, Cancelled, Unknown, InvalidArgument, DeadlineExceeded, NotFound,
            AlreadyExists, PermissionDenied, ResourceExhausted, FailedPrecondition, Aborted, OutOfRange, Unimplemented,
            Internal, Unavailable, DataLoss, Unauthenticated);

/// One typed detail of an error answer, chosen by its "@type".
struct SingleError {
    static constexpr const char* RequestInfoType = "type.googleapis.com/google.rpc.RequestInfo";
    static constexpr const char* ResourceInfoType = "type.googleapis.com/google.rpc.ResourceInfo";
    static constexpr const char* BadRequestType = "type.googleapis.com/google.rpc.BadRequest";

    SingleError() = default;
    explicit SingleError(std::string type) : Type(std::move(type)) {}
    virtual ~SingleError() = default;

    std::string Type;

    virtual std::string ToString() const;
    virtual void Describe(Fields& fields);
};

struct RequestInfo : SingleError {
    RequestInfo() : SingleError(RequestInfoType) {}

    std::string RequestID;

    std::string ToString() const override;
    void Describe(Fields& fields) override;
};

struct ResourceInfo : SingleError {
    ResourceInfo() : SingleError(ResourceInfoType) {}

    std::string ResourceType;
    std::string ResourceName;
    std::string Owner;
    std::string Description;

    std::string ToString() const override;
    void Describe(Fields& fields) override;
};

struct FieldViolation {
    std::string Field;
    std::string Description;

    void Describe(Fields& fields);
};

struct BadRequest : SingleError {
    BadRequest() : SingleError(BadRequestType) {}

    std::optional<std::vector<FieldViolation>> FieldViolations;

    std::string ToString() const override;
    void Describe(Fields& fields) override;
};

using ErrorDetails = std::vector<std::shared_ptr<SingleError>>;

/// Reads the "details" of an error answer: each element becomes the record that its "@type" names, keys matched in any
/// case; an element that is no object is skipped. Details are only ever read from the service's answers, and writing
/// them is not supported: the converter has no `Write`, so that an attempt to write details fails when it is compiled,
/// where a writing side that throws would fail only once it runs.
struct ErrorDetailsConverter {
    static ErrorDetails Read(const JsonValue& details);
};

/// An error of the configuration service, or of reaching it.
class ConfigurationApiException : public std::runtime_error {
public:
    static constexpr const char* ServiceName = "Configuration";

    ConfigurationApiException(StatusCode code, std::string message, ErrorDetails details = {},
                              std::optional<std::string> cause = {});

    /// From the error body, `{"code": 5, "message": ..., "details": [...]}`; an `Unknown` error when the body is not
    /// one.
    static ConfigurationApiException FromPlatformNetworkResponse(const IPlatformNetworkResponse<JsonValue>& response);

    StatusCode Code() const { return _code; }
    const std::string& Message() const { return _message; }
    const ErrorDetails& Details() const { return _details; }
    const std::optional<std::string>& Cause() const { return _cause; }

    std::string ToString() const { return what(); }

private:
    StatusCode _code;
    std::string _message;
    ErrorDetails _details;
    std::optional<std::string> _cause;
};

}  // namespace karvex::platform::config
