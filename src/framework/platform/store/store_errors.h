#pragma once

#include <cstddef>
#include <string>

#include "base/errors.h"
#include "base/json.h"

namespace karvex::platform::store {

/// Why a store request failed. Errors are equal when code and message are; the metadata does not count.
class Error {
public:
    Error(std::string code, std::string message, JsonValue metadata = JsonValue::Object());

    const std::string& Code() const { return _code; }
    const std::string& Message() const { return _message; }
    /// An object; empty when none was given.
    const JsonValue& Metadata() const { return _metadata; }

    /// The same code and message with other metadata.
    Error WithMetadata(JsonValue metadata) const { return {_code, _message, std::move(metadata)}; }

    bool operator==(const Error& other) const { return _code == other._code && _message == other._message; }
    std::size_t Hash() const;
    /// "Store error: [Code] Message", then a line "- key: value" for each metadata entry.
    std::string ToString() const;

private:
    std::string _code;
    std::string _message;
    JsonValue _metadata;
};

/// The store's predefined errors; each code is the member's name.
struct Errors {
    static const Error NotInitialized;
    static const Error InsufficientCurrencies;
    static const Error CurrencyConversionFailed;
    static const Error CurrencyConversionDeclined;
    static const Error ProductNotFound;
    static const Error ProductSupplyLimitReached;
};

/// A failed web request: the status code, the body and any fault in reading it go to the metadata.
inline constexpr const char* ResponseErrorCode = "ResponseError";

/// A catalogue lookup of an id that the catalogue lacks.
class ProductNotFound : public KeyNotFoundError {
public:
    explicit ProductNotFound(const std::string& productId)
        : KeyNotFoundError("Store doesn't contain productId " + productId) {}
};

}  // namespace karvex::platform::store
