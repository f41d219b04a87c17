#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace karvex {

/// An absolute address taken apart.
struct Url {
    std::string scheme;
    std::string userName;
    std::string password;
    std::string host;
    int port = 0;  // the scheme's usual port when the address names none
    std::string path;
    std::string query;  // without the "?"

    static std::optional<Url> Parse(const std::string& text);
};

/// Percent-encodes everything but letters, digits and "-._~".
std::string EscapeUrlComponent(std::string_view text);
/// Decodes percent escapes; malformed ones are kept as they are.
std::string UnescapeUrlComponent(std::string_view text);

bool IsLoopbackHost(std::string_view host);

}  // namespace karvex
