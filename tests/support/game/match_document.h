#pragma once

#include <string>

#include "base/json.h"

namespace karvex::liveevents {

/// The match document without the member at `path`: a key of the document, or "object/key" inside one of its objects.
inline JsonValue WithoutMember(JsonValue document, const std::string& path) {
    const std::size_t slash = path.find('/');
    if (slash == std::string::npos) {
        document.Remove(path);
        return document;
    }
    JsonValue inner = document[path.substr(0, slash)];
    inner.Remove(path.substr(slash + 1));
    document.Set(path.substr(0, slash), inner);
    return document;
}

}  // namespace karvex::liveevents
