#pragma once

#include "base/errors.h"

namespace karvex::net::mqtt {

class MqttException : public Error {
public:
    using Error::Error;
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
