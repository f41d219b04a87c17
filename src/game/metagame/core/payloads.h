#pragma once

#include <string>

#include "base/enum.h"
#include "base/json.h"
#include "framework/net/socket/json_adapter.h"

namespace karvex::metagame {

/// Base of every answer of the game server. A derived record's Describe calls this one's first.
struct BasePayloadResponse {
    std::string code;
    std::string msg;

    bool IsSuccess() const;
    /// A failure that the server itself answered, rather than one of the connection or of the queue.
    bool IsRefusal() const;
    void Describe(Fields& fields);
};

/// Base of a typed request body, which is sent as the object of its described fields.
template <class Request>
struct BasePayloadRequest {
    JsonValue ToJson() const { return net::JsonObjectInterfaceAdapter::FromClass(static_cast<const Request&>(*this)); }
};

/// Sent as an empty object.
struct EmptyRequest {
    void Describe(Fields&) {}
};

KARVEX_ENUM(ServerResponseMsg, SUCCESS, GENERIC_ERROR, NOT_FOUND, INTERNAL_SERVER_ERROR);

/// Reads the status of an answer of any shape.
struct MetagameUtils {
    /// "KVX-000" when there is none; empty, standing for none, when it is not a text.
    static std::string ExtractResponseCode(const JsonValue& answer);
    /// "Empty message" when there is none; empty, standing for none, when it is not a text.
    static std::string ExtractResponseMessage(const JsonValue& answer);
    static ServerResponseMsg ServerResponseMsgFromStatusCode(const std::string& code);
};

}  // namespace karvex::metagame
