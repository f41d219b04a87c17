/*
 * Fetches objects and arrays from a match configuration and keeps one error for the whole read, so
 * that a caller can fetch several members in a row and ask Ok() once at the end.
 */
#pragma once

#include <string>
#include <string_view>

#include "base/format.h"
#include "base/json.h"

namespace karvex::liveevents {

/// Reads the members of a match configuration document, remembering the first object or array that is missing.
class DocumentReader {
public:
    // A value of another kind is still returned, with the failure noted.
    JsonValue Object(const JsonValue& parent, std::string_view key, std::string_view where) {
        JsonValue value = parent[key];
        if (!value.IsObject()) Fail(where, key);
        return value;
    }
    JsonValue Array(const JsonValue& parent, std::string_view key, std::string_view where) {
        JsonValue value = parent[key];
        if (!value.IsArray()) Fail(where, key);
        return value;
    }
    bool Ok() const { return _error.empty(); }
    const std::string& Error() const { return _error; }
    // `where` follows the quoted key directly, so it must bring its own leading space.
    void Fail(std::string_view where, std::string_view key) {
        if (_error.empty()) _error = Format("The match configuration lacks \"{0}\"{1}", key, where);
    }
    void FailWith(std::string text) {
        if (_error.empty()) _error = std::move(text);
    }

private:
    std::string _error;
};

}  // namespace karvex::liveevents
