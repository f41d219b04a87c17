#pragma once

#include <stdexcept>

namespace karvex {

/// The root of every exception that this project throws.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A caller passed a value that the function cannot work with.
class ArgumentError : public Error {
public:
    using Error::Error;
};

/// An index or a quantity lies outside what is allowed.
class OutOfRangeError : public ArgumentError {
public:
    using ArgumentError::ArgumentError;
};

/// The call is not valid in the object's present state.
class InvalidOperationError : public Error {
public:
    using Error::Error;
};

/// An empty reference was followed.
class MissingReferenceError : public Error {
public:
    using Error::Error;
};

/// A key that had to be present is not.
class KeyNotFoundError : public Error {
public:
    using Error::Error;
};

/// A value is not of the type that was asked for.
class InvalidCastError : public Error {
public:
    using Error::Error;
};

/// Text or bytes are not in the expected format.
class FormatError : public Error {
public:
    using Error::Error;
};

/// A number does not fit its type.
class OverflowError : public Error {
public:
    using Error::Error;
};

/// A file could not be read or written.
class IoError : public Error {
public:
    using Error::Error;
};

/// The operation has no meaning for this object or platform.
class NotSupportedError : public Error {
public:
    using Error::Error;
};

}  // namespace karvex
