#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "base/errors.h"
#include "framework/net/socket/socket_handler.h"

namespace karvex::platform::metagame {

/// Why the platform's metagame server refused a request, or why it could not be asked. A plain record, with no
/// interface of its own: nothing else stands for one. The framework client's metadata is text, so the map holds texts.
struct MetagameError {
    std::string Code;
    std::string Message;
    std::map<std::string, std::string> Metadata;

    /// The metadata compare as maps: the same count, and every key of one found in the other with an equal value.
    bool operator==(const MetagameError&) const = default;
    /// Of the code, the message and the metadata's content, so that two equal errors hash alike.
    std::size_t Hash() const;
    /// "Code: Message".
    std::string ToString() const;
    /// The metadata as "key=value" pairs parted by ", ".
    std::string MetadataText() const;
};

// The two errors below answer `what` with their whole text form ("MetagameConnectionError: Code=..., Exception=..."
// with the message in it) rather than the bare message: a C++ exception has one text, and that form is the one that
// the connection's log lines and a failed task's text show.

/// A connection that could not be made, or that ended with an error.
class MetagameConnectionError : public Error {
public:
    MetagameConnectionError(std::string code, const std::string& message);

    const std::string& Code() const { return _code; }

private:
    std::string _code;
};

/// The server's refusal of a request, as the outcome of an awaited request.
class MetagameServerError : public Error {
public:
    explicit MetagameServerError(MetagameError error);

    const std::string& Code() const { return _error.Code; }
    const std::map<std::string, std::string>& Metadata() const { return _error.Metadata; }

private:
    MetagameError _error;
};

}  // namespace karvex::platform::metagame
