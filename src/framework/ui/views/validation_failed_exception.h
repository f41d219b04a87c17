#pragma once

#include <exception>
#include <string>
#include <utility>

#include "base/errors.h"

namespace karvex::ui {

/// Thrown when something checked does not hold; it may carry the error that made the check fail.
class ValidationFailedException : public Error {
public:
    ValidationFailedException() : Error("Validation failed.") {}
    explicit ValidationFailedException(const std::string& message) : Error(message) {}
    ValidationFailedException(const std::string& message, std::exception_ptr innerError)
        : Error(message), _innerError(std::move(innerError)) {}

    /// Empty when it was thrown without one.
    const std::exception_ptr& InnerError() const { return _innerError; }

private:
    std::exception_ptr _innerError;
};

}  // namespace karvex::ui
