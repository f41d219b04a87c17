#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/json.h"

namespace karvex::net {

/// One message of the game-server protocol (docs/protocol.md).
struct Envelope {
    enum class Type { Handshake, Request, Answer, Error, Notify, Push, Kick, Heartbeat };

    Type type = Type::Heartbeat;
    std::int64_t id = 0;
    std::string route;
    JsonValue body;

    /// Throws FormatError for anything but a well-formed envelope.
    static Envelope Parse(std::string_view message);
    std::string ToMessage() const;
};

}  // namespace karvex::net
