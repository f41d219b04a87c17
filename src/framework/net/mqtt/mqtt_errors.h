#pragma once

#include <exception>
#include <string>
#include <utility>

#include "base/errors.h"

namespace karvex::net::mqtt {

/// With the error that caused it, when there was one.
class MqttException : public Error {
public:
    explicit MqttException(const std::string& message, std::exception_ptr inner = nullptr)
        : Error(message), _inner(std::move(inner)) {}
    const std::exception_ptr& InnerException() const { return _inner; }

private:
    std::exception_ptr _inner;
};

/// There is no open stream to run a handshake on.
class MqttBrokerUnavailableException : public MqttException {
public:
    using MqttException::MqttException;
};

/// Publishing or subscribing without a connection.
class MqttNotConnectedException : public MqttException {
public:
    using MqttException::MqttException;
};

/// Sending anything else without a connection.
class NotConnectedException : public Error {
public:
    using Error::Error;
};

/// Raised by nothing: a disconnection is told through `ConnectionLost`.
class DisconnectException : public Error {
public:
    using Error::Error;
};

/// Names the broker's side; it holds nothing.
struct MqttBroker {};

/// What exists only as a name: a buffered client.
class NotImplementedException : public Error {
public:
    using Error::Error;
};

class MalformedConnectionStringException : public Error {
public:
    using Error::Error;
};

class UnsupportedProtocolException : public Error {
public:
    using Error::Error;
};

}  // namespace karvex::net::mqtt
