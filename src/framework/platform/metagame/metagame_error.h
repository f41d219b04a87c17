#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "base/errors.h"
#include "base/json.h"
#include "framework/net/socket/socket_handler.h"

namespace karvex::platform {

/// An error that the game server answered: its code, its message and what it adds.
class IMetagameError {
public:
    virtual ~IMetagameError() = default;

    virtual std::string Code() const = 0;
    virtual std::string Message() const = 0;
    virtual std::map<std::string, JsonValue> Metadata() const = 0;
};

}  // namespace karvex::platform

namespace karvex::platform::metagame {

/// Compares two maps by what they hold: the same map, or two that both exist with the same count and every key of the
/// first found in the second with a value equal by the value's own equality. A map here has no hash of its own, so
/// those who hash one hash its content (see MetagameError::Hash).
template <class Key, class Value>
struct DictionaryComparer {
    static bool Equals(const std::map<Key, Value>* x, const std::map<Key, Value>* y) {
        if (x == y) return true;
        if (!x || !y || x->size() != y->size()) return false;
        for (const auto& [key, value] : *x) {
            const auto found = y->find(key);
            if (found == y->end() || !(found->second == value)) return false;
        }
        return true;
    }
};

/// Why the platform's metagame server refused a request, or why it could not be asked.
class MetagameError final : public IMetagameError {
public:
    MetagameError(std::string code, std::string message, std::map<std::string, JsonValue> metadata = {})
        : _code(std::move(code)), _message(std::move(message)), _metadata(std::move(metadata)) {}

    std::string Code() const override { return _code; }
    std::string Message() const override { return _message; }
    std::map<std::string, JsonValue> Metadata() const override { return _metadata; }

    /// The same code and message, and metadata equal by DictionaryComparer.
    bool operator==(const MetagameError& other) const {
        return _code == other._code && _message == other._message &&
               DictionaryComparer<std::string, JsonValue>::Equals(&_metadata, &other._metadata);
    }
    /// Of the code, the message and the metadata's content. The metadata is hashed by what it holds rather than as an
    /// object of its own: two equal errors with maps of their own would otherwise hash apart, which a set of errors
    /// would take for two.
    std::size_t Hash() const;
    /// "Code: Message".
    std::string ToString() const;
    /// The metadata as "key=value" pairs parted by ", ".
    std::string MetadataText() const;

private:
    std::string _code;
    std::string _message;
    std::map<std::string, JsonValue> _metadata;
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
    explicit MetagameServerError(const IMetagameError& error);

    const std::string& Code() const { return _code; }
    const std::map<std::string, JsonValue>& Metadata() const { return _metadata; }
    /// The server's own message, which the text form carries.
    const std::string& Message() const { return _message; }

private:
    std::string _code;
    std::string _message;
    std::map<std::string, JsonValue> _metadata;
};

}  // namespace karvex::platform::metagame
